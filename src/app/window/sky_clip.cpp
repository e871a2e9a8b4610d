#include "app/window/sky_clip.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

std::vector<Vec2> skyPolygon(const glm::mat4& inverseViewProjection, const Vec3& eye, const Vec3& forward,
                             float dip) {
    std::vector<Vec2> screen{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const Vec3 level(forward.x, 0.0f, forward.z);
    if (glm::length(level) < 1e-3f) return screen;
    const Vec3 ahead = glm::normalize(level);
    const Vec3 side = glm::cross(ahead, Vec3(0.0f, 1.0f, 0.0f));
    const float down = std::clamp(dip, -1.0f, 1.0f);
    const Vec3 edge = ahead * std::sqrt(1.0f - down * down) - Vec3(0.0f, down, 0.0f);
    Vec3 normal = glm::cross(side, edge);
    if (normal.y < 0.0f) normal = -normal;
    // Which side of the plane a corner's far point lies on; linear across the screen in
    // homogeneous coordinates, so the cut between two corners is where it crosses zero.
    auto height = [&](const Vec2& ndc) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(ndc, 1.0f, 1.0f);
        return glm::dot(normal, Vec3(far)) - glm::dot(normal, eye) * far.w;
    };
    const float sign = (inverseViewProjection * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)).w < 0.0f ? -1.0f : 1.0f;
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const Vec2& a = screen[i];
        const Vec2& b = screen[(i + 1) % screen.size()];
        const float ha = sign * height(a), hb = sign * height(b);
        if (ha >= 0.0f) kept.push_back(a);
        if ((ha >= 0.0f) != (hb >= 0.0f)) kept.push_back(glm::mix(a, b, ha / (ha - hb)));
    }
    return kept;
}

}  // namespace rl::app
