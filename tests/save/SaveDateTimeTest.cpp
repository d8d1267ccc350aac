/*
 * Checks how DateTime turns text, parts and tick counts into values and back, with the device
 * clock held at UTC+09:00. The fixture installs that offset before each test and takes it away
 * afterwards, since the provider is set on the class and shared by the whole process. Make builds
 * the expected values, and the tests compare kind as well as ticks.
 */
#include "tests/save/SaveFixture.h"

#include "save/DateTime.h"

#include <gtest/gtest.h>

namespace save_test {
namespace {

class SaveDateTime : public ::testing::Test {
protected:
    void SetUp() override {
        // The argument is ignored, so the offset is 540 minutes for all dates, with no daylight
        // saving and no dependence on the machine's own zone.
        DateTime::SetLocalOffsetProvider([](std::int64_t) { return kTestOffsetMinutes; });
    }
    void TearDown() override { DateTime::SetLocalOffsetProvider({}); }
};

DateTime Make(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction, DateTimeKind kind) {
    // The result is dereferenced unchecked, so the parts must form a real date.
    return *DateTime::FromParts(y, mo, d, h, mi, s, fraction, kind);
}

TEST_F(SaveDateTime, IsoTextRoundTrips) {
    // The suffix carries the kind: none for Unspecified, an offset for Local, Z for Utc. A
    // fraction counts 100 ns ticks and drops trailing zeros, so 2'500'000 is written as .25 and 1
    // as .0000001.
    const std::pair<DateTime, const char*> cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {Make(2024, 2, 29, 23, 5, 9, 2'500'000, DateTimeKind::Unspecified), "2024-02-29T23:05:09.25"},
        {Make(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Local), "2024-05-01T00:00:00+09:00"},
        {Make(1999, 12, 31, 12, 0, 1, 1, DateTimeKind::Utc), "1999-12-31T12:00:01.0000001Z"},
        {DateTime{DateTime::kMaxTicks, DateTimeKind::Unspecified}, "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToIsoText(), text);
        EXPECT_EQ(DateTime::FromIsoText(text), value) << text;
    }
    // 739,006 days since 0001-01-01 times 864,000,000,000 ticks a day.
    EXPECT_EQ(Make(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Unspecified).ticks, 638'501'184'000'000'000);
}

TEST_F(SaveDateTime, ReadsOtherZonesAsThisDevicesClock) {
    // 00:00 at UTC-03:30 is 03:30 UTC, 12:30 at +09:00.
    EXPECT_EQ(DateTime::FromIsoText("2024-05-01T00:00:00-03:30"),
              Make(2024, 5, 1, 12, 30, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::FromIsoText("2024-05-01T00:00:00+0900"),
              Make(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::FromIsoText("2024-05-01"), Make(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Unspecified));
    EXPECT_EQ(DateTime::FromIsoText("2024-05-01T10:20"),
              Make(2024, 5, 1, 10, 20, 0, 0, DateTimeKind::Unspecified));
}

TEST_F(SaveDateTime, RejectsWhatIsNoDate) {
    // Seven fraction digits are the limit, as an eighth is finer than a tick. The 0001-01-01 text
    // at +01:00 is refused because its UTC time falls before the first date.
    for (const char* text :
         {"", "2024-5-1", "2023-02-29", "2024-13-01", "2024-05-01T24:00:00", "0000-01-01",
          "2024-05-01T00:00:00.", "2024-05-01T00:00:00.12345678", "2024-05-01T00:00:00+15:00",
          "2024-05-01T00:00:00 ", "0001-01-01T00:00:00+01:00", "yesterday"}) {
        EXPECT_FALSE(DateTime::FromIsoText(text)) << text;
    }
}

TEST_F(SaveDateTime, PartsAndDays) {
    const DateTime t = Make(2024, 3, 1, 17, 45, 30, 42, DateTimeKind::Local);
    const DateTime::Parts p = t.ToParts();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second}),
              (std::array{2024, 3, 1, 17, 45, 30}));
    EXPECT_EQ(p.fractionTicks, 42);
    EXPECT_EQ(t.Date(), Make(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Local));
    // Calendar dates are counted, not elapsed time: under 42 hours lie between the two, yet 28
    // February to 1 March is 2 in a leap year.
    EXPECT_EQ(t.DaysSince(Make(2024, 2, 28, 23, 59, 59, 0, DateTimeKind::Local)), 2);
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
}

}  // namespace
}  // namespace save_test
