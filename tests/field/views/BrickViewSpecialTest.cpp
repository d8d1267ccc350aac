// Lock and key, the bomb's fly-in, lightning strikes and guard bricks.
#include "tests/field/views/BrickViewWorld.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "field/views/BrickNumber.h"
#include "field/views/EffectLightning.h"
#include "field/views/GameBombBrick.h"
#include "field/views/GameGuardBrickView.h"
#include "field/views/GameSquareBrick.h"

#include <gtest/gtest.h>

namespace brick_views_test {
namespace {

using S = BRICK_SHAPE;
using E = BRICK_EVENT_TYPE;
using engine::Vector3;

// Time is counted in whole frames here, so 27 steps are 0.45 s and 60 steps one second.
constexpr float kFrame = 1.0f / 60.0f;

// Runs routines that belong to no view (the field manager's), as the manager would.
struct Runner : engine::Behaviour {};

// Follows the lock through the whole flight: Unlock only launches the key, and the record opens
// when it arrives.
TEST(BrickViewLock, KeyFliesInAndUnlocksOnArrival) {
    BrickViewWorld world;
    auto keyBrick = BrickViewWorld::Record(S::square, 3, 0, 0, E::key);
    // The key brick is never placed, so its cell is written by hand. Unlock takes the start of the
    // flight from the record.
    keyBrick->posiX = 6;
    keyBrick->posiY = 4;
    auto locked = BrickViewWorld::Record(S::square, 20, 0, 0, E::locks);
    auto* normal = TileAs<GameNormalBrickData>(locked.get());
    ASSERT_TRUE(normal->isLock);
    auto* view = world.PlaceAs<GameSquareBrick>(locked, 1, 1);
    auto* plain = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 20), 2, 1);
    EXPECT_TRUE(view->m_spriteEvent->node()->activeSelf()) << "the padlock shows";

    view->Unlock(keyBrick);
    plain->Unlock(keyBrick);
    EXPECT_FALSE(plain->isKeyFlying()) << "only locked bricks take the key";
    ASSERT_TRUE(view->isKeyFlying());
    engine::Node* key = view->m_objKey;
    EXPECT_TRUE(key->activeSelf());
    // It starts on the key brick's cell, in front of the bricks.
    const Vector3 start = world.blockRoot->InverseTransformPoint(key->position());
    EXPECT_NEAR(start.x, 6 * kPitch, 1e-4f);
    EXPECT_NEAR(start.y, 4 * kPitch, 1e-4f);
    EXPECT_FLOAT_EQ(key->localPosition().z, -4.0f);

    world.w.Step(27, kFrame);  // 0.45 s
    EXPECT_TRUE(normal->isLock) << "still locked while the key flies";
    EXPECT_TRUE(view->isKeyFlying());
    // Allows ten more frames, so the key must land between 0.45 s and about 0.62 s. The limit also
    // makes a key that never lands fail the test and not hang it.
    for (int i = 0; i < 10 && view->isKeyFlying(); ++i) {
        world.w.Step(1, kFrame);
    }
    EXPECT_FALSE(view->isKeyFlying());
    // Arrival has to do all of this together: open the record, hide the key and the padlock, start
    // the effect and report one unlock.
    EXPECT_FALSE(normal->isLock);
    EXPECT_FALSE(key->activeSelf());
    EXPECT_FALSE(view->m_spriteEvent->node()->activeSelf()) << "the padlock is gone";
    EXPECT_TRUE(view->m_objUnlockEffect->activeSelf());
    EXPECT_EQ(view->feedback().unlocked, 1);
    // The effect switches itself off; nothing else in the test does it.
    world.Seconds(0.6f);
    EXPECT_FALSE(view->m_objUnlockEffect->activeSelf());

    // A second key finds nothing to open.
    view->Unlock(keyBrick);
    EXPECT_FALSE(view->isKeyFlying());
}

