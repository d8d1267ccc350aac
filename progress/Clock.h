#pragma once

#include "save/DateTime.h"

#include <chrono>
#include <cstdint>
#include <functional>

// A span of time in 100 ns ticks, the resolution of the save's dates.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// The device's local wall clock. The day change and the countdown to midnight read the time only
// here, so tests can set it.
class Clock {
public:
    using Source = std::function<DateTime()>;

    // Local date and time now (kind Local).
    static DateTime Now();
    // Replaces the source (the system's local time by default); an empty function restores it.
    static void SetSource(Source source);
    // A clock that stands at `now` until it is set again.
    static void Set(DateTime now);
    // Back to the system clock.
    static void Reset();

    // The system clock in the device time zone (DateTime::LocalOffsetMinutes, localtime_r by default).
    static DateTime SystemNow();
};
