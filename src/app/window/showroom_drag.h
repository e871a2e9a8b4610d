#pragma once
// Drag to turn the showroom's vehicle: a press that no widget took starts a drag, and moving the
// pointer sideways turns the turntable with it until the press ends.

#include "app/window/control_holds.h"
#include "platform/engine/math.h"

#include <optional>

namespace rl {
class Engine;
}

namespace rl::app {

class ShowroomDrag {
public:
    static constexpr float kDegreesPerUnit = 0.4f;  // of turn per canvas unit dragged sideways

    // `taken`: a widget took the press.
    void press(Engine& engine, InputSource source, Vec2 point, bool taken);
    void move(Engine& engine, InputSource source, Vec2 point);
    void release(InputSource source);

private:
    std::optional<InputSource> m_source;
    Vec2 m_last{0.0f};
};

}  // namespace rl::app
