/*
 * Checks rounding up to a power of two and copying bits between types, both at run time and,
 * through static_assert, in constant expressions.
 */
#include "engine/core/Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(Bits, BitCeilIsTheNextPowerOfTwo) {
    struct Case {
        std::size_t in, out;
    };
    // Zero rounds up to 1 and exact powers stay put. The last case would fail if the work were
    // done in 32 bits.
    constexpr Case kCases[] = {
        {0, 1},       {1, 1},       {2, 2},
        {3, 4},       {4, 4},       {5, 8},
        {1000, 1024}, {1024, 1024}, {(std::size_t{1} << 40) + 1, std::size_t{1} << 41}};
    for (const Case& c : kCases) {
        EXPECT_EQ(engine::BitCeil(c.in), c.out) << c.in;
    }
    static_assert(engine::BitCeil(17) == 32);
}

TEST(Bits, BitCastKeepsEveryBit) {
    EXPECT_EQ(engine::BitCast<std::uint32_t>(1.0f), 0x3F800000u);
    // -0.0f equals 0.0f as a value; only the sign bit tells them apart.
    EXPECT_EQ(engine::BitCast<std::uint32_t>(-0.0f), 0x80000000u);
    EXPECT_EQ(engine::BitCast<std::uint64_t>(1.0), 0x3FF0000000000000ull);
    // A NaN's payload survives the trip, which a value conversion would not promise.
    const std::uint32_t payload = 0x7FC12345u;
    const float nan = engine::BitCast<float>(payload);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(engine::BitCast<std::uint32_t>(nan), payload);
    static_assert(engine::BitCast<std::uint32_t>(2.0f) == 0x40000000u);
}

}  // namespace
