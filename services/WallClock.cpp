/*
 * Supplies the current time, from an installed clock or the system, and turns time points into UTC
 * text, local text or Unix milliseconds.
 */
#include "services/WallClock.h"

#include <ctime>

namespace {

std::string FormatTm(const std::tm& tm, const char* format) {
    char buffer[64];
    // strftime returns 0 when the text does not fit, which gives an empty string here instead of a
    // read of unspecified buffer contents.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

}  // namespace

WallTime SystemNow() {
    return std::chrono::system_clock::now();
}

WallTime NowOf(const WallClock& clock) {
    return clock ? clock() : SystemNow();
}

std::string FormatUtc(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FormatTm(tm, "%Y-%m-%dT%H:%M:%SZ");
}

std::string FormatLocal(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FormatTm(tm, "%Y-%m-%d %H:%M:%S");
}

long long ToUnixMillis(WallTime time) {
    // Truncates toward zero: 1.2345 s becomes 1234, and FromUnixMillis brings back 1.234 s.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

WallTime FromUnixMillis(long long millis) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(millis)));
}
