#pragma once
// The track generator's own random numbers: std:: distributions differ between standard libraries,
// and every level must come out the same wherever it is built.

#include <cstdint>

namespace rl::content {

class TrackRandom {
public:
    explicit TrackRandom(std::uint64_t seed) : m_state(seed) {}

    // A seed for an independent stream, so one stage's draws do not shift another's.
    static std::uint64_t mix(std::uint64_t seed, std::uint64_t stream) {
        return finalize(seed ^ finalize(stream + 0x9e3779b97f4a7c15ull));
    }

    // Stateless 64-bit hash (splitmix64's finaliser).
    static std::uint64_t finalize(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t next() {
        m_state += 0x9e3779b97f4a7c15ull;
        return finalize(m_state);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + static_cast<float>(uniform()) * (hi - lo); }

    // Uniform integer in 0..n-1; 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

}  // namespace rl::content
