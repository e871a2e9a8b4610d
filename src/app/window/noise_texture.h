#pragma once
// The one generated texture the world's materials share: tileable value noise at four scales, one
// per channel (red fine grain, green medium, blue coarse, alpha a sum of all: clouds). Made once
// per process on the CPU in about a millisecond; the same size always gives the same pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace rl::app {

// RGBA8 pixels, `size` by `size` (a power of two, at least 16), rows from the top.
std::vector<std::uint8_t> noiseTexturePixels(int size);

// Its name in the texture cache: bump the version with any change to the pixels made.
inline constexpr int kNoiseTextureVersion = 1;
inline std::string noiseTextureKey(int size) {
    return "noise-v" + std::to_string(kNoiseTextureVersion) + "-" + std::to_string(size);
}

}  // namespace rl::app
