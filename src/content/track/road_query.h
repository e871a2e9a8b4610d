#pragma once
// Questions about a built road: the frame at a distance, the sample nearest a point.

#include <vector>

#include "content/track/track_data.h"

namespace rl::content {

struct RoadFrame {
    glm::vec3 position{0.0f};             // centreline point on the surface
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // horizontal unit direction of travel
    glm::vec3 left{1.0f, 0.0f, 0.0f};     // horizontal unit vector to the left
    float width = 10.0f;
    float distance = 0.0f;
    float grade = 0.0f;  // rise over run along the road
};

// The road frame at a distance along the road, interpolated; clamped to the road's ends.
RoadFrame roadFrameAt(const std::vector<RoadSample>& road, float distance);

// Index of the sample with the given distance or the first after it.
std::size_t sampleIndexAt(const std::vector<RoadSample>& road, float distance);

// The yaw-only rotation that turns +z to the horizontal part of a direction.
glm::quat yawFacing(const glm::vec3& direction);
// The rotation that turns +z to a direction, keeping the local x axis horizontal.
glm::quat lookRotation(const glm::vec3& direction);

}  // namespace rl::content
