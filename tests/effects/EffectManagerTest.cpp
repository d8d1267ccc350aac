/*
 * Drives the effect manager in a small test world and checks when effects land, what they report
 * and whether their nodes are reused. Tracked effects keep IsAnyEffect true until their landing
 * callback has run; ball drops and start items do not. RestoreStage removes tracked effects and
 * drops in flight without running their callbacks. The nodes come from a pool and stay under the
 * manager's root when they finish, so the tests look for active nodes there and count nodes to
 * detect waste.
 */
#include "ingame/IngameData.h"
#include "tests/effects/EffectsWorld.h"

#include "effects/EffectAddLaser.h"
#include "effects/EffectBrickExplosion.h"
#include "effects/EffectBuffAddBall.h"
#include "effects/EffectMissile.h"
#include "effects/EffectScore.h"
#include "effects/EffectStartItem.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct TrackedCase {
    std::string name;
    // Starts the effect; the callback counts its landings.
    std::function<void(EffectsWorld&, int& landed)> show;
    const char* sound;  // played on arrival, or null
};

// The five kinds of effect that IsAnyEffect waits for. Each callback holds the caller's counter by
// reference, so the counter has to live as long as the flight.
std::vector<TrackedCase> TrackedCases() {
    return {
        {"gem", [](EffectsWorld& w, int& n) { w.manager->ShowEffectGetGem(2, 3, [&n] { ++n; }); },
         "gemstoneLanding"},
        {"splash energy",
         [](EffectsWorld& w, int& n) { w.manager->ShowEffectGetSplashPoint(8, 9, [&n] { ++n; }); },
         "energyGathering"},
        {"new laser item",
         [](EffectsWorld& w, int& n) {
             w.manager->ShowEffectAddLser(BUFF_TYPE::LASER_X, 1, 1, 7, 9, [&n] { ++n; });
         },
         "laserScatter"},
        {"big bomb", [](EffectsWorld& w, int& n) { w.manager->ShowBigBombEffect(4, 4, [&n] { ++n; }); },
         nullptr},
        {"missile",
         [](EffectsWorld& w, int& n) {
             w.manager->ShowMissileEffect(5, 1, EffectsWorld::Brick(9, 11),
                                          [&n](const std::shared_ptr<BaseBrickData>&) { ++n; });
         },
         nullptr},
    };
}

// Returns the first active direct child of the root with this name, or null. The active check
// matters because finished nodes of the same template wait in the pool. The result has the base
// type, so callers cast it to the effect they expect.
GameEffect* FindActive(EffectsWorld& w, const std::string& templateName) {
    for (int i = 0; i < w.manager->m_transRoot->childCount(); ++i) {
        engine::Node* n = w.manager->m_transRoot->GetChild(i);
        if (n->activeSelf() && n->name() == templateName) {
            return n->GetBehaviour<GameEffect>();
        }
    }
    return nullptr;
}

}  // namespace

TEST(EffectManagerTracked, HoldIsAnyEffectUntilTheirCallbackRanOnce) {
    for (const TrackedCase& c : TrackedCases()) {
        SCOPED_TRACE(c.name);
        EffectsWorld w;
        int landed = 0;
        bool heldWhileFlying = true;
        c.show(w, landed);
        EXPECT_TRUE(w.manager->IsAnyEffect());
        w.world.Step();
        EXPECT_EQ(landed, 0) << "lands after its flight, not at once";
        ASSERT_TRUE(w.StepUntil([&] {
            // Sampled each time the condition is tested. Once false it stays false, so an early
            // drop of the flag is not lost. Landed is allowed to excuse it because the flag may
            // fall in the same step in which the callback runs.
            heldWhileFlying = heldWhileFlying && (landed > 0 || w.manager->IsAnyEffect());
            return !w.manager->IsAnyEffect();
        }));
        EXPECT_TRUE(heldWhileFlying) << "IsAnyEffect fell before the effect landed";
        EXPECT_EQ(landed, 1);
        // Enough extra time to expose a second callback and to let the rest of the effect play out
        // before nodes are counted.
        w.StepSeconds(2.0f);
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(w.ActiveEffectCount(), 0);
        if (c.sound) {
            EXPECT_EQ(w.SoundCount(c.sound), 1);
        }
    }
}

