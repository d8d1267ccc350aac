#pragma once

#include <chrono>
#include <functional>
#include <string>

// The calendar clock of the platform services (event times, saved-game times). Game logic never
// reads it; tests install a fixed one.
using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

// The system clock.
WallTime SystemNow();
// `clock()` when set, else the system clock.
WallTime NowOf(const WallClock& clock);
// "2024-05-01T12:30:05Z".
std::string FormatUtc(WallTime time);
// The local date and time, "2024-05-01 21:30:05".
std::string FormatLocal(WallTime time);
// Milliseconds since 1970-01-01 UTC, and back.
long long ToUnixMillis(WallTime time);
WallTime FromUnixMillis(long long millis);
