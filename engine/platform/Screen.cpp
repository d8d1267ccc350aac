#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {
namespace {
// A 19.5:9 phone until a surface opens, so conversions work in tests without a window.
int g_width = 750;
int g_height = 1624;
float g_density = 1.0f;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::pixelDensity() {
    return g_density;
}

void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

void Screen::SetPixelDensity(float density) {
    g_density = density > 0.0f ? density : 1.0f;
}

}  // namespace engine
