#include "content/vehicles/vehicle_catalogue.h"

#include <stdexcept>
#include <string>

namespace rl::content {
namespace {

// What sets one vehicle apart; the rest of its tuning is shared. Top speed follows the speed bar,
// engine force per kg the acceleration bar, tyre grip the grip bar and brake force per kg the
// braking bar. Every one climbs a 15 degree road from rest.
struct Sheet {
    const char* name;
    int price;
    std::array<int, kAbilityCount> abilities;
    bool boost;
    BodyStyle style;
    Color paint;
    glm::vec3 halfExtents;  // metres
    float mass;             // kg
    float wheelRadius;      // metres
    float topSpeed;         // m/s
    float accel;            // engine force / mass, m/s^2
    float grip;             // frictionSlip
    float braking;          // brake force / mass, m/s^2
};

constexpr std::array<Sheet, kVehicleCount> kSheets{{
    {"Ridge Rover",
     0,
     {40, 50, 30, 35},
     false,
     BodyStyle::OpenJeep,
     {0.80f, 0.22f, 0.12f, 1.0f},
     {0.85f, 0.50f, 1.85f},
     1300.0f,
     0.36f,
     22.0f,
     4.0f,
     1.30f,
     5.5f},
    {"Haulback",
     500,
     {50, 60, 40, 45},
     false,
     BodyStyle::Pickup,
     {0.18f, 0.42f, 0.22f, 1.0f},
     {0.90f, 0.55f, 2.05f},
     1450.0f,
     0.38f,
     26.0f,
     4.6f,
     1.45f,
     6.3f},
    {"Dune Comet",
     700,
     {60, 70, 60, 55},
     false,
     BodyStyle::RallySuv,
     {0.92f, 0.70f, 0.15f, 1.0f},
     {0.95f, 0.60f, 2.20f},
     1650.0f,
     0.42f,
     30.0f,
     5.2f,
     1.75f,
     7.1f},
    {"Atlas Trekker",
     1000,
     {85, 95, 85, 75},
     true,
     BodyStyle::ExpeditionTruck,
     {0.15f, 0.25f, 0.55f, 1.0f},
     {1.00f, 0.50f, 2.35f},
     1750.0f,
     0.44f,
     38.0f,
     6.6f,
     2.10f,
     8.2f},
    {"Scree Hopper",
     1500,
     {95, 95, 85, 95},
     true,
     BodyStyle::Buggy,
     {0.12f, 0.12f, 0.13f, 1.0f},
     {0.95f, 0.42f, 2.25f},
     1500.0f,
     0.40f,
     42.0f,
     6.6f,
     2.10f,
     9.8f},
}};

// A vehicle count raised without its sheet would leave an empty one at the end.
static_assert(kSheets.back().name != nullptr, "one sheet for every vehicle");

physics::VehicleTuning tuningOf(const Sheet& s) {
    physics::VehicleTuning t;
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

std::array<VehicleEntry, kVehicleCount> makeCatalogue() {
    std::array<VehicleEntry, kVehicleCount> out{};
    for (std::size_t i = 0; i < kSheets.size(); ++i) {
        const Sheet& s = kSheets[i];
        out[i] = VehicleEntry{s.name, s.price, s.abilities, s.boost, s.style, s.paint, tuningOf(s)};
    }
    return out;
}

}  // namespace

const VehicleEntry& vehicleEntry(int index) {
    static const std::array<VehicleEntry, kVehicleCount> catalogue = makeCatalogue();
    if (index < 0 || index >= kVehicleCount)
        throw std::out_of_range("no vehicle " + std::to_string(index) + " in the catalogue");
    return catalogue[static_cast<std::size_t>(index)];
}

physics::VehicleTuning vehicleTuning(int index) { return vehicleEntry(index).tuning; }

int vehicleTuningCount() { return kVehicleCount; }

bool vehicleHasBoost(int index) { return index >= 0 && index < kVehicleCount && vehicleEntry(index).boost; }

}  // namespace rl::content
