#pragma once
// The closest hit of a ray cast through a PhysicsWorld.

#include "platform/physics/body_id.h"

#include <glm/vec3.hpp>

namespace rl::physics {

struct RaycastHit {
    BodyId body;             // what the ray hit
    glm::vec3 point{0.0f};   // world position of the hit, metres
    glm::vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's start
    float fraction = 0.0f;   // 0 at the ray's start, 1 at its end
};

}  // namespace rl::physics
