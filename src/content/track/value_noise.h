#pragma once
// Hash-based value noise: no tables, so any point of any level can be evaluated on its own.

#include <cstdint>

namespace rl::content {

// Smooth noise in [-1, 1] with features about one unit apart.
float valueNoise1(float x, std::uint64_t seed);
float valueNoise2(float x, float z, std::uint64_t seed);

// Layered value noise in [-1, 1]: octaves halve in size and in weight.
float fractalNoise2(float x, float z, std::uint64_t seed, int octaves);

} // namespace rl::content
