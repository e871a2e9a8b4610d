/*
 * Builds the pixels of a tiling noise texture on the CPU. Whole-number grid corners are hashed to
 * values, blended smoothly across each cell and written into four channels of different grain.
 * noiseTexturePixels walks the pixels and asks valueNoise, which takes its four corners from
 * lattice. Nothing is kept between calls, so the size alone decides the result.
 */
#include "app/window/noise_texture.h"

#include <algorithm>
#include <cmath>

namespace rl::app {
namespace {

// A lattice value at (x, y) of a grid `period` cells wide that wraps: the texture tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
    // The second modulo lifts a negative remainder into 0..period-1: with period 4, x = -1 gives
    // -1, then 3.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h =
        seed ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise of `period` cells over the texture, 0..1.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // The smoothed weight has zero slope at 0 and 1, so neighbouring cells meet without a crease.
    const float tx = smooth(x - static_cast<float>(ix)), ty = smooth(y - static_cast<float>(iy));
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> noiseTexturePixels(int size) {
    size = std::max(size, 16);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    // A size of 256 gives 64 fine cells, each four pixels wide.
    const int fine = std::max(size / 4, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at the pixel's centre, so u stays strictly between 0 and 1.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float r = valueNoise(u, v, fine, 11u);
            const float g = valueNoise(u, v, 16, 23u);
            const float b = valueNoise(u, v, 4, 37u);
            // The weights add up to 1, which keeps the sum within 0..1.
            const float a = 0.5f * valueNoise(u, v, 4, 41u) + 0.3f * valueNoise(u, v, 8, 43u) +
                            0.2f * valueNoise(u, v, 32, 47u);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                       static_cast<std::size_t>(x)) *
                                      4];
            p[0] = byte(r);
            p[1] = byte(g);
            p[2] = byte(b);
            p[3] = byte(a);
        }
    return pixels;
}

}  // namespace rl::app
