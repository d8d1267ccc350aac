#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Numbers from outside (saves, maps, tables) reach fields of every width: a value the field
// cannot hold keeps the field as it was, whatever form the number takes.
TEST(JsonRange, NumbersOutsideTheFieldKeepIt) {
    struct Case {
        const char* text;
        bool readsInt32;
        bool readsInt64;
        bool readsUint64;
    };
    const Case cases[] = {
        {"3.0", true, true, true},
        {"3.5", false, false, false},
        {"-1", true, true, false},
        {"2147483648", false, true, true},
        {"9.3e18", false, false, true},  // above 2^63: undefined to cast to int64
        {"9223372036854775807", false, true, true},
        {"1.9e19", false, false, false},  // above 2^64
        {"-9.3e18", false, false, false},
        {"1e300", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = engine::json::Parse(c.text);
        ASSERT_TRUE(v);
        std::int32_t i32 = 7;
        std::int64_t i64 = 7;
        std::uint64_t u64 = 7;
        EXPECT_EQ(engine::json::Read(*v, i32), c.readsInt32);
        EXPECT_EQ(engine::json::Read(*v, i64), c.readsInt64);
        EXPECT_EQ(engine::json::Read(*v, u64), c.readsUint64);
        if (!c.readsInt64) {
            EXPECT_EQ(i64, 7);
        }
    }
}

}  // namespace
