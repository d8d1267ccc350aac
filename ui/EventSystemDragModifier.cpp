/*
 * Converts a drag distance in centimetres to pixels at Awake, keeps the result and passes it on if
 * a receiver is installed.
 */
#include "ui/EventSystemDragModifier.h"

#include "engine/platform/Screen.h"

namespace {
constexpr float kCentimetresPerInch = 2.54f;
constexpr float kDesktopDpi = 96.0f;
}  // namespace

float EventSystemDragModifier::ScreenDpi() {
    if (screenDpi) {
        return screenDpi();
    }
    return kDesktopDpi * engine::Screen::pixelDensity();
}

int EventSystemDragModifier::ThresholdPixels(float centimetres, float dpi) {
    // 0.5 cm at 96 dpi is 18.9 pixels, cut to 18.
    const float pixels = centimetres * dpi / kCentimetresPerInch;
    return pixels > 0.0f ? static_cast<int>(pixels) : 0;
}

void EventSystemDragModifier::Awake() {
    m_dragThreshold = ThresholdPixels(dragThresholdCM, ScreenDpi());
    if (applyDragThreshold) {
        applyDragThreshold(m_dragThreshold);
    }
}
