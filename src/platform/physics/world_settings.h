#pragma once
// Settings of a PhysicsWorld.

#include <glm/vec3.hpp>

namespace rl::physics {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2, y up
};

}  // namespace rl::physics
