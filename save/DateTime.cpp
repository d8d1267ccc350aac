/*
 * Converts between a tick count, calendar parts and ISO 8601 text. Ticks are units of 100 ns from
 * 0001-01-01, and day numbers are the bridge to the calendar: the helpers count days from 1970,
 * and kDaysToYearOne shifts them to year one. The text functions build on the parts functions, and
 * the JSON codec on the text functions. Local times also need LocalOffsetMinutes, which asks a
 * provider shared by the process or, without one, the system's time zone.
 */
#include "save/DateTime.h"

#include <cstdio>
#include <ctime>

namespace {

// Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864,000,000,000 ticks.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 2000-03-01, era is 5 and yoe, doy and doe are 0, so the result is 5 * 146097 - 719468 =
    // 11017.
    y -= m <= 2;
    // C++ division rounds towards zero; taking off 399 first makes it round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr std::int64_t kDaysToYearOne = -DaysFromCivil(1, 1, 1);  // 719162

// The inverse of DaysFromCivil, again with years that start in March. Day 11017 becomes 730485,
// which is era 5 with doe 0; yoe and mp are then 0, giving day 1, month 3, year 2000.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The offset holds for the given instant, so daylight saving is included; 0 is the fallback when
// the conversion fails.
int SystemOffsetMinutes(std::int64_t utcTicks) {
    const std::time_t seconds =
        static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime::OffsetProvider& Provider() {
    // A function-local static is built on first use, so it is ready even if called during the
    // static initialisation of another source file.
    static DateTime::OffsetProvider provider;
    return provider;
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int count, int& out) {
    // `pos` and `out` change only on success, so a failed read leaves the position where it was.
    if (pos + static_cast<std::size_t>(count) > text.size()) {
        return false;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = value;
    return true;
}

bool Accept(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return DateTime{ticks, kind};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, DateTimeKind kind) {
    // The order matters: DaysInMonth indexes a table by month, so the month must be known to be 1
    // to 12 before it is called.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        fractionTicks < 0 || fractionTicks >= kTicksPerSecond) {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysToYearOne;
    const std::int64_t seconds = hour * 3600 + minute * 60 + second;
    return DateTime{days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks, kind};
}

DateTime::Parts DateTime::ToParts() const {
    Parts parts;
    const std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay;
    CivilFromDays(days - kDaysToYearOne, parts.year, parts.month, parts.day);
    parts.fractionTicks = rest % kTicksPerSecond;
    rest /= kTicksPerSecond;
    parts.second = static_cast<int>(rest % 60);
    parts.minute = static_cast<int>(rest / 60 % 60);
    parts.hour = static_cast<int>(rest / 3600);
    return parts;
}

DateTime DateTime::Date() const {
    return DateTime{ticks - ticks % kTicksPerDay, kind};
}

std::int64_t DateTime::DaysSince(const DateTime& earlier) const {
    // Counts midnights passed, not spans of 24 hours: from 23:59 to 00:01 the next day is 1. The
    // kinds are not compared or converted.
    return ticks / kTicksPerDay - earlier.ticks / kTicksPerDay;
}

void DateTime::SetLocalOffsetProvider(OffsetProvider provider) {
    Provider() = std::move(provider);
}

int DateTime::LocalOffsetMinutes(std::int64_t utcTicks) {
    return Provider() ? Provider()(utcTicks) : SystemOffsetMinutes(utcTicks);
}

std::string DateTime::ToIsoText() const {
    const Parts p = ToParts();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    std::string text = buffer;
    if (p.fractionTicks != 0) {
        // Padded to seven digits and then trimmed: 5,000,000 ticks give .5000000 and then .5. The
        // fraction is not 0 here, so trimming stops before it reaches the point.
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(p.fractionTicks));
        std::string fraction = buffer;
        while (fraction.back() == '0') {
            fraction.pop_back();
        }
        text += fraction;
    }
    if (kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (kind == DateTimeKind::Local) {
        // The offset in force at this wall-clock time: look it up at the instant it names.
        const int guess = LocalOffsetMinutes(ticks);
        const int offset = LocalOffsetMinutes(ticks - guess * kTicksPerMinute);
        // The sign is printed apart, as dividing a negative value would repeat it: -90 is written
        // as -01:30.
        const int magnitude = offset < 0 ? -offset : offset;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60,
                      magnitude % 60);
        text += buffer;
    }
    return text;
}

std::optional<DateTime> DateTime::FromIsoText(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!Digits(text, pos, 4, year) || !Accept(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Accept(text, pos, '-') || !Digits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // A date alone stands for midnight; with a time, the seconds and their fraction may still be
    // left out.
    if (Accept(text, pos, 'T')) {
        if (!Digits(text, pos, 2, hour) || !Accept(text, pos, ':') || !Digits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (Accept(text, pos, ':')) {
            if (!Digits(text, pos, 2, second)) {
                return std::nullopt;
            }
            if (Accept(text, pos, '.')) {
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (digits == 7) {
                        return std::nullopt;  // finer than the 100 ns the save keeps
                    }
                    fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                // Scales the digits read to ticks: ".5" has one digit, so 5 becomes 5,000,000,
                // half a second.
                for (; digits < 7; ++digits) {
                    fraction *= 10;
                }
            }
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::optional<int> offset;
    if (Accept(text, pos, 'Z')) {
        kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int hours = 0, minutes = 0;
        if (!Digits(text, pos, 2, hours)) {
            return std::nullopt;
        }
        // Accepts +02, +0200 and +02:00, but a colon must be followed by minutes.
        if (Accept(text, pos, ':')) {
            if (!Digits(text, pos, 2, minutes)) {
                return std::nullopt;
            }
        } else if (pos < text.size() && !Digits(text, pos, 2, minutes)) {
            return std::nullopt;
        }
        if (hours > 14 || minutes > 59) {
            return std::nullopt;
        }
        offset = sign * (hours * 60 + minutes);
        kind = DateTimeKind::Local;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    auto wall = FromParts(year, month, day, hour, minute, second, fraction, kind);
    if (!wall || !offset) {
        return wall;
    }
    // Written with its offset: the same instant on this device's clock.
    const std::int64_t utc = wall->ticks - *offset * kTicksPerMinute;
    // Near either end of the range, the offset alone can push the instant outside it.
    if (utc < 0 || utc > kMaxTicks) {
        return std::nullopt;
    }
    const std::int64_t local = utc + LocalOffsetMinutes(utc) * kTicksPerMinute;
    return FromTicks(local, DateTimeKind::Local);
}

namespace engine::json {

bool Codec<DateTime>::Read(const Value& v, DateTime& out) {
    if (!v.is_string()) {
        return false;
    }
    auto parsed = DateTime::FromIsoText(v.get_ref<const std::string&>());
    // `out` is left as it was when the text cannot be read.
    if (!parsed) {
        return false;
    }
    out = *parsed;
    return true;
}

void Codec<DateTime>::Write(Value& v, const DateTime& in) {
    v = in.ToIsoText();
}

}  // namespace engine::json