TEST(BrickViewLock, BrickRemovedDuringTheFlightStaysLocked) {
    BrickViewWorld world;
    auto keyBrick = BrickViewWorld::Record(S::square, 3, 0, 0, E::key);
    auto locked = BrickViewWorld::Record(S::square, 20, 0, 0, E::locks);
    auto* view = world.PlaceAs<GameSquareBrick>(locked, 1, 1);
    view->Unlock(keyBrick);
    // Ten frames are about 0.17 s, well inside the flight.
    world.w.Step(10, kFrame);
    view->node()->SetActive(false);  // force-exploded on the way
    // With the ten before, this makes 50 frames or 0.83 s, past the moment the key would have
    // landed, so a flight still going on would have opened the lock by now.
    world.w.Step(40, kFrame);
    EXPECT_TRUE(TileAs<GameNormalBrickData>(locked.get())->isLock);
    // Checks the key's own flag, since a hidden parent alone would leave it set and the key would
    // reappear with the brick.
    EXPECT_FALSE(view->m_objKey->activeSelf());
}

TEST(BrickViewBomb, HiddenUntilItFliesIn) {
    BrickViewWorld world;
    auto bomb = BrickViewWorld::Record(S::bomb, 5, 0, 0, E::NONE, 2, 2);
    auto* view = world.PlaceAs<GameBombBrick>(bomb, 4, 6);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->m_transRoot->activeSelf());
    EXPECT_FALSE(view->isRevealed());
    view->SetData(bomb, nullptr);  // a rebind before the show keeps it hidden
    EXPECT_FALSE(view->m_transRoot->activeSelf());

    auto* runner = world.w.Make("Runner")->AddBehaviour<Runner>();
    // The view only supplies the routine and the runner drives it. Starting it runs the first part
    // at once, which is why the root is already visible below without a step.
    auto fly = runner->StartRoutine(view->ShowFirstEffect());
    EXPECT_TRUE(view->m_transRoot->activeSelf());
    engine::Node* part = view->m_transFirstEffect;
    // It starts big, left of the middle, well in front.
    const Vector3 from = part->position();
    EXPECT_NEAR(from.x, -0.975f, 0.05f);
    EXPECT_NEAR(from.y, 1.0f, 0.05f);
    EXPECT_LT(from.z, -150.0f);
    EXPECT_GT(part->localScale().x, 2.5f);
    int frames = 0;
    // Capped at 120 frames, two seconds, so a flight that never ends shows up as a failure.
    while (fly.IsRunning() && frames < 120) {
        world.w.Step(1, kFrame);
        ++frames;
    }
    EXPECT_FALSE(fly.IsRunning());
    // The duration is counted in frames, so it can miss the constant by a little; 0.05 s allows
    // three frames.
    EXPECT_NEAR(frames * kFrame, GameBrickItem::kFirstEffectTime, 0.05f);
    // The flying part must end exactly on its parent at normal size, or the bomb would be drawn
    // away from its cell.
    EXPECT_EQ(part->localPosition(), Vector3{});
    EXPECT_FLOAT_EQ(part->localScale().x, 1.0f);
    EXPECT_EQ(view->feedback().firstEffect, 1);
    EXPECT_TRUE(view->isRevealed());
    view->SetData(bomb, nullptr);
    EXPECT_TRUE(view->m_transRoot->activeSelf()) << "shown for good once flown in";
}

TEST(BrickViewBomb, EnteringLaterFadesIn) {
    BrickViewWorld world;
    auto* view = world.PlaceAs<GameBombBrick>(BrickViewWorld::Record(S::bomb, 5, 0, 0, E::NONE, 2, 2));
    // A bomb that joins during play gets no fly-in, so this call must both reveal the root and
    // start the fade.
    view->AppearNewBlock();
    EXPECT_TRUE(view->m_transRoot->activeSelf());
    EXPECT_TRUE(view->isAppearing());

    // One whose show never ran is shown by the next turn change rather than block balls unseen.
    auto* skipped =
        world.PlaceAs<GameBombBrick>(BrickViewWorld::Record(S::bomb, 5, 0, 0, E::NONE, 2, 2), 4, 0);
    skipped->SetNextRound();
    EXPECT_TRUE(skipped->m_transRoot->activeSelf());
}

