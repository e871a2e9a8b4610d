#pragma once
// Where a body is: a position and a rotation in world space (y up, metres).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rl::physics {

struct Pose {
    glm::vec3 position{0.0f};                    // metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit quaternion, w first
};

}  // namespace rl::physics