TEST(EffectManagerTracked, UndoCancelsEverythingInFlightWithoutCallbacks) {
    EffectsWorld w;
    int landed = 0;
    for (const TrackedCase& c : TrackedCases()) {
        c.show(w, landed);
    }
    // A second missile: both go, with both their target marks.
    w.manager->ShowMissileEffect(0, 0, EffectsWorld::Brick(3, 12),
                                 [&](const std::shared_ptr<BaseBrickData>&) { ++landed; });
    auto drop = std::make_shared<GameBuffData>();
    drop->type = BUFF_TYPE::ADD_BALL_2;
    drop->posiX = 6;
    drop->posiY = 10;
    w.manager->ShowDropBuffAddBallEffect(drop, [&](EffectBuffAddBall&) { ++landed; });
    // Shorter than any of these flights, so everything is still in the air when the undo comes.
    w.StepSeconds(0.1f);
    ASSERT_EQ(w.manager->missileCount(), 2);
    // The five cases include one missile. The second missile, the two target marks and the drop
    // make 5 + 1 + 2 + 1 = 9.
    EXPECT_EQ(w.ActiveEffectCount(), 9) << "five tracked kinds, two missiles with two marks, one drop";

    w.manager->RestoreStage();
    EXPECT_FALSE(w.manager->IsAnyEffect());
    EXPECT_EQ(w.ActiveEffectCount(), 0) << "missiles, marks, gems, energy, lasers, bomb and drop all gone";
    // Longer than the flights, so a callback or landing sound that survived the undo would show up
    // by now.
    w.StepSeconds(3.0f);
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(w.sounds.empty());
}

TEST(EffectManagerTracked, MissileFliesToItsTargetAndHandsItOver) {
    EffectsWorld w;
    auto target = EffectsWorld::Brick(8, 10);
    std::shared_ptr<BaseBrickData> hit;
    engine::Vector3 landedAt;
    w.manager->ShowMissileEffect(2, 1, target, [&](const std::shared_ptr<BaseBrickData>& brick) {
        hit = brick;
        // Read inside the callback, while the missile is still in the manager's list; afterwards
        // it is removed and its node goes back to the pool.
        landedAt = w.manager->missiles().front()->node()->localPosition();
    });
    EffectMissile* missile = w.manager->missiles().front().Get();
    ASSERT_TRUE(missile && missile->mark());
    EXPECT_EQ(missile->mark()->node()->localPosition(), GameEffectManager::GetCenterBrickPosi(*target));

    // A curved flight: the nose turns on the way.
    const float firstHeading = missile->heading();
    bool turned = false;
    // From cell (2, 1) to (8, 10) is 6 x 0.65 = 3.9 across and 9 x 0.65 = 5.85 up, about 7.03
    // units in a straight line. At 4 units per second that takes about 1.76 seconds, far more than
    // ten frames.
    w.world.Step(10);
    ASSERT_FALSE(hit) << "some seven field units at 4 per second take well over a second";
    ASSERT_TRUE(w.StepUntil([&] {
        // Headings count only before the hit, so a change made on or after landing cannot pass for
        // a turn in flight.
        turned = turned || (!hit && std::abs(missile->heading() - firstHeading) > 5.0f);
        return hit != nullptr;
    }));
    EXPECT_TRUE(turned);
    EXPECT_EQ(hit, target);
    EXPECT_NEAR(landedAt.x, 8 * 0.65f, 1e-4f);
    EXPECT_NEAR(landedAt.y, 10 * 0.65f, 1e-4f);
    EXPECT_FALSE(w.manager->IsAnyEffect());
    EXPECT_EQ(w.ActiveEffectCount(), 0) << "the target mark goes with the missile";
}

