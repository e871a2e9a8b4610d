/*
 * Follows one input source from press to release and turns the showroom's turntable by its
 * sideways movement; while m_source is set, presses from other sources are ignored.
 */
#include "app/window/showroom_drag.h"

#include "game/menu/showroom_turntable.h"
#include "platform/engine/engine.h"

namespace rl::app {
namespace {
ShowroomTurntable* liveTurntable(Engine& engine) {
    ShowroomTurntable* t = engine.findObjectOfType<ShowroomTurntable>();
    return t && t->turning() ? t : nullptr;
}
}  // namespace

void ShowroomDrag::press(Engine& engine, InputSource source, Vec2 point, bool taken) {
    if (taken || m_source || !liveTurntable(engine)) return;
    m_source = source;
    m_last = point;
}

void ShowroomDrag::move(Engine& engine, InputSource source, Vec2 point) {
    if (m_source != source) return;
    if (ShowroomTurntable* t = liveTurntable(engine)) t->drag((point.x - m_last.x) * kDegreesPerUnit);
    // Updated even with no live turntable, so the vehicle doesn't jump by the missed distance when
    // one returns.
    m_last = point;
}

void ShowroomDrag::release(InputSource source) {
    if (m_source == source) m_source.reset();
}

}  // namespace rl::app
