#include "platform/vehicle/gearbox.h"

#include <algorithm>
#include <cmath>

namespace rl::vehicle {

Gearbox::Gearbox(float topSpeed, GearboxSettings settings)
    : m_settings(settings), m_topSpeed(std::max(topSpeed, 1.0f)) {
    m_settings.gears = std::max(m_settings.gears, 1);
}

float Gearbox::wheelRpm(int gear, float speed) const {
    // Gear speeds at the redline spread geometrically from the first gear's to just past top speed.
    const int gears = m_settings.gears;
    const float top = 1.05f * m_topSpeed;
    const float first = m_settings.firstGearShare * top;
    const float share = gears > 1 ? static_cast<float>(gear - 1) / static_cast<float>(gears - 1) : 1.0f;
    const float atRedline = first * std::pow(top / first, share);
    return m_settings.redlineRpm * std::fabs(speed) / atRedline;
}

void Gearbox::update(float speed, float throttle, bool engineRunning, float dt) {
    throttle = std::clamp(std::isfinite(throttle) ? throttle : 0.0f, 0.0f, 1.0f);
    if (!std::isfinite(speed)) speed = 0.0f;
    if (!engineRunning) {
        m_rpm = 0.0f;
        m_load = 0.0f;
        m_gear = 1;
        m_shiftLeft = 0.0f;
        return;
    }
    if (dt <= 0.0f) return;
    const GearboxSettings& s = m_settings;

    m_shiftLeft = std::max(0.0f, m_shiftLeft - dt);
    if (!shifting()) {
        const float now = wheelRpm(m_gear, speed);
        if (now > s.upshiftRpm && throttle > 0.1f && m_gear < s.gears) {
            ++m_gear;
            m_shiftLeft = s.shiftSeconds;
        } else if (now < s.downshiftRpm && m_gear > 1) {
            --m_gear;
            m_shiftLeft = 0.5f * s.shiftSeconds;
        }
    }
    m_load = shifting() ? 0.0f : throttle;

    // Below the gear's own revs the clutch slips: the engine revs with the throttle, as when
    // pulling away or spinning the wheels.
    const float engaged = wheelRpm(m_gear, speed);
    const float slipping = s.idleRpm + m_load * 0.45f * (s.redlineRpm - s.idleRpm);
    float target = std::max(engaged, m_gear == 1 ? slipping : s.idleRpm);
    if (shifting()) target = std::max(s.idleRpm, engaged);  // clutch out: falls to the next gear's revs
    target = std::min(target, s.redlineRpm);
    // The revs follow quickly when rising under load, a little slower when falling.
    const float seconds = target > m_rpm ? 0.08f : 0.12f;
    if (m_rpm <= 0.0f) m_rpm = s.idleRpm;
    m_rpm += (target - m_rpm) * (1.0f - std::exp(-dt / seconds));
}

}  // namespace rl::vehicle
