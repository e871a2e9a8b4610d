#pragma once
// Private to the physics layer (includes Bullet): conversions between glm and Bullet types.

#include "platform/physics/pose.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace rl::physics::internal {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Throws std::invalid_argument for a pose that is not finite or whose rotation has no length.
btTransform toTransform(const Pose& pose);
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

// Throws std::invalid_argument naming what for a vector that is not finite.
btVector3 checkedVector(glm::vec3 v, const char* what);

}  // namespace rl::physics::internal
