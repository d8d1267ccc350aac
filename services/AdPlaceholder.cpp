/*
 * Measures the simulated ad's countdown and close press on the real-time clock.
 */
#include "services/AdPlaceholder.h"

#include "engine/time/Time.h"

#include <algorithm>

float AdPlaceholder::SecondsLeft() const {
    if (m_rewarded) {
        return 0.0f;
    }
    if (!m_opened) {
        return m_countdown;
    }
    const double elapsed = engine::Time::realtimeSinceStartup() - m_start;
    return std::max(0.0f, m_countdown - static_cast<float>(elapsed));
}

void AdPlaceholder::Close() {
    // Later presses are ignored, so m_closeTime stays that of the first.
    if (!m_closeRequested) {
        m_closeRequested = true;
        m_closeTime = engine::Time::realtimeSinceStartup();
    }
}
