#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// One argument of a composite format, already turned into a tagged value.
struct FormatArg {
    enum class Kind { Int, Float, Text } kind = Kind::Text;
    std::int64_t i = 0;
    double f = 0.0;
    std::string s;

    FormatArg(std::string_view v) : kind(Kind::Text), s(v) {}
    FormatArg(const std::string& v) : kind(Kind::Text), s(v) {}
    FormatArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) FormatArg(T v)
        : kind(Kind::Int), i(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : kind(Kind::Float), f(v) {}
    FormatArg(double v) : kind(Kind::Float), f(v) {}
};

// Composite formatting as the game's resource paths and texts use it: "{0}", "{1:D4}" (zero-padded
// integer), "{0:F2}" / "{0:N0}" (fixed decimals, N with thousands separators), "{{" and "}}" for braces.
// An index with no argument is left in the text as written.
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view format, Args&&... args) {
    return FormatArgs(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

}  // namespace engine
