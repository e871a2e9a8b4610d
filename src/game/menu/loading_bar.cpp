/*
 * Moves a slider in step with game time, starting over each time the object is enabled.
 */
#include "game/menu/loading_bar.h"

#include "platform/engine/type_desc.h"

#include <algorithm>

const rl::ClassInfo& LoadingBar::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<LoadingBar>("LoadingBar", &rl::Behaviour::classInfo())
            .field("bar", &LoadingBar::bar)
            .field("seconds", &LoadingBar::seconds)
            .property("elapsed", [](LoadingBar& b) { return rl::Value(b.elapsed()); })
            .build();
    return info;
}

void LoadingBar::onEnable() {
    m_elapsed = 0.0;
    show();
}

void LoadingBar::update() {
    m_elapsed += time().deltaTime;
    show();
}

void LoadingBar::show() {
    rl::Slider* s = bar.get();
    if (!s) return;
    // Zero or negative seconds counts as full, which also avoids a division by zero. At 2.85 of
    // 5.7 seconds the fraction is 0.5; past the end it stays at 1.
    const float fraction =
        seconds > 0.0f ? std::clamp(static_cast<float>(m_elapsed / seconds), 0.0f, 1.0f) : 1.0f;
    s->setValue(s->min() + (s->max() - s->min()) * fraction);
}
