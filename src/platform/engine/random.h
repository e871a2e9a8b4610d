#pragma once
// Seedable uniform random numbers with a fixed algorithm (xoshiro256**), so that a seed repeats a
// run exactly on every machine and standard library.

#include <cstdint>

namespace rl {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        m_seed = seed;
        std::uint64_t x = seed;
        for (auto& word : m_state) word = splitmix(x);
    }
    // The seed of the last reseed (a replay keeps it with the run).
    std::uint64_t seed() const { return m_seed; }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
    }

    // Uniform float in [0, 1).
    float value01() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::uint64_t m_state[4];
    std::uint64_t m_seed = 0;
};

}  // namespace rl
