#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// Scales its node down (never up) so that content of `m_contentSize` canvas units, centred on it,
// stays inside the safe area with a margin. The canvas is scaled by width, so a wide screen
// (1080 x 1920) shows less height than the 750 x 1624 reference and a tall popup must shrink.
// The open animation scales the panel below this node, so the two never fight.
class UIPopupFit : public engine::Behaviour {
public:
    engine::Vector2 m_contentSize{640.0f, 760.0f};
    float m_margin = 24.0f;

    // Scale that fits `content` into `available` (canvas units) with `margin` on each side.
    static float FitScale(engine::Vector2 content, engine::Vector2 available, float margin);

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    engine::Vector2 m_lastAvailable{};
};
