#pragma once
// What the paint and smoke shop sells and for how much. Vehicle numbers are 1-based (showroom index + 1).

#include "game/state/game_rules.h"

namespace game::shop {

inline constexpr int PaintedVehicles = 3;  // vehicles 1 to 3 have paints; 4 and 5 do not
inline constexpr int PaintCount = 12;      // paints per painted vehicle
inline constexpr int SmokeCount = 6;       // smoke colours, the same for every vehicle

constexpr bool isPaintedVehicle(int vehicleNumber) {
    return vehicleNumber >= 1 && vehicleNumber <= PaintedVehicles;
}
constexpr bool isVehicle(int vehicleNumber) { return vehicleNumber >= 1 && vehicleNumber <= VehicleCount; }
constexpr bool isPaint(int paint) { return paint >= 0 && paint < PaintCount; }
constexpr bool isSmoke(int smoke) { return smoke >= 0 && smoke < SmokeCount; }

// The one paint each painted vehicle comes with: 0, 2 and 3 for vehicles 1, 2 and 3.
constexpr int freePaint(int vehicleNumber) {
    constexpr int free[PaintedVehicles] = {0, 2, 3};
    return isPaintedVehicle(vehicleNumber) ? free[vehicleNumber - 1] : -1;
}

// Coins for a paid paint: the paid ones in paint order cost 100, 150, 200 and 50 more each after.
constexpr int paintPrice(int vehicleNumber, int paint) {
    const int rank = paint > freePaint(vehicleNumber) ? paint - 1 : paint;
    return 100 + 50 * rank;
}

// Smoke 0 is free; the others cost 50 x (smoke + 1) coins.
inline constexpr int FreeSmoke = 0;
constexpr int smokePrice(int smoke) { return 50 * (smoke + 1); }

}  // namespace game::shop
