/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit words and scales those words into
 * integers and floats. Seed spreads the seed over four state words with SplitMix; NextU32 then
 * advances that state for the other draws, so the number and order of calls decide what each
 * caller gets.
 */
#include "engine/core/Rng.h"

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Rng::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x);
    std::uint64_t b = SplitMix(x);
    m_s[0] = static_cast<std::uint32_t>(a);
    m_s[1] = static_cast<std::uint32_t>(a >> 32);
    m_s[2] = static_cast<std::uint32_t>(b);
    m_s[3] = static_cast<std::uint32_t>(b >> 32);
    // The state must not be all zero: the shifts, xors and rotations would keep it zero for good.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) {
        m_s[0] = 1;
    }
}

std::uint32_t Rng::NextU32() {
    std::uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
    std::uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 11);
    return result;
}

int Rng::Range(int minInclusive, int maxInclusive) {
    // Returns without a draw, so the stream does not advance.
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    // Lemire's multiply-shift with rejection: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // For a span of 6 the threshold is 4: products whose low half is 0 to 3 are drawn again.
        // The full int range gives 0 and rejects nothing.
        std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Rng::Value() {
    // 24 bits fit a float exactly, and the largest, 16777215, scales to exactly 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Rng::Range(float min, float max) {
    return min + (max - min) * Value();
}

Rng& Rng::Global() {
    static Rng rng(1);
    return rng;
}

}  // namespace engine
