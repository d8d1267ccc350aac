/*
 * Builds effect views from their templates inside an EffectsWorld, feeds them field data and
 * checks what they show, where it lies and when it goes away. The tests step the world by seconds
 * and then read the view's state or the recorded sound cues. Expected positions come from a cell
 * size of 0.65, and the timing checks sit on either side of the moment a view should change.
 */
#include "ingame/IngameData.h"
#include "tests/effects/EffectsWorld.h"

#include "effects/EffectLaser.h"
#include "effects/EndAlertEffect.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/LineRenderer.h"
#include "field/GameBrickManager.h"
#include "field/views/EffectLightning.h"
#include "field/views/SplashLightningEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

template <class T>
T* Make(EffectsWorld& w, const char* templateName) {
    // An unknown template gives a null node, which is passed on as null so that the test's
    // ASSERT_TRUE stops it before any use.
    engine::Node* n = w.world.tree.Instantiate(templateName);
    return n ? n->GetBehaviour<T>() : nullptr;
}

}  // namespace

TEST(EffectEndAlert, ShowsAndHidesWithIsAlertDie) {
    EffectsWorld w;
    // Replaces the 11-column field set up by EffectsWorld, so the count of 8 pictures below can
    // only come from this width.
    Data::Ingame::mapX = 8;
    Data::Ingame::m_arrayTiles.Reset(8, 11);
    GameBrickManager* field = w.world.Make("BrickManager")->AddBehaviour<GameBrickManager>();
    auto* alert = Make<EndAlertEffect>(w, "EndAlertEffect");
    ASSERT_TRUE(alert);
    // Routes the cues into the recorder that SoundCount reads.
    alert->m_sound = &w.sound;
    w.world.Step();
    EXPECT_FALSE(alert->isOn()) << "made switched off";
    EXPECT_EQ(w.SoundCount("warning"), 0);

    // The round's check: a brick one row above the bottom raises the alert.
    Data::Ingame::m_arrayTiles.Set(5, 1, EffectsWorld::Brick(5, 1));
    alert->SetAlert(field->IsAlertDie());
    EXPECT_TRUE(alert->isOn());
    EXPECT_EQ(alert->shownAlerts(), 8) << "one picture per column of an 8-column field";
    w.StepSeconds(0.2f);
    EXPECT_EQ(w.SoundCount("warning"), 1);
    EXPECT_LT(alert->pulseColor().a, 1.0f) << "pulsing towards clear";
    w.StepSeconds(0.2f);
    EXPECT_EQ(w.SoundCount("warning"), 2);
    w.StepSeconds(2.0f);
    EXPECT_EQ(w.SoundCount("warning"), 2) << "twice, not on every pulse";

    // The brick moves up from row 1 to row 2, which is enough to end the alert.
    Data::Ingame::m_arrayTiles.Clear(5, 1);
    Data::Ingame::m_arrayTiles.Set(5, 2, EffectsWorld::Brick(5, 2));
    alert->SetAlert(field->IsAlertDie());
    EXPECT_FALSE(alert->isOn());
    // The pulse had faded the colour, so switching off has to restore it for the next alert.
    EXPECT_EQ(alert->pulseColor(), engine::Color::White());
    w.StepSeconds(0.5f);
    EXPECT_EQ(w.SoundCount("warning"), 2);

    // A wider field next time gets a picture for every column.
    Data::Ingame::mapX = 13;
    alert->SetAlert(true);
    EXPECT_EQ(alert->shownAlerts(), 13);
    // The cue count starts afresh with a new alert: two from the first and two from this one make
    // 4.
    w.StepSeconds(0.4f);
    EXPECT_EQ(w.SoundCount("warning"), 4);
}

TEST(EffectLightning, StrikesEveryTargetAndHidesAfterTheLastStrike) {
    EffectsWorld w;
    auto* lightning = Make<EffectLightning>(w, "EffectLightning");
    ASSERT_TRUE(lightning);
    const std::vector<std::shared_ptr<BaseBrickData>> targets = {
        EffectsWorld::Brick(7, 2), EffectsWorld::Brick(1, 9), EffectsWorld::Brick(4, 4)};
    lightning->ShowEffect(4, 5, targets);
    EXPECT_EQ(lightning->shownCount(), 3);
    // Line ends are offsets from the struck cell (4, 5). The brick at (7, 2) gives (7 - 4, 2 - 5)
    // = (3, -3) cells, each 0.65 long.
    EXPECT_EQ(lightning->LineEnd(0), engine::Vector3(3 * 0.65f, -3 * 0.65f, 0.0f));
    EXPECT_EQ(lightning->LineEnd(1), engine::Vector3(-3 * 0.65f, 4 * 0.65f, 0.0f));
    EXPECT_EQ(lightning->LineEnd(2), engine::Vector3(0.0f, -1 * 0.65f, 0.0f));

    w.StepSeconds(0.3f);
    lightning->ShowEffect(4, 5, {targets[0]});  // the next hit restarts the 0.4 s
    EXPECT_EQ(lightning->shownCount(), 1);
    // Now 0.6 s after the first strike but 0.3 s after the second, so the line shows only because
    // the time was restarted. Another 0.15 s makes 0.45 s and passes the 0.4 s limit.
    w.StepSeconds(0.3f);
    EXPECT_EQ(lightning->shownCount(), 1);
    w.StepSeconds(0.15f);
    EXPECT_EQ(lightning->shownCount(), 0);

    // More targets than lines: the extra ones are not drawn.
    std::vector<std::shared_ptr<BaseBrickData>> many;
    for (int i = 0; i < lightning->lineCount() + 2; ++i) {
        many.push_back(EffectsWorld::Brick(i, 0));
    }
    lightning->ShowEffect(0, 12, many);
    EXPECT_EQ(lightning->shownCount(), lightning->lineCount());
}

