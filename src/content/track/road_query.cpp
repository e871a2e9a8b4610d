/*
 * Turns a distance along the road into an interpolated frame, and directions into rotations.
 * Lookups are binary searches, so samples must be in ascending order of distance.
 */
#include "content/track/road_query.h"

#include <algorithm>
#include <cmath>

namespace rl::content {

std::size_t sampleIndexAt(const std::vector<RoadSample>& road, float distance) {
    const auto it = std::lower_bound(road.begin(), road.end(), distance,
                                     [](const RoadSample& s, float d) { return s.distance < d; });
    // Past the end this gives the last index; an empty road gives 0, which must not be used to
    // index it.
    return std::min(static_cast<std::size_t>(it - road.begin()), road.empty() ? 0 : road.size() - 1);
}

RoadFrame roadFrameAt(const std::vector<RoadSample>& road, float distance) {
    RoadFrame frame;
    if (road.empty()) return frame;
    const std::size_t i = sampleIndexAt(road, distance);
    // With samples at 0, 2 and 4, distance 3 finds index 2 and blends samples 1 and 2 by 0.5. A
    // lone sample pairs with itself, and its zero span gives t = 0.
    const std::size_t a = i == 0 ? 0 : i - 1;
    const std::size_t b = std::min(a + 1, road.size() - 1);
    const RoadSample& sa = road[a];
    const RoadSample& sb = road[b];
    const float span = sb.distance - sa.distance;
    const float t = span > 1e-6f ? std::clamp((distance - sa.distance) / span, 0.0f, 1.0f) : 0.0f;
    frame.position = sa.position + (sb.position - sa.position) * t;
    const glm::vec3 tangent = sa.tangent + (sb.tangent - sa.tangent) * t;
    glm::vec3 flat(tangent.x, 0.0f, tangent.z);
    const float flatLength = glm::length(flat);
    flat = flatLength > 1e-6f ? flat / flatLength : glm::vec3(0.0f, 0.0f, 1.0f);
    frame.forward = flat;
    frame.left = glm::vec3(flat.z, 0.0f, -flat.x);
    // Dividing by the flat length cancels the shortening that blending two tangents causes.
    frame.grade = flatLength > 1e-6f ? tangent.y / flatLength : 0.0f;
    frame.width = sa.width + (sb.width - sa.width) * t;
    frame.distance = std::clamp(distance, road.front().distance, road.back().distance);
    return frame;
}

glm::quat yawFacing(const glm::vec3& direction) {
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::quat lookRotation(const glm::vec3& direction) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 d = direction / len;
    // Pitching about local x by +a turns +z down, towards -y.
    const float pitch = std::asin(std::clamp(-d.y, -1.0f, 1.0f));
    // Pitch acts first, about local x; the yaw then turns about the vertical, which keeps x level.
    return yawFacing(d) * glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace rl::content
