#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

// Sets the touch drag threshold in physical units when it is created: dragThresholdCM x the
// screen's dots per inch / 2.54, truncated to whole pixels.
class EventSystemDragModifier : public engine::Behaviour {
public:
    float dragThresholdCM = 0.5f;

    // Where the threshold goes (the input system's setting); empty keeps the input system's own.
    static inline std::function<void(int pixels)> applyDragThreshold;
    // The screen's dots per inch; empty: 96 per window point (the desktop's logical density).
    static inline std::function<float()> screenDpi;

    static float ScreenDpi();
    // The threshold in pixels for a length in centimetres.
    static int ThresholdPixels(float centimetres, float dpi);

    // The threshold last computed (pixels).
    int dragThreshold() const { return m_dragThreshold; }

    void Awake() override;

private:
    int m_dragThreshold = 0;
};
