/*
 * Keeps one angle about the vertical axis and writes it to the object's rotation. update() picks
 * among three states each frame: hidden resets the angle, the smoke view eases it to 0, and
 * otherwise an idle clock decides when the slow turn runs. drag() changes the same angle and
 * restarts that clock.
 */
#include "game/menu/showroom_turntable.h"

#include "game/customization/jeep_color_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

#include <cmath>

const rl::ClassInfo& ShowroomTurntable::classInfo() {
    using T = ShowroomTurntable;
    static const rl::ClassInfo info = rl::ClassBuilder<T>("ShowroomTurntable", &rl::Behaviour::classInfo())
                                          .field("showroomPanel", &T::showroomPanel)
                                          .field("degreesPerSecond", &T::degreesPerSecond)
                                          .field("idleSeconds", &T::idleSeconds)
                                          .property("angle", [](T& t) { return rl::Value(t.angle()); })
                                          .op("drag", &T::drag)
                                          .build();
    return info;
}

bool ShowroomTurntable::turning() const {
    const rl::GameObject* panel = showroomPanel.get();
    return panel && panel->activeInHierarchy() && !JeepColorSettings::lerpcambool;
}

void ShowroomTurntable::drag(float degrees) {
    // A NaN or infinite drag would stay in m_angle and spoil each later rotation.
    if (!turning() || !std::isfinite(degrees)) return;
    m_angle = std::fmod(m_angle + degrees, 360.0f);
    m_idle = 0.0;
    gameObject().setLocalRotation(rl::angleAxis(m_angle, {0.0f, 1.0f, 0.0f}));
}

void ShowroomTurntable::update() {
    const rl::GameObject* panel = showroomPanel.get();
    const float dt = static_cast<float>(time().unscaledDeltaTime);
    if (!panel || !panel->activeInHierarchy()) {
        m_angle = 0.0f;
        m_idle = 0.0;
    } else if (JeepColorSettings::lerpcambool) {
        // The short way home, quickly.
        const float wrapped = std::remainder(m_angle, 360.0f);
        // At 60 frames a second each frame keeps 0.9 of the angle: -10, then -9. Below half a
        // degree it snaps to 0. The floor at 0 keeps a frame longer than 1/6 second from swinging
        // past the pose.
        m_angle = std::abs(wrapped) < 0.5f ? 0.0f : wrapped * std::max(0.0f, 1.0f - 6.0f * dt);
        m_idle = 0.0;
    } else {
        m_idle += time().unscaledDeltaTime;
        if (m_idle >= idleSeconds) m_angle = std::fmod(m_angle + degreesPerSecond * dt, 360.0f);
    }
    gameObject().setLocalRotation(rl::angleAxis(m_angle, {0.0f, 1.0f, 0.0f}));
}
