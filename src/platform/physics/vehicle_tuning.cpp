#include "platform/physics/vehicle_tuning.h"

#include <array>
#include <stdexcept>
#include <string>

namespace rl::physics {
namespace {

// The showroom rates each vehicle 0..100 for speed, acceleration, grip and braking:
//   0: 40/50/30/35   1: 50/60/40/45   2: 60/70/60/55   3: 85/95/85/75   4: 95/95/85/95
// Top speed follows the speed bar, engine force per kg the acceleration bar, tyre grip the grip
// bar and brake force per kg the braking bar. Every one climbs a 15 degree road from rest.
struct Showroom {
    glm::vec3 halfExtents;
    float mass;        // kg
    float wheelRadius; // metres
    float topSpeed;    // m/s
    float accel;       // engine force / mass, m/s^2
    float grip;        // frictionSlip
    float braking;     // brake force / mass, m/s^2
};

constexpr std::array<Showroom, 5> showroom{{
    {{0.85f, 0.50f, 1.85f}, 1300.0f, 0.36f, 22.0f, 4.0f, 1.30f, 5.5f}, // boxy old jeep
    {{0.90f, 0.55f, 2.05f}, 1450.0f, 0.38f, 26.0f, 4.6f, 1.45f, 6.3f}, // pickup
    {{0.95f, 0.60f, 2.20f}, 1650.0f, 0.42f, 30.0f, 5.2f, 1.75f, 7.1f}, // tall off-roader
    {{1.00f, 0.50f, 2.35f}, 1750.0f, 0.44f, 38.0f, 6.6f, 2.10f, 8.2f}, // rally truck
    {{0.95f, 0.42f, 2.25f}, 1500.0f, 0.40f, 42.0f, 6.6f, 2.10f, 9.8f}, // low sports buggy
}};

} // namespace

int vehicleTuningCount() { return static_cast<int>(showroom.size()); }

VehicleTuning vehicleTuning(int index) {
    if (index < 0 || index >= vehicleTuningCount())
        throw std::out_of_range("physics: no vehicle tuning " + std::to_string(index));
    const Showroom& s = showroom[static_cast<std::size_t>(index)];
    VehicleTuning t;
    t.chassisHalfExtents = s.halfExtents;
    t.mass = s.mass;
    // Near the axles, well below the box: the body leans but does not roll over.
    t.centreOfMassHeight = -0.5f * s.halfExtents.y - 0.2f;
    t.wheelRadius = s.wheelRadius;
    t.wheelWidth = 0.6f * s.wheelRadius;
    t.suspensionRestLength = 0.35f;
    t.suspensionStiffness = 25.0f;
    t.suspensionDamping = 2.5f;
    t.suspensionCompression = 4.0f;
    t.frictionSlip = s.grip;
    t.rollInfluence = 0.1f;
    t.maxEngineForce = s.accel * s.mass;
    t.maxBrakeForce = s.braking * s.mass;
    t.maxSteerAngle = 0.6f;
    t.highSpeedSteerFactor = 0.35f;
    t.boostForceMultiplier = 1.6f;
    t.boostTopSpeedFactor = 1.15f;
    t.topSpeed = s.topSpeed;
    return t;
}

} // namespace rl::physics
