#pragma once

#include <cstdint>

namespace engine {

// Seedable uniform random source (xoshiro128**), the same sequence on every platform and compiler.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform integer in the closed range [minInclusive, maxInclusive]; max < min gives min.
    int Range(int minInclusive, int maxInclusive);
    // Uniform float in the closed range [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();

    // The game's shared source; `--seed` and tests reseed it.
    static Rng& Global();

private:
    std::uint32_t m_s[4] = {};
};

}  // namespace engine