TEST(EffectManagerTracked, CallbacksMayChainAndUndo) {
    EffectsWorld w;
    // A laser's landing launches the next one: the pooled node of the first is reused mid-callback.
    int lasers = 0;
    // A std::function, because the callback has to name itself to launch the next laser. It is
    // captured by reference and has to outlive the last landing. The landings count 1 and 2 launch
    // another laser and 3 does not, so three run in total.
    std::function<void()> next = [&] {
        if (++lasers < 3) {
            w.manager->ShowEffectAddLser(BUFF_TYPE::LASER_UPDOWN, 0, 0, lasers, 5, next);
        }
    };
    w.manager->ShowEffectAddLser(BUFF_TYPE::LASER_UPDOWN, 0, 0, 4, 5, next);
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->IsAnyEffect(); }));
    EXPECT_EQ(lasers, 3);
    // One node is enough only if it is released before its callback runs; otherwise the laser
    // launched there would need a second one.
    EXPECT_EQ(w.EffectNodeCount(), 1) << "one laser node served all three";

    // A missile whose landing undoes the shot: the other missile is stopped, its target not hit.
    int hits = 0;
    // This flight covers one cell while the second crosses the field, so the undo runs with the
    // other missile still on its way. It also clears the missiles while a landing is being
    // handled.
    w.manager->ShowMissileEffect(5, 5, EffectsWorld::Brick(5, 6), [&](const std::shared_ptr<BaseBrickData>&) {
        ++hits;
        w.manager->RestoreStage();
    });
    w.manager->ShowMissileEffect(0, 0, EffectsWorld::Brick(10, 12),
                                 [&](const std::shared_ptr<BaseBrickData>&) { ++hits; });
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->IsAnyEffect(); }));
    w.StepSeconds(2.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(w.ActiveEffectCount(), 0);
}

TEST(EffectManagerPool, ExplosionNodesAreReused) {
    EffectsWorld w;
    auto burst = [&] {
        // Two seconds of a busy turn: three bricks of every colour and shape a frame, with scores.
        for (int frame = 0; frame < 120; ++frame) {
            for (int k = 0; k < 3; ++k) {
                // Runs from 0 to 359. Since 9 colours and 5 shapes share no factor, every pairing
                // appears within 45 bricks.
                const int i = frame * 3 + k;
                auto brick = EffectsWorld::Brick(i % 11, i % 13, static_cast<BRICK_COLOR_TYPE>(i % 9),
                                                 static_cast<BRICK_SHAPE>(i % 5));
                w.manager->ShowBlockExplosion(brick);
                w.manager->ShowScoreEffect(brick, 10 * (i + 1));
            }
            w.world.Step();
        }
        // Outlasts the one-second effects, so the nodes are back in the pool before the next
        // burst.
        w.StepSeconds(1.2f);
    };
    burst();
    // The first burst sets the peak demand. Later bursts are the same size, so any growth would
    // mean that nodes are not coming back.
    const int made = w.EffectNodeCount();
    EXPECT_EQ(w.ActiveEffectCount(), 0);
    EXPECT_GT(made, 0);
    burst();
    burst();
    EXPECT_EQ(w.EffectNodeCount(), made) << "the same nodes serve every later turn";
    // Equal counts also show that no effect node was made outside the pool.
    EXPECT_EQ(w.manager->pool().createdCount(), made);
}

