// Hit flash, splash look, squash, fade-in and their reset when a view is switched off.
#include "tests/field/views/BrickViewWorld.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "field/views/BrickNumber.h"
#include "field/views/GameBombBrick.h"
#include "field/views/GameSquareBrick.h"
#include "field/views/GameUnbreakeBrick.h"
#include "field/views/SplashLightningEffect.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brick_views_test {
namespace {

using S = BRICK_SHAPE;

// Waits are counted in these steps: 0.1 s is 6 frames and 0.5 s is 30.
constexpr float kFrame = 1.0f / 60.0f;

// Keeps a reference, so it must not outlive the world it steps.
struct Frames {
    BrickViewWorld& world;
    void operator()(int n) { world.w.Step(n, kFrame); }
};

// Frames until `done`, at most `limit`; the count run.
template <class Done>
int RunUntil(BrickViewWorld& world, Done done, int limit = 240) {
    // `done` is asked before each step, so a condition that already holds gives 0. Callers also
    // use it to sample values, which therefore include the state before the first step. At the
    // limit the loop ends without asking again and returns `limit`.
    int n = 0;
    while (n < limit && !done()) {
        world.w.Step(1, kFrame);
        ++n;
    }
    return n;
}

TEST(BrickViewHitFlash, RapidHitsShowOneFlashAndEveryNumber) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 10);
    auto* view = world.PlaceAs<GameSquareBrick>(brick);
    engine::Node* flash = view->m_spriteCollisionEffectFront->node();
    engine::Node* number = view->m_textHP->node();
    Frames frames{world};

    int flashes = 0;
    bool was = false;
    // Counts changes from off to on, so a flash that stays on through a second hit counts once. It
    // has to run after every hit and every frame, or a short gap between two flashes would be
    // missed.
    auto watch = [&] {
        const bool now = flash->activeSelf();
        flashes += now && !was ? 1 : 0;
        was = now;
    };
    // A hit as the field applies it: the effect, then the number.
    auto hit = [&] {
        // The view is bound to this record, so SetHp picks up the lowered value: 10 becomes 9,
        // then 8.
        --brick->hp;
        view->CollisionEffect(false);
        view->SetHp();
        watch();
    };
    hit();
    EXPECT_FLOAT_EQ(view->m_spriteCollisionEffectFront->color.a, GameBrickView::kFlashAlpha);
    float peak = 1.0f;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        watch();
        peak = std::max(peak, number->localScale().x);
    }
    hit();  // 4 frames (0.067 s) later: within the first flash
    EXPECT_EQ(view->m_textHP->text(), "8");
    const int rest = RunUntil(world, [&] {
        watch();
        peak = std::max(peak, number->localScale().x);
        return !view->isFlashing();
    });
    // Counted from the second hit. With the 4 frames before it the whole flash stays under 14
    // frames, so the second hit did not draw it out for long.
    EXPECT_LT(rest, 10);
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_GT(peak, 1.3f) << "the number pulses";
    // The number may still be on its way back when the flash ends; 6 more frames bring it to rest.
    frames(6);
    EXPECT_FLOAT_EQ(number->localScale().x, 1.0f);

    hit();  // after the flash ended: a new one
    EXPECT_EQ(flashes, 2);
    // The hit that fell into a running flash counts as well: three hits, two flashes.
    EXPECT_EQ(view->feedback().hitEffects, 3);
}

TEST(BrickViewHitFlash, SplashLookRestartsOnEveryHit) {
    BrickViewWorld world;
    auto* view = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 10));
    ASSERT_NE(view->m_splashLightningEffect, nullptr) << "the effect templates give the outline crackle";
    EXPECT_EQ(view->m_splashLightningEffect->shownItems(), 4);
    Frames frames{world};
    view->CollisionEffect(true);
    EXPECT_TRUE(view->isSplashShown());
    EXPECT_TRUE(view->m_objEffectSplash->activeSelf());
    frames(4);
    view->CollisionEffect(true);  // restarts the 0.1 s
    frames(4);
    // It is now 8 frames (0.133 s) since the first hit but only 4 (0.067 s) since the second, so
    // the look is on only because it was restarted. Four frames later the second 0.1 s is over
    // too.
    EXPECT_TRUE(view->isSplashShown());
    frames(4);
    EXPECT_FALSE(view->isSplashShown());

    // Without the splash flag there is no splash look.
    view->CollisionEffect(false);
    EXPECT_FALSE(view->isSplashShown());
}

TEST(BrickViewHitFlash, BombDarkensOnceAndHasNoSplashLook) {
    BrickViewWorld world;
    auto* view =
        world.PlaceAs<GameBombBrick>(BrickViewWorld::Record(S::bomb, 5, 0, 0, BRICK_EVENT_TYPE::NONE, 2, 2));
    view->AppearNewBlock();
    // The fade-in lasts about 0.5 s; waiting 0.6 s keeps it out of the colours measured below.
    world.Seconds(0.6f);
    view->CollisionEffect(true);
    EXPECT_FALSE(view->isSplashShown());
    // The lowest red value over the whole flash is kept, so the test does not depend on the frame
    // in which the bomb is darkest.
    float darkest = 1.0f;
    RunUntil(world, [&] {
        darkest = std::min(darkest, view->m_spriteRenderBlock->color.r);
        return !view->isFlashing();
    });
    EXPECT_LT(darkest, 0.45f);
    EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->color.r, 1.0f);
    EXPECT_FALSE(view->m_spriteCollisionEffectFront->node()->activeSelf());
}

