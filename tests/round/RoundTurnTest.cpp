/*
 * Plays turns of a round on real physics and checks what the game recorded about them. Each test
 * builds a RoundWorld for one named map, fires with a touch, steps the world until a state, a
 * score change or a popup shows up, then reads the recorded state changes, score deltas and popup
 * counts. Current values come straight from the static ingame data, which the world's constructor
 * sets up, so a world has to exist before they are read.
 */
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"

#include "balls/GameBallManager.h"
#include "engine/time/Time.h"
#include "field/GameBrickManager.h"
#include "round/GameManager.h"

#include <gtest/gtest.h>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

// Bricks destroyed in the turn so far, as the score deltas tell: each must be 10 more than the last.
void ExpectComboScores(const std::vector<int>& deltas, int from, int to) {
    // With from 4 and to 6, deltas[4] must be 10 and deltas[5] must be 20. An empty range checks
    // nothing, so callers first assert that bricks broke.
    for (int k = from; k < to; ++k) {
        EXPECT_EQ(deltas[static_cast<std::size_t>(k)], 10 * (k - from + 1)) << "brick " << k - from + 1;
    }
}

TEST(RoundScore, NthBrickOfATurnScoresTenTimesN) {
    RoundWorld world("combo");
    world.Touch({2.0f, 0.0f, 0.0f});
    ASSERT_EQ(world.state(), S::SHOT);
    // The SHOT check above matters: still in READY, this wait would succeed at once without a
    // single step.
    ASSERT_TRUE(world.StepUntilState(S::READY, 120.0f));
    const int firstTurn = static_cast<int>(world.scoreDeltas.size());
    ASSERT_GT(firstTurn, 3) << "the shot should break several bricks";
    ExpectComboScores(world.scoreDeltas, 0, firstTurn);
    // The sum 10 + 20 + ... + 10n is 5n(n + 1); four bricks give 5 * 4 * 5 = 100.
    EXPECT_EQ(D::score, 5 * firstTurn * (firstTurn + 1));

    // The combo restarts with the next turn, not with each ball.
    world.Touch({-2.0f, 0.0f, 0.0f});
    // The second turn may break the last bricks, so CLEAR is as good an end as READY.
    ASSERT_TRUE(world.StepUntil([] { return D::m_state == S::READY || D::m_state == S::CLEAR; }, 120.0f));
    const int total = static_cast<int>(world.scoreDeltas.size());
    ASSERT_GT(total, firstTurn);
    ExpectComboScores(world.scoreDeltas, firstTurn, total);
}

TEST(RoundKey, KeyBrickEndsTheTurnAndTheNextRoundStartsOneSecondLater) {
    RoundWorld world("key");
    GameBallManager* balls = world.parts.ballManager;
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_EQ(world.state(), S::SHOT);
    // The key is the first brick destroyed; it scores the turn's first 10 points.
    ASSERT_TRUE(world.StepUntil([&] { return !world.scoreDeltas.empty(); }, 5.0f));
    const double keyTime = engine::Time::time();
    // With no ball left the turn could have ended by itself, and the key would prove nothing.
    EXPECT_GT(balls->waitCount() + balls->shotCount(), 0) << "balls were still out when the key broke";
    ASSERT_TRUE(world.StepUntilState(S::NEXT_ROUND, 3.0f));
    // The steps are 1/60 s long, so the tolerance is one and a half frames, 0.025 s.
    EXPECT_NEAR(world.LastChange(S::NEXT_ROUND)->time - keyTime, GameManager::kKeyNextRoundDelay, 1.5 / 60.0);
    EXPECT_EQ(balls->shotCount(), 0);
    ASSERT_TRUE(world.StepUntilState(S::READY, 5.0f));
    EXPECT_TRUE(world.Passed({S::SHOT, S::NEXT_ROUND, S::CHECK, S::READY}));
}

TEST(RoundClear, ClearInMidTurnPassesThroughNextRoundAndCheck) {
    RoundWorld world("clear");
    GameBallManager* balls = world.parts.ballManager;
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil([] { return D::m_listMissionBrick.empty(); }, 5.0f));
    // The balls are called home at once, though most had not left yet.
    EXPECT_EQ(world.state(), S::NEXT_ROUND);
    EXPECT_EQ(balls->shotCount(), 0);
    ASSERT_TRUE(world.StepUntil([&] { return world.OpenCount(ROUND_POPUP::UIPopupResult) > 0; }, 10.0f));
    EXPECT_TRUE(world.Passed({S::SHOT, S::NEXT_ROUND, S::CHECK, S::CLEAR}));
    // The one READY is from the opening show, which stays in the recorded changes.
    EXPECT_EQ(world.CountOf(S::READY), 1) << "no turn after the clear";
    EXPECT_EQ(world.state(), S::CLEAR);
    // Exactly one brick broke; a second in the same turn would make the score 30.
    EXPECT_EQ(D::score, 10);
}

TEST(RoundPraise, TwentyOneBricksInATurnWaitForThePraisePopup) {
    RoundWorld world("combo");
    // Must be set before the popup opens, because the opening copies this flag.
    world.popupHeld[static_cast<std::size_t>(ROUND_POPUP::UIPopupExclamation)] = true;
    world.Touch({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.StepUntilState(S::NEXT_ROUND, 120.0f));
    // Asks the recorded changes, since a state entered and left within one step is missed by
    // polling the current one.
    ASSERT_TRUE(world.StepUntil([&] { return world.CountOf(S::CHECK) > 0; }, 10.0f));
    ASSERT_GT(static_cast<int>(world.scoreDeltas.size()), GameManager::kExclamationCombo)
        << "the fixture must break more than 20 bricks";
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupExclamation), 1) << "opened before the field moved down";

    // While the praise shows, the next turn change waits for it.
    ASSERT_TRUE(world.StepUntil([] { return D::m_state == S::READY || D::m_state == S::CLEAR; }, 5.0f));
    if (D::m_state == S::CLEAR) {
        // Everything broke: the result waits instead.
        world.StepSeconds(3.0f);
        EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupResult), 0);
    } else {
        world.Touch({-2.0f, 0.0f, 0.0f});
        ASSERT_TRUE(world.StepUntilState(S::NEXT_ROUND, 120.0f));
        world.StepSeconds(3.0f);
        EXPECT_EQ(world.state(), S::NEXT_ROUND);
        // The count is still the first turn's, so the second turn has not got past NEXT_ROUND.
        EXPECT_EQ(world.CountOf(S::CHECK), 1);
    }
    // Closes the popup by clearing the flag its isOpen callback reads.
    world.popupOpen[static_cast<std::size_t>(ROUND_POPUP::UIPopupExclamation)] = false;
    ASSERT_TRUE(world.StepUntil(
        [&] { return world.CountOf(S::CHECK) == 2 || world.OpenCount(ROUND_POPUP::UIPopupResult) > 0; },
        10.0f));
}

TEST(RoundPraise, TwentyBricksDoNotPraise) {
    RoundWorld world("twenty");
    world.Touch({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil([] { return D::m_state == S::READY || D::m_state == S::CLEAR; }, 120.0f));
    // Guards the fixture: with more than 20 bricks the praise would be due, and the next check
    // would fail for the wrong reason.
    EXPECT_LE(static_cast<int>(world.scoreDeltas.size()), 20);
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupExclamation), 0);
}

}  // namespace
