#pragma once
// How a raycast vehicle is built and how it drives. The chassis frame: +z forward, +y up,
// -x to the right (right-handed), its origin at the centre of the chassis box.

#include <glm/vec3.hpp>

namespace rl::physics {

struct VehicleTuning {
    glm::vec3 chassisHalfExtents{0.9f, 0.5f, 2.1f};  // metres, x width, y height, z length
    float mass = 1500.0f;                            // kg
    float centreOfMassHeight = -0.45f;               // metres above the chassis centre; low keeps it upright
    float wheelRadius = 0.4f;                        // metres
    float wheelWidth = 0.3f;                         // metres, for drawing; wheels are rays
    float suspensionRestLength = 0.35f;              // metres of travel below the mount
    float suspensionStiffness = 25.0f;               // spring per kg of vehicle: sag = g / (4 * stiffness)
    float suspensionDamping = 2.5f;                  // damping while the spring extends, per kg
    float suspensionCompression = 4.0f;              // damping while the spring compresses, per kg
    float frictionSlip = 1.6f;                       // tyre grip: largest side force / load (1..2.5)
    float rollInfluence = 0.1f;                      // 0..1; how much side grip rolls the body (1 = real)
    float maxEngineForce = 6000.0f;                  // N at the ground, all four wheels together
    float maxBrakeForce = 10000.0f;                  // N, all four wheels together
    float maxSteerAngle = 0.6f;                      // radians at the front wheels, at rest
    float highSpeedSteerFactor = 0.35f;              // share of maxSteerAngle left at top speed
    float boostForceMultiplier = 1.6f;               // engine force factor while boosting
    float boostTopSpeedFactor = 1.15f;               // top speed factor while boosting
    float topSpeed = 30.0f;                          // m/s; the engine fades out approaching it
    float reverseForceFactor = 0.5f;                 // share of maxEngineForce when reversing
    float reverseTopSpeed = 7.0f;                    // m/s backwards
    float rollingResistance = 0.015f;                // coasting drag as a share of the vehicle's weight
    float linearDamping = 0.02f;                     // fraction of velocity lost per second (air drag)
};

// Wheels: 0 front left, 1 front right, 2 rear left, 3 rear right. Where wheel `wheel` hangs from
// the chassis, in the chassis box's frame: on the body's sides, a little inside its ends, halfway
// down the box. Throws std::out_of_range for another wheel.
glm::vec3 wheelMount(const VehicleTuning& tuning, int wheel);
// The wheel's centre when the vehicle stands still on level ground under `gravity` (m/s^2): the
// spring compressed by the vehicle's weight, g / (4 * stiffness).
glm::vec3 wheelAtRest(const VehicleTuning& tuning, int wheel, float gravity = 9.81f);

}  // namespace rl::physics
