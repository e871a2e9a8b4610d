/*
 * Gives repeatable noise by hashing the corners of an integer grid with a seed and blending
 * between them with an eased weight. The fractal versions sum such layers, each at twice the
 * frequency and half the weight of the one before, then divide by the total weight. Nothing is
 * stored between calls, so results depend on the arguments alone.
 */
#include "content/track/value_noise.h"

#include <cmath>

#include "content/track/track_random.h"

namespace rl::content {
namespace {

float lattice(std::int64_t ix, std::int64_t iz, std::uint64_t seed) {
    // The top 53 bits of the hash scale to 0..2 and shift down by one: a hash of 0 gives -1, one
    // with just its top bit set gives 0.
    const std::uint64_t h =
        TrackRandom::finalize(seed ^ (static_cast<std::uint64_t>(ix) * 0x9e3779b97f4a7c15ull) ^
                              (static_cast<std::uint64_t>(iz) * 0xc2b2ae3d27d4eb4full));
    return static_cast<float>(static_cast<double>(h >> 11) * 0x1.0p-52 - 1.0);
}

// Quintic fade: continuous slope and curvature across lattice cells.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float valueNoise1(float x, std::uint64_t seed) {
    // Floor, not a plain cast, keeps cells continuous below zero: -0.25 lies in cell -1 at 0.75.
    const float fx = std::floor(x);
    const auto ix = static_cast<std::int64_t>(fx);
    const float t = fade(x - fx);
    // Row 0 of the 2D lattice, so this equals valueNoise2(x, 0, seed).
    const float a = lattice(ix, 0, seed);
    const float b = lattice(ix + 1, 0, seed);
    return a + (b - a) * t;
}

float valueNoise2(float x, float z, std::uint64_t seed) {
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iz = static_cast<std::int64_t>(fz);
    const float tx = fade(x - fx);
    const float tz = fade(z - fz);
    const float a = lattice(ix, iz, seed);
    const float b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed);
    const float d = lattice(ix + 1, iz + 1, seed);
    const float ab = a + (b - a) * tx;
    const float cd = c + (d - c) * tx;
    return ab + (cd - ab) * tz;
}

// Above kMax octaves the extra ones are dropped, and the result then differs from the overload
// taking a seed.
OctaveSeeds::OctaveSeeds(std::uint64_t seed, int octaves) : count(octaves < kMax ? octaves : kMax) {
    for (int i = 0; i < count; ++i) seeds[i] = TrackRandom::mix(seed, static_cast<std::uint64_t>(i));
}

float fractalNoise2(float x, float z, const OctaveSeeds& octaves) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves.count; ++i) {
        sum += weight * valueNoise2(x, z, octaves.seeds[i]);
        total += weight;
        weight *= 0.5f;
        // Turns and doubles the point: (1, 0) becomes (1.6, 1.2), of length 2. nx waits because z
        // still needs the old x.
        const float nx = 1.6f * x - 1.2f * z;
        z = 1.2f * x + 1.6f * z;
        x = nx;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

float fractalNoise2(float x, float z, std::uint64_t seed, int octaves) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise2(x, z, TrackRandom::mix(seed, static_cast<std::uint64_t>(i)));
        total += weight;
        weight *= 0.5f;
        // Each octave turned against the last, so the lattice's rows do not line up into stripes.
        const float nx = 1.6f * x - 1.2f * z;
        z = 1.2f * x + 1.6f * z;
        x = nx;
    }
    // Three octaves weigh 1.75 in total; with none, the result is 0 instead of 0/0.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace rl::content
