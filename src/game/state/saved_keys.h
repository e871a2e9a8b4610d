#pragma once
// Every key of the preference store, defined once. Key names are case-sensitive and written
// exactly so: stored progress on players' machines depends on them.

#include <string>
#include <string_view>

namespace game::keys {

inline constexpr std::string_view TotalScore = "TOTALSCORE";          // the coin wallet
inline constexpr std::string_view TotalCoins = "TOTALCOINS";          // lifetime coins of finished levels
inline constexpr std::string_view UnlockLevels = "UNLOCKLEVELS";      // highest playable 0-based level
inline constexpr std::string_view Instruction = "instruction";        // "completed" after the tutorial
inline constexpr std::string_view ControlSet = "controlSet";          // button layout 0 or 1
inline constexpr std::string_view Sound = "SOUND";                    // 0 on, 1 muted, 2 on (chosen)
inline constexpr std::string_view LastReward = "LastReward";          // daily reward: last day claimed
inline constexpr std::string_view LastRewardTime = "LastRewardTime";  // daily reward: when, "O" format

inline constexpr std::string_view InstructionCompleted = "completed";

// "stars{n}": star record of level n (0-based): 3 + stars earned.
std::string stars(int levelIndex);
// "UNLOCKCAR{n}" for vehicle numbers 2..5: 2 = owned.
std::string unlockCar(int vehicleNumber);
// "jeep{v}color{p}": paint p (0..11) of vehicle number v (1..3) bought.
std::string jeepColor(int vehicleNumber, int paint);
// "jeep{v}smoke{s}": smoke colour s (0..5) of vehicle number v (1..5) bought.
std::string jeepSmoke(int vehicleNumber, int smoke);
// The chosen paint of vehicle number 1..3: "colorjeep", "colorjeep1", "colorjeep2".
std::string colorJeep(int vehicleNumber);
// The chosen smoke of vehicle number 1..5: "smokejeep", "smokejeep1" .. "smokejeep4".
std::string smokeJeep(int vehicleNumber);
// Values of the chosen paint and smoke keys: "color{p}", "smoke{s}".
std::string colorValue(int paint);
std::string smokeValue(int smoke);

}  // namespace game::keys
