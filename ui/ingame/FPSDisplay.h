#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

// Frame-time overlay (development runs): smoothed frame time and frame rate at the top left,
// green above 40 fps, yellow above 20, red below.
class FPSDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> m_text;

    static engine::Color ColorFor(float fps);
    void Update() override;
    float smoothed() const { return m_deltaTime; }

private:
    float m_deltaTime = 0.0f;
    std::string m_line;
};
