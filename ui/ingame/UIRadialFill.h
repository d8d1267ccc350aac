#pragma once

#include "engine/ui/Graphic.h"

#include <string>

// A picture drawn only over a share of a full turn, clockwise from twelve o'clock: the countdown
// ring that empties as the time runs out. `fillAmount` 1 draws the whole picture, 0 nothing.
class UIRadialFill : public engine::ui::Graphic {
public:
    static constexpr int kSteps = 72;  // corners of the fan over a full turn

    std::string sprite;
    float fillAmount = 1.0f;

    void Draw(engine::ui::UiDrawContext& context, const engine::Affine& world, float alpha) override;
    // Point of the rect's border in the direction `degrees` clockwise from up, in the rect's
    // 0..1 space (x right, y up).
    static engine::Vector2 BorderPoint(float degrees);
};
