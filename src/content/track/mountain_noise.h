#pragma once
// The untouched mountains of a level: the terrain before the road is cut into it.

#include "content/track/value_noise.h"

#include <cstdint>

namespace rl::content {

class MountainNoise {
public:
    // amplitude: metres from valley floor to the highest ridges (40 to 160).
    MountainNoise(std::uint64_t seed, float amplitude);

    // World height in metres at a world (x, z); 0 to about amplitude.
    float height(float x, float z) const;

private:
    float m_amplitude;
    OctaveSeeds m_hills;  // a terrain asks height() some 65,000 times
    OctaveSeeds m_ridges;
};

}  // namespace rl::content
