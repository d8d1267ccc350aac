/*
 * Turns colours into text and derives new ones: Lighter and Darker both go through Mix, which
 * rounds and limits its results with Channel.
 */
#include "tools/artgen/art/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {
namespace {

// Halves round away from zero, so 127.5 gives 128; values beyond 0..255, as from t above 1, are
// clamped instead of wrapping.
std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

std::string Rgb::Text() const {
    // Seven characters and the terminating zero fill it exactly.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", r, g, b);
    return buffer;
}

Rgb Rgb::Mix(Rgb o, double t) const {
    return {Channel(r + (o.r - r) * t), Channel(g + (o.g - g) * t), Channel(b + (o.b - b) * t)};
}

Rgb Rgb::Lighter(double t) const {
    return Mix(Rgb{255, 255, 255}, t);
}

Rgb Rgb::Darker(double t) const {
    return Mix(Rgb{0, 0, 0}, t);
}

double Rgb::Luma() const {
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

}  // namespace art
