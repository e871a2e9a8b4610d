/*
 * Places the four wheels relative to the chassis box, first the mount point, then the resting
 * centre below it.
 */
#include "platform/physics/vehicle_tuning.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rl::physics {

glm::vec3 wheelMount(const VehicleTuning& tuning, int wheel) {
    if (wheel < 0 || wheel >= 4) throw std::out_of_range("physics: no wheel " + std::to_string(wheel));
    const glm::vec3 half = tuning.chassisHalfExtents;
    const bool front = wheel < 2;
    const bool left = wheel % 2 == 0;
    // The defaults give 2.1 - 0.48 = 1.62; the floor of 0.525 keeps large wheels from crossing the
    // middle.
    const float mountZ = std::max(half.z - 1.2f * tuning.wheelRadius, 0.25f * half.z);
    return {left ? half.x : -half.x, -0.5f * half.y, front ? mountZ : -mountZ};
}

glm::vec3 wheelAtRest(const VehicleTuning& tuning, int wheel, float gravity) {
    // By default 9.81 / 100 = 0.098.
    const float sag = std::min(gravity / (4.0f * tuning.suspensionStiffness), tuning.suspensionRestLength);
    return wheelMount(tuning, wheel) - glm::vec3(0.0f, tuning.suspensionRestLength - sag, 0.0f);
}

}  // namespace rl::physics
