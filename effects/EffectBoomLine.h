#pragma once

#include "ingame/FieldRecords.h"

#include "effects/EffectBeamView.h"
#include "effects/GameEffect.h"

#include <cstdint>

// The beams of a line or cross blast growing out of the brick along the blasted lines: they grow
// to full length in 1/6 s, then fade out in 1/3 s while thinning from 0.55 to 0.2 in the first 1/6 s
// of that; the effect ends 1 s after it started. The line template has two arm parts, the cross
// template four.
class EffectBoomLine : public GameEffect {
public:
    static constexpr float kGrowTime = 1.0f / 6.0f;  // seconds
    static constexpr float kFadeTime = 1.0f / 3.0f;
    static constexpr float kThinTime = 1.0f / 6.0f;
    static constexpr float kLifeTime = 1.0f;
    static constexpr float kThickness = 0.55f;  // field units
    static constexpr float kThinThickness = 0.2f;

    void Awake() override;
    // Two arms (left-right, or up-down for every other line event) from cell (x, y).
    void ShowLine(BRICK_EVENT_TYPE eventType, int x, int y, int mapX, int mapY);
    // Four arms: straight when isCross, else diagonal.
    void ShowCross(bool isCross, int x, int y, int mapX, int mapY);

    const EffectBeamView& beams() const { return m_beams; }

private:
    void Show(const BeamArms& arms);
    engine::Routine Run();
    void ShowFade(float v);

    EffectBeamView m_beams;
};
