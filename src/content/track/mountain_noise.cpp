#include "content/track/mountain_noise.h"

#include <cmath>

#include "content/track/track_random.h"
#include "content/track/value_noise.h"

namespace rl::content {
namespace {
constexpr float hillWavelength = 380.0f;  // metres
constexpr float ridgeWavelength = 210.0f;
}  // namespace

MountainNoise::MountainNoise(std::uint64_t seed, float amplitude)
    : m_amplitude(amplitude), m_hills(seed, 4), m_ridges(TrackRandom::mix(seed, 1), 3) {}

float MountainNoise::height(float x, float z) const {
    const float hills = fractalNoise2(x / hillWavelength, z / hillWavelength, m_hills) * 0.5f + 0.5f;
    // Folded noise gives sharp crests, the look of mountains rather than dunes.
    const float fold = 1.0f - std::fabs(fractalNoise2(x / ridgeWavelength, z / ridgeWavelength, m_ridges));
    return m_amplitude * (0.6f * hills + 0.4f * fold * fold);
}

}  // namespace rl::content
