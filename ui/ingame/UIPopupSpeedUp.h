#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

// "Speed x2": the round shows it when it doubles the balls' speed; it hides itself.
class UIPopupSpeedUp : public engine::Behaviour {
public:
    static constexpr float kShowTime = 1.5f;  // seconds

    engine::Ref<engine::ui::Text> m_text;

    void OnEnable() override;
    void Update() override;
    float elapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0.0f;
};
