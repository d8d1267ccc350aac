#pragma once

#include "engine/io/Json.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : int {
    Unspecified = 0,
    Utc = 1,
    Local = 2,  // the device's wall clock
};

// A date and time of day in 100 ns ticks since midnight of 1 January of year 1 (proleptic
// Gregorian calendar), with the kind of clock it was read from. The save keeps dates this way so
// the binary copy holds them as the ticks they are and the JSON copy as ISO 8601 text.
struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 23:59:59.9999999 on 31 December 9999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    auto operator<=>(const DateTime&) const = default;

    // Midnight of 1 January of year 1, no kind: the "never" of the save.
    static constexpr DateTime MinValue() { return {}; }
    // Nothing when a part is out of range (month 1..12, a day the month has, hour < 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, std::int64_t fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // Nothing when ticks lie outside 0..kMaxTicks.
    static std::optional<DateTime> FromTicks(std::int64_t ticks,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    struct Parts {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::int64_t fractionTicks = 0;  // 0..9'999'999
    };
    Parts ToParts() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    // Whole days from `earlier`'s date to this one's (negative when earlier is later).
    std::int64_t DaysSince(const DateTime& earlier) const;

    // "2024-05-01T13:05:09.25+09:00": the fraction only when there is one (trailing zeros
    // dropped), "Z" for UTC, the local UTC offset for local times, nothing for no kind.
    std::string ToIsoText() const;
    // Reads ISO 8601 as the save writes it; also a bare date, minutes without seconds, offsets
    // without a colon. "Z" gives UTC; an offset gives the local time of that instant; no zone
    // gives no kind. Nothing for text that is not such a date or lies outside the range.
    static std::optional<DateTime> FromIsoText(std::string_view text);

    // The device's UTC offset in minutes east of UTC at a UTC instant (in ticks). The system time
    // zone by default; tests install a fixed one. An empty function restores the default.
    using OffsetProvider = std::function<int(std::int64_t utcTicks)>;
    static void SetLocalOffsetProvider(OffsetProvider provider);
    static int LocalOffsetMinutes(std::int64_t utcTicks);
};

namespace engine::json {
template <>
struct Codec<DateTime> {
    static bool Read(const Value& v, DateTime& out);
    static void Write(Value& v, const DateTime& in);
};
}  // namespace engine::json