TEST(BrickViewBomb, ViewGoneDuringTheFlight) {
    BrickViewWorld world;
    auto* view = world.PlaceAs<GameBombBrick>(BrickViewWorld::Record(S::bomb, 5, 0, 0, E::NONE, 2, 2));
    auto* runner = world.w.Make("Runner")->AddBehaviour<Runner>();
    auto fly = runner->StartRoutine(view->ShowFirstEffect());
    world.w.Step(10, kFrame);
    // The routine belongs to the runner and outlives the view, so it has to notice that the view
    // is gone and end by itself.
    view->node()->Destroy();
    world.w.Step(60, kFrame);
    EXPECT_FALSE(fly.IsRunning());
}

TEST(BrickViewLightning, StrikesTheTargetsFromItsCell) {
    BrickViewWorld world;
    auto source = BrickViewWorld::Record(S::square, 9, 0, 0, E::lightning);
    auto* view = world.PlaceAs<GameSquareBrick>(source, 2, 2);
    EffectLightning* effect = view->lightningEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->shownCount(), 0);

    GameBrickItem::BrickList targets;
    // Two targets in row 4, left and right of the source in cell (2, 2), so the lines run in
    // different directions.
    for (int x : {0, 5}) {
        auto target = BrickViewWorld::Record(S::square, 4);
        world.Place(target, x, 4);
        targets.push_back(target);
    }
    view->ShowLightning(targets);
    EXPECT_EQ(view->feedback().lightningTargets.size(), 2u);
    EXPECT_EQ(effect->shownCount(), 2);
    // Line ends are relative to the source: the second target, at (5, 4), is three pitches right
    // and two up.
    EXPECT_NEAR(effect->LineEnd(1).x, 3 * kPitch, 1e-4f);
    EXPECT_NEAR(effect->LineEnd(1).y, 2 * kPitch, 1e-4f);
    // It starts from the middle of the cell.
    EXPECT_NEAR(effect->node()->localPosition().y, 0.32f, 1e-5f);

    // Bricks without the event carry none.
    auto* plain = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 9, 0, 0, E::bomb), 8, 0);
    EXPECT_EQ(plain->lightningEffect(), nullptr);
    plain->ShowLightning(targets);  // harmless
}

TEST(GuardBrickView, GrowsInAndShrinksAway) {
    BrickViewWorld world;
    GameGuardBrick* guard = GameGuardBrick::Create(world.w.tree, world.blockRoot);
    auto* view = dynamic_cast<GameGuardBrickView*>(guard);
    ASSERT_NE(view, nullptr);
    // Puts the guard into a known hidden state, so that the visibility checked next comes from
    // Show.
    view->HideImediate();
    EXPECT_FALSE(view->node()->activeSelf());

    view->Show(true);
    EXPECT_TRUE(view->node()->activeSelf());
    EXPECT_EQ(view->lastAnimation(), "GuardBrickAppearAnimation");
    EXPECT_TRUE(view->isAnimating());
    // Longer than either animation, so the checks after it see the finished state.
    world.Seconds(0.4f);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FLOAT_EQ(view->m_transRoot->localScale().x, 1.0f);

    view->Hide(true);
    EXPECT_EQ(view->lastAnimation(), "GuardBrickHideAnimation");
    EXPECT_TRUE(view->node()->activeSelf()) << "it plays the hide before it goes";
    world.Seconds(0.4f);
    EXPECT_FALSE(view->node()->activeSelf());

    // With false both calls take effect at once, and no time is stepped before the checks.
    view->Show(false);
    EXPECT_TRUE(view->node()->activeSelf());
    view->Hide(false);
    EXPECT_FALSE(view->node()->activeSelf());
}

}  // namespace
}  // namespace brick_views_test
