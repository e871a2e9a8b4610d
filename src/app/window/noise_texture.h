#pragma once
// The one generated texture the world's materials share: tileable value noise at four scales, one
// per channel (red fine grain, green medium, blue coarse, alpha a sum of all: clouds). Made once
// per process on the CPU in about a millisecond; the same size always gives the same pixels.

#include <cstdint>
#include <vector>

namespace rl::app {

// RGBA8 pixels, `size` by `size` (a power of two, at least 16), rows from the top.
std::vector<std::uint8_t> noiseTexturePixels(int size);

}  // namespace rl::app
