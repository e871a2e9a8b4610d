#pragma once
// The untouched mountains of a level: the terrain before the road is cut into it.

#include <cstdint>

namespace rl::content {

class MountainNoise {
public:
    // amplitude: metres from valley floor to the highest ridges (40 to 160).
    MountainNoise(std::uint64_t seed, float amplitude);

    // World height in metres at a world (x, z); 0 to about amplitude.
    float height(float x, float z) const;

private:
    std::uint64_t m_seed;
    float m_amplitude;
};

} // namespace rl::content
