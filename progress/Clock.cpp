/*
 * Answers the current local time from one replaceable function and falls back to the system clock
 * while that function is empty. Replacing, freezing and resetting all write the same stored
 * source, so the last call wins.
 */
#include "progress/Clock.h"

namespace {

// A function-local static is built on first use, so the clock also works when called during static
// initialisation.
Clock::Source& SourceStorage() {
    static Clock::Source source;
    return source;
}

}  // namespace

DateTime Clock::Now() {
    const Source& source = SourceStorage();
    return source ? source() : SystemNow();
}

void Clock::SetSource(Source source) {
    SourceStorage() = std::move(source);
}

void Clock::Set(DateTime now) {
    now.kind = DateTimeKind::Local;
    SourceStorage() = [now] { return now; };
}

void Clock::Reset() {
    SourceStorage() = nullptr;
}

DateTime Clock::SystemNow() {
    // Midnight of 1 January 1970 in ticks since year 1.
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    const auto sinceEpoch =
        std::chrono::duration_cast<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
    // The zone offset is looked up for this UTC moment, so the UTC ticks must be complete first.
    const std::int64_t utcTicks = kUnixEpochTicks + sinceEpoch.count();
    // The same offset the save writes into its dates (the system zone through localtime_r).
    const std::int64_t localTicks =
        utcTicks +
        static_cast<std::int64_t>(DateTime::LocalOffsetMinutes(utcTicks)) * DateTime::kTicksPerMinute;
    if (auto value = DateTime::FromTicks(localTicks, DateTimeKind::Local)) {
        return *value;
    }
    // Reached when the local ticks do not form a valid date.
    return DateTime{0, DateTimeKind::Local};
}
