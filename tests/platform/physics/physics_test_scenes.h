#pragma once
// Small worlds the physics tests share.

#include "platform/physics/physics_world.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace rl::physics::test {

inline constexpr float stepLength = 0.02f;

inline void stepFor(PhysicsWorld& world, float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / stepLength));
    for (int i = 0; i < steps; ++i) world.step(stepLength);
}

// A flat heightfield at height 0 centred on the origin, cells of 10 m.
inline BodyId addFlatGround(PhysicsWorld& world, int samples = 200) {
    const float cell = 10.0f;
    const float half = 0.5f * cell * static_cast<float>(samples - 1);
    return world.addStatic(
        Shape::heightfield(std::vector<float>(std::size_t(samples) * std::size_t(samples), 0.0f), samples,
                           samples, cell),
        Pose{{-half, 0.0f, -half}}, 0);
}

// A road along +z: flat from z = -flatLength to 0, then rising at the given slope for rampLength metres
// (measured along the slope), then flat again for 500 m. Returns the height of the top.
inline float addRamp(PhysicsWorld& world, float degrees, float flatLength, float rampLength,
                     float halfWidth = 6.0f) {
    const float angle = glm::radians(degrees);
    const float topZ = rampLength * std::cos(angle);
    const float topY = rampLength * std::sin(angle);
    std::vector<glm::vec3> v{
        {-halfWidth, 0, -flatLength},
        {halfWidth, 0, -flatLength},
        {-halfWidth, 0, 0},
        {halfWidth, 0, 0},
        {-halfWidth, topY, topZ},
        {halfWidth, topY, topZ},
        {-halfWidth, topY, topZ + 500},
        {halfWidth, topY, topZ + 500},
    };
    std::vector<uint32_t> indices{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7};
    world.addStatic(Shape::triangleMesh(std::move(v), std::move(indices)), Pose{}, 0);
    return topY;
}

inline glm::vec3 upOf(const Pose& pose) { return pose.rotation * glm::vec3(0, 1, 0); }
inline glm::vec3 forwardOf(const Pose& pose) { return pose.rotation * glm::vec3(0, 0, 1); }

}  // namespace rl::physics::test
