#pragma once

#include "engine/core/Behaviour.h"

// The pointer at the retrieve button, shown by the round late in a long turn. It only bobs
// toward the button so the eye finds it.
class UIRetrieveBallGuide : public engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

private:
    float m_elapsed = 0.0f;
    float m_baseY = 0.0f;
};
