#include "ingame/IngameData.h"
#include "tests/balls/BallWorld.h"

#include "balls/BallDirectionLine.h"
#include "balls/GuideLineDontMove.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using balls_test::BallWorld;
using balls_test::kFloorY;
using engine::Vector2;
using engine::Vector3;

constexpr float kRadius = 0.13f;  // a medium ball on an 11-column field

struct AimWorld : BallWorld {
    explicit AimWorld(BallWorld::Options o = {}) : BallWorld(o) {
        manager->SetReady();
        manager->SetActiveDirectionLine(true, true);
        line = manager->m_ballDirectionLine;
        guide = line->m_guideLine;
    }
    void Aim(Vector2 direction, bool isGuide = false) {
        line->SetDirectionPosition(direction, isGuide);
        Steps(1);
    }
    Vector2 Point(int i) const { return line->points()[static_cast<std::size_t>(i)].pos.xy(); }

    BallDirectionLine* line = nullptr;
    GuideLineDontMove* guide = nullptr;
};

void ExpectNear(Vector2 a, Vector2 b, float tol = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    EXPECT_NEAR(a.y, b.y, tol) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// Straight up in normal play: through the bricks to the top wall, then 2 units back down drawn
// in half dots after a bounce marker.
TEST(AimLine, StraightUpBouncesOnceOffTheTopWall) {
    AimWorld f;
    f.Brick({0.0f, kFloorY + 3.0f});  // ignored in normal play
    f.Aim({0.0f, 1.0f});
    ASSERT_EQ(f.line->pointCount(), 3);
    const float top = kFloorY + 9.0f - kRadius;
    ExpectNear(f.Point(0), {0.0f, kFloorY + 0.3f});
    ExpectNear(f.Point(1), {0.0f, top});
    ExpectNear(f.Point(2), {0.0f, top - 2.0f});
    EXPECT_FALSE(f.line->points()[3].isEnable);
    EXPECT_EQ(f.guide->bounceMarkerCount(), 1);
    ExpectNear(f.guide->bounceMarkers()[0]->position().xy(), {0.0f, top});
    EXPECT_EQ(f.guide->halfDotCount(), 3);  // 0.5, 1.0, 1.5
    EXPECT_EQ(f.guide->fullDotCount(), static_cast<int>(std::ceil((top - kFloorY - 0.3f) / 0.5f)) - 1);
    EXPECT_TRUE(f.guide->isArrowShown());
    EXPECT_FLOAT_EQ(f.guide->arrow()->localEulerAngles().z, 0.0f) << "the arrow points along the path";
    EXPECT_FLOAT_EQ(f.guide->fullDots()[0]->position().z, GuideLineDontMove::kDotDepth);
}

TEST(AimLine, PathMeetingTheFloorFirstEndsThere) {
    AimWorld f;
    f.line->SetOrigin({1.0f, kFloorY + 1.0f, 0.0f});
    f.Aim({0.0f, -1.0f});
    ASSERT_EQ(f.line->pointCount(), 2);
    ExpectNear(f.Point(1), {1.0f, kFloorY - balls_test::kFloorGap + kRadius});
    EXPECT_EQ(f.guide->bounceMarkerCount(), 0);
    EXPECT_EQ(f.guide->halfDotCount(), 0);
}

// Golden aim sees bricks and bounces three times; the last sweep looks only 1 unit ahead and,
// meeting nothing, draws 2.
TEST(AimLine, GoldenAimBouncesThreeTimes) {
    AimWorld f;
    Data::Ingame::enableGoldenAim = true;
    f.line->ChangeDistance();
    // Up to the top wall, down to the right wall, down onto this brick, then 1 unit of look-ahead.
    f.Brick({3.0f, kFloorY + 4.86f});
    f.Aim({0.3f, 1.0f});
    ASSERT_EQ(f.line->pointCount(), 5);
    EXPECT_EQ(f.guide->bounceMarkerCount(), 3);
    const float last = (f.Point(4) - f.Point(3)).Length();
    EXPECT_NEAR(last, 2.0f, 1e-3f);

    // The same aim in normal play passes the brick.
    Data::Ingame::enableGoldenAim = false;
    f.line->ChangeDistance();
    f.Steps(1);
    EXPECT_EQ(f.line->pointCount(), 3);
    EXPECT_EQ(f.guide->bounceMarkerCount(), 1);
}

TEST(AimLine, GuideModeIsOneSegmentOfEightUnits) {
    AimWorld f;
    f.Aim({0.0f, 1.0f}, true);
    ASSERT_EQ(f.line->pointCount(), 2);
    ExpectNear(f.Point(1), {0.0f, kFloorY + 8.0f});
    f.line->SetOrigin({0.0f, kFloorY + 8.0f, 0.0f});
    f.Aim({-1.0f, 0.0f}, true);
    ASSERT_EQ(f.line->pointCount(), 2) << "what it meets ends it, without a bounce";
    ExpectNear(f.Point(1), {-3.575f + kRadius, kFloorY + 8.0f});
}

// A reflection needs reach left beyond a 0.1 margin: 0.15 draws a bounce, 0.02 does not.
TEST(AimLine, ShortRemainderIsNotDrawn) {
    for (float left : {0.15f, 0.02f}) {
        SCOPED_TRACE(testing::Message() << "left " << left);
        BallWorld::Options o;
        o.ceiling = 0.3f + 14.0f - left + kRadius;  // the contact centre lies 14 - left away
        AimWorld f(o);
        f.line->SetOrigin({0.0f, kFloorY + 0.3f, 0.0f});
        f.Aim({0.0f, 1.0f});
        EXPECT_EQ(f.line->pointCount(), left > 0.1f ? 3 : 2);
    }
}

// The path is recomputed only when the aim changes, and once the pools are warm a new aim makes
// no sprite.
TEST(AimLine, RedrawsOnlyOnChangeAndReusesItsDots) {
    AimWorld f;
    f.Aim({0.3f, 1.0f});
    f.Aim({-0.3f, 1.0f});
    f.Aim({0.0f, 1.0f});
    const int created = f.guide->createdCount();
    for (int k = 0; k < 20; ++k) {
        f.Aim({k % 2 ? 0.3f : -0.3f, 1.0f});
    }
    EXPECT_EQ(f.guide->createdCount(), created);
    f.line->SetDirectionPosition({0.3f, 1.0f}, false);
    EXPECT_FALSE(f.line->isChange()) << "the same finger position costs nothing";

    f.manager->SetActiveDirectionLine(false, false);
    EXPECT_FALSE(f.line->node()->activeSelf());
    f.manager->SetActiveDirectionLine(true, true);
    EXPECT_EQ(f.line->direction(), (Vector2{0.0f, 1.0f})) << "shown again pointing straight up";
    EXPECT_TRUE(f.manager->m_objGripParticle->activeSelf());
}

TEST(AimLine, RadiusFollowsTheMapScale) {
    AimWorld f;
    Data::Ingame::mapX = 9;
    f.line->SetRadius(13.0f);
    EXPECT_NEAR(f.line->radius(), 0.13f * 11.0f / 9.0f, 1e-6f);
}

}  // namespace
