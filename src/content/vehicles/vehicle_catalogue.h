#pragma once
// The five vehicles of the showroom, weakest first: one entry each holds everything the game knows
// about a vehicle (its name, price, ability bars, physics tuning, body shape and colours), so the
// shop, the physics and the drawing cannot drift apart. A sixth vehicle is one more entry here
// plus its scene wiring.

#include "game/state/game_rules.h"
#include "platform/engine/assets.h"
#include "platform/physics/vehicle_tuning.h"

#include <array>
#include <string>

namespace rl::content {

inline constexpr int kVehicleCount = game::VehicleCount;
inline constexpr int kAbilityCount = 4;  // speed, acceleration, grip, braking

// Which body the drawing builds on the chassis.
enum class BodyStyle { OpenJeep, Pickup, RallySuv, ExpeditionTruck, Buggy };

struct VehicleEntry {
    const char* name;                          // shown in the showroom
    int price;                                 // coins; the first vehicle is free
    std::array<int, kAbilityCount> abilities;  // showroom bars, 0..100
    bool boost;                                // has the boost button in a level
    BodyStyle style;
    Color paint;  // the built-in body colour
    physics::VehicleTuning tuning;
};

// Entry `index` (0..kVehicleCount-1). Throws std::out_of_range for another index.
const VehicleEntry& vehicleEntry(int index);
// The physics tuning of entry `index`; throws std::out_of_range like vehicleEntry.
physics::VehicleTuning vehicleTuning(int index);
// How many vehicles the catalogue holds.
int vehicleTuningCount();
// Vehicles 4 and 5 have a boost.
bool vehicleHasBoost(int index);

}  // namespace rl::content