TEST(EffectSplashLightning, OutlineFollowsTheBrickAndCrackles) {
    EffectsWorld w;
    auto* outline = Make<SplashLightningEffect>(w, "SplashLightningEffect");
    ASSERT_TRUE(outline);
    const std::vector<engine::Vector2> square = {
        {-0.32f, -0.32f}, {0.32f, -0.32f}, {0.32f, 0.32f}, {-0.32f, 0.32f}};
    // Item i runs from point i to point i + 1. The right end of the bottom side is 0.32 + (2 - 1)
    // * 0.65 = 0.97, and its y is -0.32 + 0.32 = 0.
    outline->SetData(square, 2, 1);  // a brick two cells wide
    ASSERT_EQ(outline->shownItems(), 4);
    SplashLightningEffectItem* bottom = outline->item(0);
    EXPECT_NEAR(bottom->start().x, -0.32f, 1e-5f);
    EXPECT_NEAR(bottom->end().x, 0.32f + 0.65f, 1e-5f) << "positive x pushed out by one cell";
    EXPECT_NEAR(bottom->start().y, 0.0f, 1e-5f) << "every y lifted by 0.32";
    SplashLightningEffectItem* closing = outline->item(3);
    EXPECT_NEAR(closing->end().x, square[0].x, 1e-5f) << "the last side runs back to the first point";

    const float length = 0.64f + 0.65f;
    // A side of 1.29 with a point every 0.1 gives floor(12.9) + 1 = 13 points, so index 3 below is
    // an inner one.
    EXPECT_EQ(bottom->line()->positionCount(), static_cast<int>(std::floor(length / 0.1f)) + 1);
    w.world.Step();
    const engine::Vector3 before = bottom->line()->positions[3];
    w.world.Step();
    const engine::Vector3 after = bottom->line()->positions[3];
    EXPECT_NE(before.y, after.y) << "inner points move every frame";
    for (const engine::Vector3& p : bottom->line()->positions) {
        // The bottom side is level, so the distance in y is the whole sideways jitter, at most
        // 0.05.
        EXPECT_LE(std::abs(p.y - bottom->start().y), 0.05f + 1e-5f);
    }

    // Reusing the outline with fewer points must hide the fourth side left from the square.
    outline->SetData({{-0.32f, -0.32f}, {0.32f, -0.32f}, {-0.32f, 0.32f}}, 1, 1);  // a triangle
    EXPECT_EQ(outline->shownItems(), 3);
}

TEST(EffectLaser, FlashesOnTouchAndFollowsItsItem) {
    EffectsWorld w;
    auto* laser = Make<EffectLaser>(w, "EffectLaser");
    ASSERT_TRUE(laser);
    laser->SetData(0, 5, BUFF_TYPE::LASER_LEFTRIGHT);
    EXPECT_FALSE(laser->isShowing());
    laser->ShowEffect();
    EXPECT_TRUE(laser->isShowing());
    // From the centre of column 0 to the right edge of the 11-column field are 10 whole cells and
    // a half one.
    EXPECT_NEAR(laser->beams().ArmSize(0).x, 10.5f * 0.65f, 1e-4f);
    EXPECT_NEAR(laser->beams().ArmSize(0).y, EffectLaser::m_laserWidth, 1e-6f);
    w.StepSeconds(0.05f);
    laser->ShowEffect();  // ignored while it shows: the flash still ends on time
    // Seven frames after the first call but only four after the second, so a restarted flash would
    // be younger than this check expects.
    w.StepSeconds(0.07f);
    EXPECT_FALSE(laser->isShowing());

    laser->ChangePosition(4, 5);  // the item moved
    // From column 4 the right arm covers 10 - 4 + 0.5 = 6.5 cells and the left arm 4 + 0.5 = 4.5.
    EXPECT_NEAR(laser->beams().arms().LengthToward(0.0f), 6.5f * 0.65f, 1e-4f);
    EXPECT_NEAR(laser->beams().arms().LengthToward(180.0f), 4.5f * 0.65f, 1e-4f);

    // The manager's one-shot flash ends by itself.
    w.manager->ShowLaserEffect(2, 2, BUFF_TYPE::LASER_CROSS);
    // The laser made above was not placed below the manager's root, so only the manager's own
    // flash is counted.
    EXPECT_EQ(w.ActiveEffectCount(), 1);
    w.StepSeconds(0.25f);
    EXPECT_EQ(w.ActiveEffectCount(), 0);
}
