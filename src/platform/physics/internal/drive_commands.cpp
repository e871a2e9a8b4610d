#include "platform/physics/internal/drive_commands.h"

#include <algorithm>
#include <cmath>

namespace rl::physics::internal {
namespace {

constexpr float gravity = 9.81f;
// Share of the top speed from which the engine force fades out, reaching zero at the top speed.
constexpr float fadeStart = 0.85f;

float engineFade(float speed, float topSpeed) {
    const float ratio = speed / topSpeed;
    if (ratio < fadeStart) return 1.0f;
    return std::clamp((1.0f - ratio) / (1.0f - fadeStart), 0.0f, 1.0f);
}

}  // namespace

std::array<WheelCommand, 4> driveCommands(const VehicleTuning& tuning, const VehicleInput& input,
                                          bool engineRunning, float speed, float dt) {
    const float throttle = std::clamp(input.throttle, 0.0f, 1.0f);
    const float brake = std::clamp(input.brake, 0.0f, 1.0f);
    const float steer = std::clamp(input.steer, -1.0f, 1.0f);

    float drive = 0.0f;       // N, all wheels
    float frontBrake = 0.0f;  // N, both front wheels
    float rearBrake = 0.0f;   // N, both rear wheels
    if (input.handbrake) {
        rearBrake = tuning.maxBrakeForce;
    } else if (brake > 0.0f && speed > standstillSpeed) {
        frontBrake = rearBrake = 0.5f * brake * tuning.maxBrakeForce;
    } else if (brake > 0.0f && throttle == 0.0f) {
        if (engineRunning) {
            drive = -brake * tuning.reverseForceFactor * tuning.maxEngineForce *
                    engineFade(-speed, tuning.reverseTopSpeed);
        } else {
            frontBrake = rearBrake = 0.5f * brake * tuning.maxBrakeForce;
        }
    } else if (throttle > 0.0f && engineRunning) {
        const float boost = input.boost ? tuning.boostForceMultiplier : 1.0f;
        const float top = tuning.topSpeed * (input.boost ? tuning.boostTopSpeedFactor : 1.0f);
        drive = throttle * boost * tuning.maxEngineForce * engineFade(speed, top);
    }
    if (drive == 0.0f && frontBrake == 0.0f && rearBrake == 0.0f) {
        // Coasting: rolling resistance, so a released vehicle slows down and stays parked.
        frontBrake = rearBrake = 0.5f * tuning.rollingResistance * tuning.mass * gravity;
    }

    // Less lock at speed keeps fast corners from rolling the vehicle.
    const float speedShare = std::clamp(std::abs(speed) / tuning.topSpeed, 0.0f, 1.0f);
    const float lock = tuning.maxSteerAngle * (1.0f + (tuning.highSpeedSteerFactor - 1.0f) * speedShare);
    // Positive input steers right, which turns the wheels clockwise seen from above: negative about +y.
    const float steering = -steer * lock;

    std::array<WheelCommand, 4> wheels{};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const bool front = i < 2;
        wheels[i].engineForce = 0.25f * drive;
        wheels[i].brakeImpulse = 0.5f * (front ? frontBrake : rearBrake) * dt;
        wheels[i].steering = front ? steering : 0.0f;
    }
    return wheels;
}

}  // namespace rl::physics::internal
