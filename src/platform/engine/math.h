#pragma once
// The engine's math types: glm, y up, right-handed, angles in degrees where the game sees them.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// The rotation of Euler angles in degrees (x, y, z applied as one rotation), the same quaternion as
// glm's; a turn about a single axis (a spinning pickup) costs one sine and cosine instead of three.
inline Quat eulerTurn(const Vec3& eulerDegrees) {
    const Vec3 half = glm::radians(eulerDegrees) * 0.5f;
    if (half.x == 0.0f && half.z == 0.0f) return Quat(std::cos(half.y), 0.0f, std::sin(half.y), 0.0f);
    if (half.x == 0.0f && half.y == 0.0f) return Quat(std::cos(half.z), 0.0f, 0.0f, std::sin(half.z));
    if (half.y == 0.0f && half.z == 0.0f) return Quat(std::cos(half.x), std::sin(half.x), 0.0f, 0.0f);
    return Quat(glm::radians(eulerDegrees));
}

// Rotation of `degrees` about a unit axis.
inline Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// Moves `current` towards `target` by at most `maxStep`, never past it.
inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta / distance * maxStep;
}

// Interpolation clamped to 0..1, as the game's camera glides expect.
inline Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// Spherical interpolation clamped to 0..1, normalised.
inline Quat slerpClamped(const Quat& a, const Quat& b, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace rl