TEST(BrickViewHitFlash, UnbreakableShowsNothing) {
    BrickViewWorld world;
    auto* view = world.PlaceAs<GameUnbreakeBrick>(BrickViewWorld::Record(S::unbreakable, 1));
    // Passing true asks for the flash and the splash look at once; neither may start.
    view->CollisionEffect(true);
    EXPECT_FALSE(view->isFlashing());
    EXPECT_FALSE(view->isSplashShown());
}

TEST(BrickViewSquash, FollowsTheCurveAndReturnsToRest) {
    BrickViewWorld world;
    auto* view = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 10));
    engine::Node* root = view->m_transRoot;
    Frames frames{world};
    view->SetNextRound();
    // Five frames are 0.083 s, one short of the end of the wait, so the scale must not have moved
    // yet.
    frames(5);  // inside the 0.1 s wait
    EXPECT_FLOAT_EQ(root->localScale().y, 1.0f);
    // Both extremes are kept because the curve first dips below the rest height and also swings
    // above it.
    float lowest = 1.0f;
    float highest = 1.0f;
    const int run = RunUntil(world, [&] {
        lowest = std::min(lowest, root->localScale().y);
        highest = std::max(highest, root->localScale().y);
        return !view->isSquashing();
    });
    EXPECT_GT(run, 25);  // about 0.5 s more
    EXPECT_LT(lowest, 0.9f);
    EXPECT_GT(highest, 1.0f);
    EXPECT_FLOAT_EQ(root->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);
}

TEST(BrickViewAppear, FadesInOverHalfASecond) {
    BrickViewWorld world;
    // The event gives the brick a third part to fade, next to its picture and its number.
    auto* view =
        world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 10, 0, 0, BRICK_EVENT_TYPE::bomb));
    view->AppearNewBlock();
    // Read before any frame has run: the call itself must set the low alpha, or the brick would
    // show at full strength for a moment.
    EXPECT_LT(view->m_spriteRenderBlock->color.a, 0.1f);
    EXPECT_LT(view->m_textHP->alpha(), 0.1f);
    EXPECT_LT(view->m_spriteEvent->color.a, 0.1f);
    float last = view->lookAlpha();
    const int run = RunUntil(world, [&] {
        // Equal values are allowed, and the first pass compares the starting alpha with itself.
        EXPECT_GE(view->lookAlpha(), last);
        last = view->lookAlpha();
        return !view->isAppearing();
    });
    // 30 frames make 0.5 s; the tolerance is 3 frames either way.
    EXPECT_NEAR(run * kFrame, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->color.a, 1.0f);
    EXPECT_FLOAT_EQ(view->m_textHP->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(view->m_spriteEvent->color.a, 1.0f);
}

// Switched off (removed from the field) in the middle of everything, a view comes back at rest.
TEST(BrickViewReset, SwitchingOffStopsEveryLook) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 10, 0, 0, BRICK_EVENT_TYPE::lightning);
    auto* view = world.PlaceAs<GameSquareBrick>(brick);
    ASSERT_NE(view->lightningEffect(), nullptr);
    Frames frames{world};
    view->SetNextRound();
    view->AppearNewBlock();
    // 9 frames are 0.15 s: past the squash's wait of 0.1 s but well before the end of squash and
    // fade-in, so the hit below finds both still running.
    frames(9);
    view->CollisionEffect(true);
    frames(1);
    // If nothing were running here, the checks after the switch would pass without proving
    // anything.
    ASSERT_TRUE(view->isFlashing());
    ASSERT_TRUE(view->isSquashing());

    view->node()->SetActive(false);
    frames(1);
    EXPECT_EQ(view->lightningEffect(), nullptr) << "the lightning goes with the brick";
    view->node()->SetActive(true);
    EXPECT_FALSE(view->isFlashing());
    EXPECT_FALSE(view->isSquashing());
    EXPECT_FALSE(view->isSplashShown());
    EXPECT_FALSE(view->m_spriteCollisionEffectFront->node()->activeSelf());
    EXPECT_FLOAT_EQ(view->m_transRoot->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(view->m_textHP->node()->localScale().x, 1.0f);
    // The fade-in had run about 10 of its 30 frames, so alpha must jump to full instead of staying
    // where it stopped.
    EXPECT_FLOAT_EQ(view->lookAlpha(), 1.0f);

    // Bound again, as the field does on placing it, it takes its lightning back.
    view->SetData(brick, nullptr);
    EXPECT_NE(view->lightningEffect(), nullptr);
}

}  // namespace
}  // namespace brick_views_test
