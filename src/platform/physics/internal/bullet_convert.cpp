/*
 * Turns glm vectors and poses into Bullet values, throwing on unusable input before it can reach a
 * Bullet object.
 */
#include "platform/physics/internal/bullet_convert.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace rl::physics::internal {

btVector3 checkedVector(glm::vec3 v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string("physics: ") + what + " is not a finite vector");
    return toBt(v);
}

btTransform toTransform(const Pose& pose) {
    const btVector3 origin = checkedVector(pose.position, "pose position");
    const glm::quat& q = pose.rotation;
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // A NaN component makes the length non-finite, and the lower bound keeps the division below
    // away from zero. Other lengths are normalised, so 2 becomes 1.
    if (!std::isfinite(length) || length < 1e-6f)
        throw std::invalid_argument("physics: pose rotation is not a rotation");
    return btTransform(toBt(q / length), origin);
}

}  // namespace rl::physics::internal
