#pragma once

namespace engine {

// The size of the drawing surface in pixels (the window's drawable pixels on HiDPI screens, or the
// offscreen target). Screen positions everywhere in the engine are in these pixels, origin at the
// top left corner, y growing down.
class Screen {
public:
    static int width();
    static int height();
    // Drawable pixels per window point (2 on a typical HiDPI display, 1 offscreen).
    static float pixelDensity();

    // Set by the platform when the surface opens or changes size; tests set it directly.
    static void SetSize(int width, int height);
    static void SetPixelDensity(float density);
};

}  // namespace engine
