#pragma once
// The shop's paints and smoke colours, one table for the showroom and the level, so that a paint or
// smoke number means the same look in both scenes.

#include "platform/engine/assets.h"

#include <vector>

namespace rl::content {

// The twelve paints of vehicle number 1..3, index = paint number, named "color0".."color11".
// The free paint of each vehicle is its built-in colour. Throws std::out_of_range for other vehicles.
const std::vector<Material>& paintPalette(int vehicleNumber);

// The six tyre-smoke colours, index = smoke number, named "smoke0".."smoke5".
const std::vector<Material>& smokePalette();

// The smoke colours alone, as the shop's and the level's colour tables hold them.
std::vector<Color> smokeColors();

}  // namespace rl::content
