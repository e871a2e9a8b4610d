#pragma once
// Hash-based value noise: no tables, so any point of any level can be evaluated on its own.

#include <cstdint>

namespace rl::content {

// Smooth noise in [-1, 1] with features about one unit apart.
float valueNoise1(float x, std::uint64_t seed);
float valueNoise2(float x, float z, std::uint64_t seed);

// Layered value noise in [-1, 1]: octaves halve in size and in weight.
float fractalNoise2(float x, float z, std::uint64_t seed, int octaves);

// The seeds of the octaves of fractalNoise2(.., seed, ..), made once for a noise asked many times.
struct OctaveSeeds {
    static constexpr int kMax = 8;
    OctaveSeeds(std::uint64_t seed, int octaves);
    std::uint64_t seeds[kMax] = {};
    int count = 0;
};
// The same value as fractalNoise2 with the seed the octaves were made from.
float fractalNoise2(float x, float z, const OctaveSeeds& octaves);

}  // namespace rl::content
