/*
 * Lays tyre marks as short strips in a fixed ring buffer and fades them with age. Each update ages
 * the strips, drops the expired ones, then compares every active vehicle's two marks with the
 * trail kept from the previous update to decide whether to start, extend or end a mark.
 */
#include "app/window/skid_marks.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/wheel_visuals.h"

#include <algorithm>

namespace rl::app {

float SkidMarks::Strip::alpha() const { return 0.6f * std::clamp(1.0f - age / kFadeSeconds, 0.0f, 1.0f); }

void SkidMarks::clear() {
    m_first = m_count = 0;
    m_trails.clear();
}

void SkidMarks::lay(const Trail& from, const Vec3& foot, const Vec3& across) {
    Strip s;
    s.corners = {from.foot - from.across, from.foot + from.across, foot + across, foot - across};
    // A full ring gives up its oldest strip, so the index computed below lands on the slot just
    // freed.
    if (m_count == kCapacity) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    m_strips[(m_first + m_count) % kCapacity] = s;
    ++m_count;
}

void SkidMarks::update(const Engine& engine, double seconds) {
    const float dt = static_cast<float>(std::max(0.0, seconds));
    for (std::size_t i = 0; i < m_count; ++i) m_strips[(m_first + i) % kCapacity].age += dt;
    // Strips age together and sit in the order they were laid, so the oldest is at m_first and the
    // loop can stop at the first one still visible.
    while (m_count > 0 && m_strips[m_first].age >= kFadeSeconds) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    if (dt <= 0.0f) return;  // a frozen game lays nothing
    // Building a new map drops the trails of vehicles that are gone or inactive, so no old pointer
    // is kept.
    std::unordered_map<const vehicle::WheelVisuals*, std::array<Trail, 2>> trails;
    for (Component* c : engine.componentsOf(vehicle::WheelVisuals::classInfo())) {
        const auto* visuals = static_cast<const vehicle::WheelVisuals*>(c);
        if (!visuals->gameObject().activeInHierarchy()) continue;
        std::array<Trail, 2> now{};
        if (auto it = m_trails.find(visuals); it != m_trails.end()) now = it->second;
        for (std::size_t t = 0; t < now.size(); ++t) {
            const vehicle::WheelVisuals::TyreMark& mark = visuals->marks()[t];
            Trail& trail = now[t];
            if (!mark.marking) {
                trail.laying = false;
                continue;
            }
            if (!trail.laying || glm::length(mark.foot - trail.foot) > 3.0f) {
                // A new mark starts here (or the vehicle jumped: a respawn).
                trail = Trail{true, mark.foot, mark.across};
                continue;
            }
            // The trail's foot stays where it was, so short movements add up over updates until
            // they make a full strip.
            if (glm::length(mark.foot - trail.foot) < kStripLength) continue;
            lay(trail, mark.foot, mark.across);
            // The next strip starts from this edge, which leaves no gap between the two.
            trail.foot = mark.foot;
            trail.across = mark.across;
        }
        trails.emplace(visuals, now);
    }
    m_trails = std::move(trails);
}

}  // namespace rl::app