TEST(EffectManagerExplosion, TemplateFollowsShapeColourAndShardsFollowShape) {
    struct Case {
        std::shared_ptr<BaseBrickData> brick;
        const char* templateName;
        EffectBrickExplosion::SHARD_KIND shards;
    };
    auto transparent = std::make_shared<GameTransparentBrickData>();
    transparent->type = BRICK_SHAPE::transparency;
    auto unbreakable = std::make_shared<GameUnbreakBrickData>();
    unbreakable->type = BRICK_SHAPE::unbreakable;
    using K = EffectBrickExplosion::SHARD_KIND;
    // The template name is not the brick's colour: blue and green share Green, lightgreen and mint
    // share Blue, orange takes Violet, and pink and purple share Red. Shards depend on the shape
    // alone: triangle, diamond and regular_triangle throw triangles, and the unbreakable brick
    // throws none.
    const std::vector<Case> cases = {
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::blue), "EffectBrickExplosionGreen", K::RECT},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::green, BRICK_SHAPE::circle), "EffectBrickExplosionGreen",
         K::RECT},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::lightgreen, BRICK_SHAPE::triangle),
         "EffectBrickExplosionBlue", K::TRIANGLE},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::mint, BRICK_SHAPE::diamond), "EffectBrickExplosionBlue",
         K::TRIANGLE},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::orange, BRICK_SHAPE::regular_triangle),
         "EffectBrickExplosionViolet", K::TRIANGLE},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::pink), "EffectBrickExplosionRed", K::RECT},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::purple), "EffectBrickExplosionRed", K::RECT},
        {EffectsWorld::Brick(1, 1, BRICK_COLOR_TYPE::yellow), "EffectBrickExplosionYellow", K::RECT},
        {transparent, "EffectBrickExplosionYellow", K::RECT},  // its shape colour is red
        {unbreakable, "EffectBrickExplosionGreen", K::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // A new world for each case, so FindActive cannot pick up an effect left by the case
        // before.
        EffectsWorld w;
        w.manager->ShowBlockExplosion(c.brick);
        auto* effect = dynamic_cast<EffectBrickExplosion*>(FindActive(w, c.templateName));
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->shownShards(), c.shards);
        w.StepSeconds(1.05f);
        EXPECT_FALSE(effect->isPlaying()) << "gone after a second";
    }
}

TEST(EffectManagerScore, ShowsExactlyItsNumberForOneSecond) {
    EffectsWorld w;
    w.manager->ShowScoreEffect(EffectsWorld::Brick(3, 4), 250);
    auto* score = dynamic_cast<EffectScore*>(FindActive(w, "EffectScore"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->text(), "250");
    EXPECT_EQ(score->node()->localPosition().z, GameEffectManager::kScoreDepth);
    // The two waits add up to 1.05 seconds, so the checks sit just before and just after the
    // one-second end.
    w.StepSeconds(0.9f);
    EXPECT_TRUE(score->isPlaying());
    w.StepSeconds(0.15f);
    EXPECT_FALSE(score->isPlaying());
    EXPECT_FALSE(score->node()->activeSelf());
}

TEST(EffectManagerAddBall, DropsLandThenSlideToTheBallsOncePerItem) {
    EffectsWorld w;
    auto item = std::make_shared<GameBuffData>();
    item->type = BUFF_TYPE::ADD_BALL_3;
    item->posiX = 3;
    item->posiY = 6;
    EffectBuffAddBall* landed = nullptr;
    int landings = 0;
    w.manager->ShowDropBuffAddBallEffect(item, [&](EffectBuffAddBall& drop) {
        landed = &drop;
        ++landings;
    });
    EXPECT_FALSE(w.manager->IsAnyEffect()) << "drops never hold the turn change";
    std::vector<BUFF_TYPE> arrived;
    auto onArrive = [&](BUFF_TYPE type) { arrived.push_back(type); };
    // A drop can be sent to the balls only after it has landed. Until then the call returns false
    // and its callback does not run.
    EXPECT_FALSE(w.manager->ShowSumBuffAddBallEffect({0, 0, 0}, *w.manager->addBallDrops().front(), onArrive))
        << "still falling";

    ASSERT_TRUE(w.StepUntil([&] { return landed != nullptr; }));
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(landed->node()->localPosition().y, 0.0f, 1e-5f);
    // The drop falls straight down: column 3 keeps x at 3 x 0.65 = 1.95 while y reaches 0.
    EXPECT_NEAR(landed->node()->localPosition().x, 3 * 0.65f, 1e-5f);

    const engine::Vector3 balls{-2.0f, 0.0f, 0.0f};
    float endX = 0.0f;
    w.manager->ShowSumBuffAddBall(balls, [&](BUFF_TYPE type) {
        onArrive(type);
        // Read in the callback, while the node is still at the end of its slide and not yet back
        // in the pool.
        endX = landed->node()->position().x;
    });
    // The ball manager also sends it on its own: it must not count twice.
    EXPECT_FALSE(w.manager->ShowSumBuffAddBallEffect(balls, *landed, onArrive));
    ASSERT_TRUE(w.StepUntil([&] { return w.manager->addBallDropCount() == 0; }));
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], BUFF_TYPE::ADD_BALL_3);
    EXPECT_NEAR(endX, balls.x, 1e-4f);
}

