/*
 * Expands a composite format in one pass: FormatArgs copies plain text, resolves doubled braces
 * and splits each placeholder into an index and a pattern, then FormatOne renders the argument by
 * its kind, with GroupThousands adding the commas for N. A placeholder that cannot be resolved is
 * copied as written, so a mistake shows up in the text.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Takes fixed-decimal text and leaves the sign and the decimals alone. A comma follows a digit
// when a nonzero multiple of three digits is left before the dot: in "-1234567.50" that is after
// the 1 (6 left) and the 4 (3 left), giving "-1,234,567.50".
std::string GroupThousands(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3 + 1);
    std::size_t start = 0;
    if (!text.empty() && text[0] == '-') {
        out.push_back('-');
        start = 1;
    }
    std::size_t dot = text.find('.');
    std::size_t end = dot == std::string_view::npos ? text.size() : dot;
    for (std::size_t k = start; k < end; ++k) {
        out.push_back(text[k]);
        std::size_t left = end - k - 1;
        if (left > 0 && left % 3 == 0) {
            out.push_back(',');
        }
    }
    if (dot != std::string_view::npos) {
        out.append(text.substr(dot));
    }
    return out;
}

std::string FormatOne(const FormatArg& arg, std::string_view pattern) {
    char kind = pattern.empty() ? '\0' : static_cast<char>(pattern[0] & ~0x20);  // upper case
    // -1 stands for no usable precision, and each branch below then picks its own default. "D4"
    // gives 4, "N0" gives 0, and both "F" and "F2x" give -1.
    int precision = -1;
    if (pattern.size() > 1) {
        precision = 0;
        for (char c : pattern.substr(1)) {
            if (c < '0' || c > '9') {
                precision = -1;
                break;
            }
            precision = precision * 10 + (c - '0');
        }
    }
    char buf[64];
    switch (arg.kind) {
        case FormatArg::Kind::Text:
            return arg.s;
        case FormatArg::Kind::Int:
            if (kind == 'D' && precision > 0) {
                // The printf width counts the minus sign, so a negative number gets one more
                // column: -7 with "D4" becomes "-0007".
                std::snprintf(buf, sizeof buf, "%0*lld", precision + (arg.i < 0 ? 1 : 0),
                              static_cast<long long>(arg.i));
                return buf;
            }
            if (kind == 'F' || kind == 'N') {
                std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : precision,
                              static_cast<double>(arg.i));
                return kind == 'N' ? GroupThousands(buf) : std::string(buf);
            }
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(arg.i));
            return buf;
        case FormatArg::Kind::Float:
            if (kind == 'F' || kind == 'N') {
                std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : precision, arg.f);
                return kind == 'N' ? GroupThousands(buf) : std::string(buf);
            }
            if (kind == 'D') {
                // llround takes halves away from zero, so 2.5 prints as 3.
                std::snprintf(buf, sizeof buf, "%0*lld", precision < 0 ? 1 : precision,
                              static_cast<long long>(std::llround(arg.f)));
                return buf;
            }
            // Shortest form that reads back: "1.5", "2", "0.1".
            std::snprintf(buf, sizeof buf, "%.9g", arg.f);
            {
                std::string s = buf;
                for (int digits = 1; digits <= 9; ++digits) {
                    std::snprintf(buf, sizeof buf, "%.*g", digits, arg.f);
                    // Comparing as float ignores the digits a float gains when widened to double:
                    // 0.1f is held as about 0.10000000149, yet "0.1" already reads back as the
                    // same float.
                    if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(arg.f)) {
                        return buf;
                    }
                }
                // NaN ends up here, since it equals nothing, not even itself.
                return s;
            }
    }
    return {};
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t k = 0; k < format.size(); ++k) {
        char c = format[k];
        if (c == '{' && k + 1 < format.size() && format[k + 1] == '{') {
            out.push_back('{');
            ++k;
            continue;
        }
        if (c == '}' && k + 1 < format.size() && format[k + 1] == '}') {
            out.push_back('}');
            ++k;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        std::size_t close = format.find('}', k);
        // An unclosed brace ends the scan, and the rest of the text is kept.
        if (close == std::string_view::npos) {
            out.append(format.substr(k));
            break;
        }
        std::string_view inner = format.substr(k + 1, close - k - 1);
        std::string_view pattern;
        // The colon is cut before the comma, so "{0,5:F2}" yields index 0 and pattern "F2".
        if (auto colon = inner.find(':'); colon != std::string_view::npos) {
            pattern = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        if (auto comma = inner.find(','); comma != std::string_view::npos) {
            inner = inner.substr(0, comma);  // alignment is not used by the game
        }
        std::size_t index = 0;
        bool valid = !inner.empty();
        for (char d : inner) {
            if (d < '0' || d > '9') {
                valid = false;
                break;
            }
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (!valid || index >= args.size()) {
            out.append(format.substr(k, close - k + 1));
        } else {
            out.append(FormatOne(args[index], pattern));
        }
        // Continues from the closing brace; the loop's own increment steps past it.
        k = close;
    }
    return out;
}

}  // namespace engine
