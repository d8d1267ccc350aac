// The small parts the in-game popups are made of: the countdown ring's fan, the fit to short
// canvases and the shrinking of long labels.
#include "tests/engine/ui/UiTestKit.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TextFit.h"
#include "ui/ingame/UIPopupFit.h"
#include "ui/ingame/UIRadialFill.h"

#include <gtest/gtest.h>

namespace {

// Points lie in a unit square with y up, starting at the middle of the top edge. They follow the
// square's border, not a circle, so 45 degrees lands on the corner (1, 1), and 360 returns to the
// start.
TEST(UIRadialFill, FanRunsClockwiseFromTwelveAlongTheBorder) {
    struct Case {
        float degrees;
        engine::Vector2 unit;
    };
    const Case cases[] = {
        {0.0f, {0.5f, 1.0f}},   {45.0f, {1.0f, 1.0f}},  {90.0f, {1.0f, 0.5f}},
        {180.0f, {0.5f, 0.0f}}, {270.0f, {0.0f, 0.5f}}, {360.0f, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 p = UIRadialFill::BorderPoint(c.degrees);
        EXPECT_NEAR(p.x, c.unit.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(p.y, c.unit.y, 1e-4f) << c.degrees;
    }
}

TEST(UIPopupFit, ShrinksOnlyWhatDoesNotFit) {
    struct Case {
        engine::Vector2 content;
        engine::Vector2 available;
        float scale;
    };
    // The margin of 24 applies on both sides, hence the 48. The tighter direction decides: 690
    // wide in 600 gives 552 / 690 = 0.8, although the height has room. The scale never exceeds 1,
    // and empty content gives 1.
    const Case cases[] = {
        {{690, 1250}, {750, 1624}, 1.0f},                   // the reference canvas: as drawn
        {{690, 1310}, {750, 1333}, (1333 - 48) / 1310.0f},  // 1080 x 1920: shorter than the popup
        {{690, 600}, {600, 1624}, (600 - 48) / 690.0f},     // narrower than the popup
        {{0, 0}, {750, 1624}, 1.0f},                        // nothing to fit
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UIPopupFit::FitScale(c.content, c.available, 24.0f), c.scale, 1e-4f)
            << c.available.x << "x" << c.available.y;
    }
}

TEST(TextFit, LongLabelsShrinkUntilTheyFitAndNeverBelowTheFloor) {
    ui_test::UiWorld ui;
    engine::Node* n = engine::ui::CreateRectNode(ui.canvasNode, "Label", {}, {286.0f, 56.0f});
    auto* label = n->AddBehaviour<engine::ui::Text>();
    // With wrapping off, a long label can only get narrower by shrinking.
    label->wrap = false;
    struct Case {
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {
        {"Ton", false},
        {"Datenschutzerklärung", true},
    };
    for (const Case& c : cases) {
        label->SetText(c.text);
        // Fit is given the full size of 32 on each call, so a label shrunk by an earlier text does
        // not start out smaller.
        TextFit::Fit(*label, 32.0f, 12.0f);
        EXPECT_EQ(label->fontSize < 32.0f, c.shrinks) << c.text;
        EXPECT_TRUE(TextFit::Fits(*label)) << c.text;
    }
    label->SetText("An unreasonably long label that can never fit in so small a box at all");
    // Only the size is checked here, because this text is still too long at the floor.
    TextFit::Fit(*label, 32.0f, 20.0f);
    EXPECT_EQ(label->fontSize, 20.0f) << "stops at the floor";
}

}  // namespace