TEST(EffectManagerStartItem, IconLandsOnItsTargetThenFades) {
    EffectsWorld w;
    int done = 0;
    const engine::Vector3 from{0.0f, -4.0f, 0.0f};
    const engine::Vector3 to{2.6f, 3.9f, 0.0f};
    w.manager->ShowStartItemEffect(START_ITEM_TYPE::ROCKET, from, to, [&] { ++done; });
    auto* icon = dynamic_cast<EffectStartItem*>(FindActive(w, "EffectStartItem"));
    ASSERT_TRUE(icon);
    // ROCKET shows the icon at index 1. After landing the value is -1, meaning that no icon is
    // shown.
    EXPECT_EQ(icon->shownIcon(), 1);
    EXPECT_FALSE(w.manager->IsAnyEffect()) << "start items are not tracked";
    ASSERT_TRUE(w.StepUntil([&] { return done > 0; }));
    EXPECT_NEAR(icon->node()->position().x, to.x, 1e-4f);
    EXPECT_NEAR(icon->node()->position().y, to.y, 1e-4f);
    EXPECT_EQ(icon->shownIcon(), -1);
    EXPECT_EQ(w.SoundCount("gemstoneLanding"), 1);
    // The callback marks the landing and not the end: the icon is hidden, but the effect plays on
    // for about a second before its node is released.
    EXPECT_TRUE(icon->isPlaying());
    w.StepSeconds(1.1f);
    EXPECT_FALSE(icon->isPlaying());
    EXPECT_EQ(done, 1);
}

TEST(EffectManagerTargets, GemsFlyToTheCounterTheHudGives) {
    EffectsWorld w;
    // Moving the map root makes local and world positions differ, so the test fails if the
    // counter's world position is used as a local one.
    w.manager->m_transRootMap->SetLocalPosition({-3.25f, -4.0f, 0.0f});
    const engine::Vector3 counter{2.5f, 7.0f, 0.0f};
    w.manager->SetTargetCoin([counter] { return counter; });
    engine::Vector3 at;
    // The world is new and holds one effect, so its node is the first child of the root.
    w.manager->ShowEffectGetGem(1, 1, [&] { at = w.manager->m_transRoot->GetChild(0)->position(); });
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->IsAnyEffect(); }));
    EXPECT_NEAR(at.x, counter.x, 1e-4f);
    EXPECT_NEAR(at.y, counter.y, 1e-4f);
    // The depth comes from the manager's constant and not from the z of the counter.
    EXPECT_NEAR(w.manager->m_transRoot->GetChild(0)->localPosition().z, GameEffectManager::kFlyingDepth,
                1e-4f);
}

// The root is scaled by 11 / mapX: 1 for 11 columns, 1.375 for 8 and about 0.733 for 15, so a
// wider field gets smaller effects.
TEST(EffectManagerMapSize, RootScalesWithTheFieldWidth) {
    EffectsWorld w;
    for (int mapX : {11, 8, 15}) {
        Data::Ingame::mapX = mapX;
        w.manager->SetMapSize();
        EXPECT_FLOAT_EQ(w.manager->m_transRootMap->localScale().x, 11.0f / static_cast<float>(mapX));
    }
    engine::LogCapture log;
    // A width of 0 would divide by zero. The scale becomes 1 instead, and a message is logged.
    Data::Ingame::mapX = 0;
    w.manager->SetMapSize();
    EXPECT_FLOAT_EQ(w.manager->m_transRootMap->localScale().x, 1.0f);
    EXPECT_TRUE(log.Contains("no width"));
}
