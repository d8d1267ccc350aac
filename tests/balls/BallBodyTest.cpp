#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/balls/BallWorld.h"

#include "balls/BallArt.h"
#include "balls/BallSkin.h"
#include "engine/core/Node.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using balls_test::BallWorld;
using balls_test::kFloorY;
using engine::Vector2;

constexpr float kSpeed = 16.0f;

void ExpectDirection(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    const Vector2 e = expected.Normalized();
    EXPECT_NEAR(actual.x, e.x, tolerance) << "direction (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, e.y, tolerance) << "direction (" << actual.x << ", " << actual.y << ")";
}

TEST(BallDirection, FlatAndSteepPathsAreStraightened) {
    struct Case {
        Vector2 in;
        Vector2 at;
        Vector2 out;
    };
    const Case cases[] = {
        {{1, 0}, {0, 2}, {1, -1.0f / 30.0f}},  // flat above the middle: down
        {{1, 0}, {0, -2}, {1, 1.0f / 30.0f}},  // flat below the middle: up
        {{-1, 0}, {0, 2}, {-1, -1.0f / 30.0f}},
        {{0.01f, 1}, {0, 0}, {1.0f / 30.0f, 1}},     // steeper than 80:1: tilted to 30:1
        {{-0.01f, 1}, {0, 0}, {-0.01f, 1}},          // signed ratio -100: left alone
        {{0, 1}, {1, 0}, {-1.0f / 30.0f, 1}},        // straight up right of the middle: to the left
        {{0, -1}, {-1, 0}, {1.0f / 30.0f, -1}},      // straight down left of it: to the right
        {{100, -1}, {0, 0}, {100, 100.0f / 30.0f}},  // nearly flat downward: turned upward
        {{3, 4}, {0, 0}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ")");
        ExpectDirection(GameBallItem::GetBallDirection(c.in, c.at), c.out);
    }
    EXPECT_EQ(GameBallItem::GetBallDirection({0, 0}, {0, 0}), Vector2{});
}

// A ball sent flat against a side wall comes back flat from the engine and leaves with a slope of
// 1/30 toward the middle of the field (down above it, up below it), at its own speed.
TEST(BallDirection, FlatReflectionGetsSlopeTowardTheMiddle) {
    for (float y : {2.0f, -2.0f}) {
        SCOPED_TRACE(testing::Message() << "world y " << y);
        BallWorld f;
        GameBallItem* ball = f.LooseBall({0.0f, y});
        ball->ShotBall({1.0f, 0.0f}, kSpeed);
        ASSERT_TRUE(f.StepUntil([&] { return ball->velocity().x < 0.0f; }, 200));
        const Vector2 v = ball->velocity();
        EXPECT_NEAR(v.Length(), kSpeed, 1e-3f);
        ExpectDirection(v / kSpeed, {-1.0f, y > 0.0f ? -1.0f / 30.0f : 1.0f / 30.0f});
    }
}

// Two bricks side by side (one row) or on top of each other (one column), hit on their seam: the
// ball leaves with only one component of its path reversed, as off one long wall.
TEST(BallSeam, SeamOfTwoBricksGivesOneCleanReflection) {
    struct Case {
        const char* name;
        Vector2 second;  // anchor of the second brick relative to the first
        Vector2 direction;
        Vector2 expected;
    };
    const Case cases[] = {
        {"row", {balls_test::kCellPitch, 0.0f}, {0.6f, 0.8f}, {0.6f, -0.8f}},
        {"column", {0.0f, balls_test::kCellPitch}, {0.8f, 0.6f}, {-0.8f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallWorld f;
        const Vector2 first{0.0f, 0.0f};
        f.Brick(first);
        f.Brick(first + c.second);
        // The seam point: the middle of the gap between the two boxes, on the faces the ball meets.
        const Vector2 seam = c.second.x > 0.0f ? Vector2{first.x + 0.325f, first.y}
                                               : Vector2{first.x - 0.32f, first.y + 0.32f + 0.325f};
        const float r = 0.13f;
        // Start so that the ball's edge reaches the seam point.
        const Vector2 contactCentre = c.second.x > 0.0f ? seam - Vector2{0.0f, r} : seam - Vector2{r, 0.0f};
        GameBallItem* ball = f.LooseBall(contactCentre - c.direction * 1.5f);
        ball->ShotBall(c.direction, kSpeed);
        ASSERT_TRUE(f.StepUntil([&] { return !f.hits.empty(); }, 100));
        f.Steps(1);
        ASSERT_EQ(f.hits.size(), 2u) << "both bricks are touched";
        EXPECT_EQ(f.hits[0].step, f.hits[1].step) << "in the same step";
        EXPECT_NE(f.hits[0].brick, f.hits[1].brick);
        ExpectDirection(ball->velocity() / kSpeed, c.expected, 1e-3f);
        EXPECT_NEAR(ball->velocity().Length(), kSpeed, 1e-3f);
    }
}

TEST(BallFloor, FloorContactReportsItsPointAndStopsTheBall) {
    BallWorld f;
    GameBallItem* ball = f.LooseBall({1.25f, kFloorY + 2.0f});
    ball->ShotBall({0.0f, -1.0f}, kSpeed);
    ASSERT_TRUE(f.StepUntil([&] { return !f.looseLandings.empty(); }, 200));
    EXPECT_NEAR(f.looseLandings[0], 1.25f, 1e-4f);
    EXPECT_FALSE(ball->isFlying());
    EXPECT_FALSE(ball->rigidbody()->IsInSimulation());
    const Vector2 at = ball->node()->position().xy();
    f.Steps(10);
    EXPECT_EQ(ball->node()->position().xy(), at) << "a landed ball stays put";
    EXPECT_EQ(f.looseLandings.size(), 1u);
}

TEST(BallFloor, SawTeethCatchTheBall) {
    BallWorld f;
    f.Box("Saw", {0.0f, 0.0f}, {1.0f, 0.2f}, "block", "sawtooth");
    GameBallItem* ball = f.LooseBall({0.0f, -2.0f});
    ball->ShotBall({0.0f, 1.0f}, kSpeed);
    ASSERT_TRUE(f.StepUntil([&] { return f.looseSawed > 0; }, 200));
    EXPECT_FALSE(ball->isFlying());
    EXPECT_TRUE(f.looseLandings.empty());
}

// The look follows the selected ball, and splash mode (or the splash layer) overrides it.
TEST(BallLook, SkinRadiusAndSplashLook) {
    BallWorld f;
    auto ball = std::make_shared<BallData>();
    ball->index = 3;
    ball->radius = 14.0f;
    ball->saveData = std::make_shared<SaveBall>();
    ball->saveData->isSelect = true;
    Data::Ball::ballDatas.push_back(ball);

    GameBallItem* item = f.LooseBall({0.0f, 0.0f});
    item->SetBallSptite();
    EXPECT_EQ(item->spritePath(), "balls/ball_03");
    EXPECT_FLOAT_EQ(item->circleCollider()->radius(), 0.14f);
    EXPECT_FLOAT_EQ(item->m_spriteRendererBall->size.x, 0.28f);

    item->SetSplashLayer(true);
    item->SetBallSptite();
    EXPECT_EQ(item->spritePath(), BallArt::kBallSplash);
    EXPECT_EQ(item->node()->layer(), engine::PhysicsLayers::NameToLayer("ballSplash"));

    item->SetSplashLayer(false);
    Data::Ingame::enableSplash = true;
    item->SetBallSptite();
    EXPECT_EQ(item->spritePath(), BallArt::kBallSplash) << "splash mode draws every ball as a splash ball";
}

}  // namespace
