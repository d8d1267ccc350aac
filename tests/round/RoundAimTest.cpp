/*
 * Checks how a finger becomes a shot: where a release fires, when the aim line shows, what touches
 * do while a turn runs, and how the camera size follows the screen. The plain tests hand world
 * points straight to the round, while the fixture tests inject screen points and step a frame, so
 * the events pass through the UI and TouchManager first. Both paths end in the same round state
 * and ball manager, which the tests read back.
 */
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"

#include "balls/BallDirectionLine.h"
#include "balls/GameBallManager.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "round/GameManager.h"
#include "round/TouchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

// A ball manager without a line counts as hidden.
bool AimLineShown(const RoundWorld& world) {
    BallDirectionLine* line = world.parts.ballManager->m_ballDirectionLine;
    return line && line->node()->activeSelf();
}

TEST(RoundAim, ReleaseAtTheBottomOfTheAimingAreaShootsAndBelowDoesNot) {
    struct Case {
        float y;
        bool shoots;
    };
    // The edge at y = -5 belongs to the area: -5.0 shoots, -5.01 does not.
    for (const Case c : {Case{-5.0f, true}, Case{-5.01f, false}, Case{2.0f, true}, Case{-7.0f, false}}) {
        SCOPED_TRACE(c.y);
        // Each case needs its own world, since a shot leaves READY and would spoil the next
        // release.
        RoundWorld world("open");
        world.Touch({1.0f, c.y, 0.0f});
        EXPECT_EQ(world.state(), c.shoots ? S::SHOT : S::READY);
        EXPECT_FALSE(AimLineShown(world)) << "the line hides on every release";
        // Right after the release the stream may be under way with no ball counted yet, so either
        // sign is taken as a shot.
        EXPECT_EQ(world.parts.ballManager->isLaunching() || world.parts.ballManager->shotCount() > 0,
                  c.shoots);
    }
}

