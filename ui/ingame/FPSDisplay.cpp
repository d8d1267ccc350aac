/*
 * Smooths the frame time and writes it, with the matching frame rate, to a coloured label.
 */
#include "ui/ingame/FPSDisplay.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <cstdio>

engine::Color FPSDisplay::ColorFor(float fps) {
    if (fps > 40.0f) {
        return {0.0f, 1.0f, 0.0f, 1.0f};
    }
    if (fps > 20.0f) {
        return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    }
    return {1.0f, 0.0f, 0.0f, 1.0f};
}

void FPSDisplay::Update() {
    // Each frame moves the average a tenth of the way to the newest frame time: from 20 ms, one 50
    // ms frame gives 23 ms. Unscaled time keeps game speed out of the figure.
    m_deltaTime += (engine::Time::unscaledDeltaTime() - m_deltaTime) * 0.1f;
    if (!m_text) {
        return;
    }
    const float ms = m_deltaTime * 1000.0f;
    const float fps = m_deltaTime > 0.0f ? 1.0f / m_deltaTime : 0.0f;
    char line[48];
    std::snprintf(line, sizeof(line), "%.1f ms (%.0f fps)", static_cast<double>(ms),
                  static_cast<double>(fps));
    if (m_line != line) {
        m_line = line;
        m_text->text = m_line;
    }
    m_text->color = ColorFor(fps);
}
