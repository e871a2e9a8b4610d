#pragma once
// Private to the physics layer: turns the driver's input into what each wheel does this step.

#include "platform/physics/vehicle_input.h"
#include "platform/physics/vehicle_tuning.h"

#include <array>

namespace rl::physics::internal {

struct WheelCommand {
    float engineForce = 0.0f;   // N at this wheel, negative backwards
    float brakeImpulse = 0.0f;  // N*s this step (Bullet's wheel brake is an impulse limit)
    float steering = 0.0f;      // radians about the chassis up axis, positive to the left
};

// Below this speed (m/s) a held brake pedal reverses instead of braking.
inline constexpr float standstillSpeed = 0.5f;

// speed: m/s along the chassis forward axis; dt: seconds of the step. Wheels 0, 1 front; 2, 3 rear.
std::array<WheelCommand, 4> driveCommands(const VehicleTuning& tuning, const VehicleInput& input,
                                          bool engineRunning, float speed, float dt);

}  // namespace rl::physics::internal
