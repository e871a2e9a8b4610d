#pragma once
// An ad unit identifier left empty in the configuration shows up only as loads that never fill;
// a log note at the request says why.

#include <string>
#include <string_view>

namespace rl::ads {

// The failure message of a load with an empty ad unit identifier.
inline constexpr std::string_view kInvalidUnitMessage = "Invalid ad unit id";

// Logs a note if unitId is empty; what names the ad kind ("banner").
void noteEmptyUnit(std::string_view what, const std::string& unitId);

}  // namespace rl::ads
