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

float viewWidth(const glm::mat4& inverseViewProjection, const Vec3& eye, Vec2 ahead) {
    float widest = 1.0f;
    for (const Vec2 corner : {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(1.0f, 1.0f), Vec2(-1.0f, 1.0f)}) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(corner, 1.0f, 1.0f);
        if (std::abs(far.w) < 1e-9f) return -1.0f;
        const Vec2 flat = Vec2(far.x / far.w - eye.x, far.z / far.w - eye.z);
        if (glm::length(flat) < 1e-3f) return -1.0f;
        widest = std::min(widest, glm::dot(glm::normalize(flat), ahead));
    }
    return widest;
}

float skyDipOver(const std::vector<RangeCover>& cover, const glm::mat4& inverseViewProjection,
                 const Vec3& eye, const Vec3& forward, float deepest) {
    const Vec3 level(forward.x, 0.0f, forward.z);
    if (cover.size() < 2 || glm::length(level) < 1e-3f) return deepest;
    const Vec2 ahead = glm::normalize(Vec2(level.x, level.z));
    const float widest = viewWidth(inverseViewProjection, eye, ahead);
    if (widest <= 0.1f) return deepest;  // a view this wide sees too far round for a tilted plane
    // The edge's tangent over the ground at an angle from ahead is the slope times its cosine: each
    // stretch between two columns in view needs it under the lower of their covers.
    const float deepestSlope = deepest / std::sqrt(std::max(1.0f - deepest * deepest, 1e-6f));
    float slope = -1e6f;
    for (std::size_t k = 0; k + 1 < cover.size(); ++k) {
        const float a = glm::dot(cover[k].direction, ahead), b = glm::dot(cover[k + 1].direction, ahead);
        if (std::max(a, b) < widest - 0.05f) continue;  // out of view
        const float cosine = std::max(std::min(a, b), widest);
        const float rise = std::min(cover[k].rise, cover[k + 1].rise) - 0.01f;  // a margin under the tops
        slope = std::max(slope, -rise / cosine);
    }
    slope = std::min(slope, deepestSlope);
    return slope / std::sqrt(1.0f + slope * slope);
}

}  // namespace rl::app