TEST(RoundAim, DragBelowTheAreaHidesTheLineAndComingBackShowsIt) {
    RoundWorld world("open");
    GameManager* round = world.round;
    round->OnPointDown({0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(AimLineShown(world));
    // Leaving the area does not end the gesture: the finger is still down, so the next drag back
    // inside can aim again.
    round->OnDrag({0.5f, -6.0f, 0.0f});
    EXPECT_FALSE(AimLineShown(world));
    round->OnDrag({-1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(AimLineShown(world));
    const engine::Vector2 aimed = world.parts.ballManager->m_ballDirectionLine->direction();
    EXPECT_LT(aimed.x, 0.0f) << "the line follows the finger to the left";
    round->OnPointUp({-1.0f, 1.0f, 0.0f});
    EXPECT_EQ(world.state(), S::SHOT);
}

TEST(RoundAim, TouchesWhileTheTurnRunsOnlyHideTheLine) {
    RoundWorld world("open");
    world.Touch({0.0f, 2.0f, 0.0f});
    ASSERT_EQ(world.state(), S::SHOT);
    // No frame is stepped between here and the second count, so only the extra touch could change
    // it.
    const int launched = world.parts.ballManager->shotCount();
    world.round->OnPointDown({1.0f, 1.0f, 0.0f});
    EXPECT_FALSE(AimLineShown(world));
    world.round->OnPointUp({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(world.state(), S::SHOT);
    EXPECT_EQ(world.parts.ballManager->shotCount(), launched) << "no second stream";
    ASSERT_TRUE(world.StepUntilState(S::NEXT_ROUND, 60.0f));
    world.round->OnPointUp({1.0f, 1.0f, 0.0f});
    EXPECT_NE(world.state(), S::SHOT);
}

// The touch surface through the UI: pointer events reach TouchManager, which reports world points.
struct TouchSurface : testing::Test {
    // Input and event system are shared by all tests, so the fixture attaches them to this world
    // and starts with no leftover pointer.
    TouchSurface() : world("open") {
        engine::Input::Attach(world.w.loop);
        engine::ui::UiSystem::Attach(world.w.loop, world.w.tree);
        engine::ui::EventSystem::Main().Reset();
    }
    // This body runs before the world member is destroyed, so the pointer state is dropped while
    // the loop and tree still exist.
    ~TouchSurface() override {
        engine::Input::Reset();
        engine::ui::EventSystem::Main().Reset();
    }
    engine::Vector2 ScreenOf(engine::Vector3 p) const {
        return world.parts.camera->WorldToScreenPoint(p).xy();
    }
    RoundWorld world;
};

TEST_F(TouchSurface, ReleaseBelowTheAreaShootsNothingAndAboveShoots) {
    engine::Input::InjectPointerDown(ScreenOf({0.0f, 1.0f, 0.0f}));
    world.Step();
    EXPECT_TRUE(world.parts.touchManager->isTouching());
    EXPECT_TRUE(AimLineShown(world));
    engine::Input::InjectPointerMove(ScreenOf({0.0f, -5.5f, 0.0f}));
    world.Step();
    EXPECT_FALSE(AimLineShown(world));
    engine::Input::InjectPointerUp(ScreenOf({0.0f, -5.5f, 0.0f}));
    world.Step();
    EXPECT_EQ(world.state(), S::READY);

    // The refused release left the round in READY, so the same world can take a second gesture.
    engine::Input::InjectPointerDown(ScreenOf({1.0f, 1.0f, 0.0f}));
    world.Step();
    engine::Input::InjectPointerUp(ScreenOf({1.0f, 2.0f, 0.0f}));
    world.Step();
    EXPECT_EQ(world.state(), S::SHOT);
    EXPECT_GT(world.parts.ballManager->direction().x, 0.0f);
}

TEST_F(TouchSurface, FingerDownWhenATutorialOpensNoLongerSteersOrShoots) {
    engine::Input::InjectPointerDown(ScreenOf({0.0f, 1.0f, 0.0f}));
    world.Step();
    world.parts.touchManager->DisableTouching();
    engine::Input::InjectPointerMove(ScreenOf({2.0f, 1.0f, 0.0f}));
    world.Step();
    // The move to x = 2 would turn the line right; an unchanged x of 0 shows that it was dropped.
    EXPECT_NEAR(world.parts.ballManager->m_ballDirectionLine->direction().x, 0.0f, 1e-6f);
    engine::Input::InjectPointerUp(ScreenOf({2.0f, 1.0f, 0.0f}));
    world.Step();
    EXPECT_EQ(world.state(), S::READY);
}

TEST(RoundCamera, OrthographicSizeKeepsTheFieldWidth) {
    struct Case {
        int w, h;
        float size;
    };
    // The size is 7.8 up to a height to width ratio of 2.1666667 (19.5:9) and grows with the ratio
    // above it. 1080x2400 has 2.2222, giving 7.8 * 2.2222 / 2.1666667 = 8.0; 1170x2532 has 2.1641
    // and stays at 7.8.
    for (const Case c : {Case{1080, 2400, 8.0f}, Case{1080, 1920, 7.8f},
                         Case{1080, 2520, 7.8f * (2520.0f / 1080.0f) / 2.1666667f}, Case{1170, 2532, 7.8f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        RoundWorld world("open", RoundWorld::Options{3, false});
        engine::Screen::SetSize(c.w, c.h);
        world.parts.camera->node()->GetBehaviour<engine::CameraRate>()->Apply();
        EXPECT_NEAR(world.parts.camera->orthographicSize, c.size, 1e-3f);
        // The whole field width shows on every screen; on the tall ones exactly that width.
        const float width =
            world.parts.camera->VisibleSize({static_cast<float>(c.w), static_cast<float>(c.h)}).x;
        EXPECT_GE(width, SceneGame::kFieldWidth);
        // On these screens the growing size cancels the ratio, leaving 15.6 / 2.1666667 = 7.2
        // units of width.
        if (c.h * 9 >= c.w * 19.5f) {
            EXPECT_NEAR(width, 15.6f / 2.1666667f, 0.02f);
        }
    }
}

TEST(RoundAim, RandomAnglesSwingAndTurn) {
    RoundWorld world("open");
    const float start360 = D::random360;
    world.StepSeconds(1.0f);
    float lowest = 90.0f;
    float highest = -90.0f;
    for (int k = 0; k < 240; ++k) {
        world.Step();
        lowest = std::min(lowest, D::random90);
        highest = std::max(highest, D::random90);
    }
    EXPECT_FLOAT_EQ(highest, GameManager::kRandom90Limit);
    EXPECT_FLOAT_EQ(lowest, -GameManager::kRandom90Limit);
    // 180 degrees per second, kept within one turn.
    EXPECT_GT(D::random360, -360.0f);
    EXPECT_LE(D::random360, 0.0f);
    // A turn takes two seconds, so step counts adding up to whole turns could bring the angle back
    // to its start and fail this check.
    EXPECT_NE(D::random360, start360);
}

}  // namespace
