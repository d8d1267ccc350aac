/*
 * Drives the static in-game controller and checks the record it changes, the events it fires and
 * the hooks it calls. Since that state is shared by the whole process, the tests start from a
 * FieldDataFixture, which loads the small tables and resets the record on both ends. A usual test
 * sets hooks and leftovers first, then attaches EventCounts so that only later calls are counted,
 * and last compares fields and counters.
 */
#include "tests/ingame/FieldDataFixture.h"

#include "engine/core/Rng.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using C = Controller::Ingame;
using D = Data::Ingame;

// Counts how often each change event fired while it lives.
struct EventCounts {
    // Gives each event its own counter, so a test can tell which one fired as well as how often.
    EventCounts() {
        Watch(C::m_eventChangeGameState, state);
        Watch(C::m_eventChangeScore, score);
        Watch(C::m_eventChangeGemCount, gem);
        Watch(C::m_eventChangeFreeItem, freeItem);
        Watch(C::m_eventChangeSplash, splash);
        Watch(C::m_eventChangeGuardBrick, guard);
        Watch(C::m_eventChangeStartItem, startItem);
    }
    // The events are static and outlive this object, while the listeners hold references to its
    // counters. They must be removed here, or a later event would write to dead memory.
    ~EventCounts() {
        for (auto& [event, token] : tokens) {
            event->Remove(token);
        }
    }
    void Watch(engine::Event& event, int& counter) {
        // The event's address is kept beside the token because a token can be given back only to
        // the event that issued it.
        tokens.emplace_back(&event, event.Add([&counter] { ++counter; }));
    }
    int state = 0, score = 0, gem = 0, freeItem = 0, splash = 0, guard = 0, startItem = 0;
    std::vector<std::pair<engine::Event*, engine::Event::Token>> tokens;
};

// Replaces the mission list with plain bricks; for the star thresholds only their number varies
// between cases.
void FillMission(int bricks) {
    D::m_listMissionBrick.clear();
    for (int i = 0; i < bricks; ++i) {
        D::m_listMissionBrick.push_back(std::make_shared<GameNormalBrickData>());
    }
}

}  // namespace

TEST(IngameStars, ThresholdsRoundHalvesToEvenAndPickTheStars) {
    struct Case {
        int bricks;
        int maxStar;
        int secondStar;
        std::vector<std::pair<int, int>> scoreToStars;
    };
    // The top threshold follows 1 + 2 + ... + n for n bricks: 10 bricks give 55. The second is
    // half of it, with a tie going to the even number, so 0.5 becomes 0 but 27.5 becomes 28.
    const Case cases[] = {
        {0, 0, 0, {{0, 2}, {1, 3}}},                         // nothing to destroy: any score earns 3
        {1, 1, 0, {{0, 2}, {10, 3}}},                        // 0.5 rounds to 0
        {10, 55, 28, {{27, 1}, {28, 2}, {55, 2}, {56, 3}}},  // 27.5 rounds to 28
    };
    FieldDataFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bricks) + " bricks");
        FillMission(c.bricks);
        C::SetScoreStarPoint();
        EXPECT_EQ(D::maxStarScore, c.maxStar);
        EXPECT_EQ(D::secondStarScore, c.secondStar);
        for (auto [score, stars] : c.scoreToStars) {
            // Three stars need a score above the top threshold, two need at least the second. With
            // 55 and 28, a score of 27 gives 1, 28 and 55 give 2, and 56 gives 3.
            EXPECT_EQ(C::GetStarCount(score), stars) << "score " << score;
        }
    }
}

TEST(IngameInit, RebuildsTheAttemptAndKeepsChosenStartItems) {
    FieldDataFixture fixture;
    engine::Rng rng(7);
    // The hook keeps a plain pointer to a local, so rng must live through both InitData calls.
    C::Hooks().rng = &rng;
    C::SetFirstUseItem(START_ITEM_TYPE::ROCKET, true);
    // Leftovers of an earlier attempt.
    D::score = 900;
    D::brickCombo = 4;
    D::gemCount = 3;
    D::roundGem = 2;
    D::splashEnergyCount = 5;
    D::enableSplash = true;
    D::enableGuardBrick = true;
    D::addBallWithBuff = 6;
    D::enableAddBallWithItem = D::enableAddBallWithAds = D::enableGoldenAim = true;
    D::isEnableContinueAds = false;
    D::continueGemCount = 3;
    D::m_listPrevRemoveTiles.push_back(std::make_shared<GameBuffData>());
    D::m_state = GAME_STATE::DIE;

    // Attached after the start item was chosen, so the zero expected for startItem speaks of
    // SetLevel and InitData alone.
    EventCounts events;
    // The level comes first because InitData builds the attempt for the level already set.
    C::SetLevel(1);
    ASSERT_TRUE(C::InitData());
    EXPECT_EQ(D::score, 0);
    EXPECT_EQ(D::brickCombo, 0);
    EXPECT_EQ(D::gemCount, 0);
    EXPECT_EQ(D::roundGem, 0);
    EXPECT_EQ(D::splashEnergyCount, 0);
    EXPECT_FALSE(D::enableSplash);
    EXPECT_FALSE(D::enableGuardBrick);
    EXPECT_EQ(D::addBallWithBuff, 0);
    EXPECT_FALSE(D::enableAddBallWithItem || D::enableAddBallWithAds || D::enableGoldenAim);
    EXPECT_TRUE(D::isEnableContinueAds);
    EXPECT_EQ(D::continueGemCount, 0);
    EXPECT_TRUE(D::m_listPrevRemoveTiles.empty());
    EXPECT_EQ(D::m_state, GAME_STATE::DIE);  // the round state machine owns the state
    EXPECT_EQ(D::m_listEnableStartItem, std::vector<START_ITEM_TYPE>{START_ITEM_TYPE::ROCKET});
    // 1 + 2 + ... + 8 is 36, and half of that is exactly 18, so no rounding is involved.
    EXPECT_EQ(D::maxStarScore, 36);  // 8 bricks: S = 360
    EXPECT_EQ(D::secondStarScore, 18);
    EXPECT_GE(D::brickType, 1);
    EXPECT_LE(D::brickType, 3);

    // Only that listeners were told matters here; InitData may fire an event more than once.
    EXPECT_GT(events.score, 0);
    EXPECT_GT(events.gem, 0);
    EXPECT_GT(events.splash, 0);
    EXPECT_GT(events.guard, 0);
    EXPECT_EQ(events.state, 0);
    EXPECT_EQ(events.startItem, 0);

    // The sprite set comes from the given source, so a seed repeats it.
    const int first = D::brickType;
    // Seeding again puts the source back where it was before the first InitData, so the same draw
    // must come out.
    rng.Seed(7);
    ASSERT_TRUE(C::InitData());
    EXPECT_EQ(D::brickType, first);
}

TEST(IngameSplash, EnergyCapsAtFiveAndAFullGaugeBuysOneSplash) {
    FieldDataFixture fixture;
    std::vector<bool> adsSplash;
    C::Hooks().setEnableAdsSplash = [&adsSplash](bool isEnable) { adsSplash.push_back(isEnable); };
    EventCounts events;

    for (int i = 0; i < 8; ++i) {
        C::AddSplashEnergy();
    }
    // Eight calls leave five energy, yet the event fires for the three calls past the cap as well,
    // and each call also switches the ad splash off.
    EXPECT_EQ(D::splashEnergyCount, 5);
    EXPECT_EQ(events.splash, 8);
    EXPECT_EQ(adsSplash, std::vector<bool>(8, false));

    // One short of a full gauge: the request is refused and the four energy are kept.
    D::splashEnergyCount = 4;
    C::SetSplash(true, false);
    EXPECT_FALSE(D::enableSplash);
    EXPECT_EQ(D::splashEnergyCount, 4);

    D::splashEnergyCount = 5;
    // The earlier value is filled too, so the check below can tell that SetSplash clears both.
    D::prevSplashEnergyCount = 5;
    C::SetSplash(true, false);
    EXPECT_TRUE(D::enableSplash);
    EXPECT_EQ(D::splashEnergyCount, 0);
    EXPECT_EQ(D::prevSplashEnergyCount, 0);  // an undo cannot give the energy back

    // Cleared so that the list shows only what the following SetSplash calls report.
    adsSplash.clear();
    C::SetSplash(false, false);
    EXPECT_FALSE(D::enableSplash);
    C::SetSplash(true, true);  // paid with an ad: no energy needed, the ad splash is spent
    EXPECT_TRUE(D::enableSplash);
    // A single entry, so the plain switch-off before it reported nothing; only the paid switch-on
    // did.
    EXPECT_EQ(adsSplash, std::vector<bool>{false});
    C::SetSplash(false, true);
    EXPECT_FALSE(D::enableSplash);
    // Switching off with the ad flag set does not spend the ad splash a second time.
    EXPECT_EQ(adsSplash.size(), 1u);
}

TEST(IngameFreeItem, OnceFreeIsSpentInfiniteFreeIsNot) {
    struct Case {
        int level;
        bool hasItem;
        ITEM_TYPE type;
        FREE_ITEM_STATE state;
        int count;
        FREE_ITEM_STATE afterUses;
        int events;  // after three uses
    };
    // On level 2 the first use spends the free item and fires once, and the two later uses change
    // nothing. On level 3 the item stays free, so count stays 0 and no event fires.
    const Case cases[] = {
        {1, false, ITEM_TYPE::ADD_BALL, FREE_ITEM_STATE::NOT_FREE, 0, FREE_ITEM_STATE::NOT_FREE, 0},
        {2, true, ITEM_TYPE::ADD_BALL, FREE_ITEM_STATE::ENABLE_FREE, 1, FREE_ITEM_STATE::NOT_FREE, 1},
        {3, true, ITEM_TYPE::REMOVE_LASTLINE, FREE_ITEM_STATE::INFINITE_FREE, 0,
         FREE_ITEM_STATE::INFINITE_FREE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Built inside the loop so each level starts from a fresh record and nothing spent in one
        // case reaches the next.
        FieldDataFixture fixture;
        C::SetLevel(c.level);
        ASSERT_TRUE(C::InitData());
        // Must stop the test on a mismatch, since freeItemInfo is read below whenever the case
        // says it has an item.
        ASSERT_EQ(D::freeItemInfo.has_value(), c.hasItem);
        EventCounts events;
        for (int i = 0; i < 3; ++i) {
            C::UseFreeItem(c.type);
        }
        EXPECT_EQ(events.freeItem, c.events);
        if (c.hasItem) {
            EXPECT_EQ(D::freeItemInfo->type, c.type);
            EXPECT_EQ(D::freeItemInfo->count, c.count);
            EXPECT_EQ(D::freeItemInfo->state, c.afterUses);
        }
    }
}

TEST(IngameStartItem, ChosenItemsAreUsedInOrderThenCleared) {
    FieldDataFixture fixture;
    std::vector<std::pair<START_ITEM_TYPE, int>> used;
    std::vector<START_ITEM_TYPE> equipped;
    std::vector<START_ITEM_TYPE> reported;
    C::Hooks().useStartItem = [&used](START_ITEM_TYPE type, int count) { used.emplace_back(type, count); };
    struct StartItemAnalytics : AnalyticsSink {
        std::vector<START_ITEM_TYPE>& equipped;
        std::vector<START_ITEM_TYPE>& reported;
        StartItemAnalytics(std::vector<START_ITEM_TYPE>& e, std::vector<START_ITEM_TYPE>& r)
            : equipped(e), reported(r) {}
        void EquipStartItem(int, START_ITEM_TYPE type) override { equipped.push_back(type); }
        // Copies the list, because the chosen items are gone from the record once UseStartItem
        // returns.
        void UseStartItem(int, const std::vector<START_ITEM_TYPE>& list) override { reported = list; }
    } analytics(equipped, reported);
    C::Hooks().analytics = &analytics;
    EventCounts events;

    C::SetFirstUseItem(START_ITEM_TYPE::SPLASH, true);
    C::SetFirstUseItem(START_ITEM_TYPE::SPLASH, true);  // already chosen
    C::SetFirstUseItem(START_ITEM_TYPE::LASER, true);
    C::SetFirstUseItem(START_ITEM_TYPE::ROCKET, true);
    C::SetFirstUseItem(START_ITEM_TYPE::ROCKET, false);
    C::SetFirstUseItem(START_ITEM_TYPE::ROCKET, false);  // not chosen any more
    const std::vector<START_ITEM_TYPE> chosen = {START_ITEM_TYPE::SPLASH, START_ITEM_TYPE::LASER};
    EXPECT_EQ(D::m_listEnableStartItem, chosen);
    EXPECT_EQ(equipped, (std::vector<START_ITEM_TYPE>{START_ITEM_TYPE::SPLASH, START_ITEM_TYPE::LASER,
                                                      START_ITEM_TYPE::ROCKET}));
    // All six calls fire the event, even the two that change nothing, while the equip report comes
    // only for the three real additions.
    EXPECT_EQ(events.startItem, 6);

    C::UseStartItem();
    // Items are used in the order they were chosen, one of each; the removed rocket is left out.
    EXPECT_EQ(used, (std::vector<std::pair<START_ITEM_TYPE, int>>{{START_ITEM_TYPE::SPLASH, 1},
                                                                  {START_ITEM_TYPE::LASER, 1}}));
    EXPECT_EQ(reported, chosen);
    EXPECT_TRUE(D::m_listEnableStartItem.empty());
    EXPECT_EQ(events.startItem, 7);
}

TEST(IngameContinue, CountersAndPrices) {
    FieldDataFixture fixture;
    C::InitContinueCount();
    // The price depends on how many gem continues were made: none gives 200, three give 500, and
    // from the fourth on it stays at 1000.
    const int prices[] = {200, 300, 400, 500, 1000, 1000};
    for (int price : prices) {
        // The price is read before Continue(false), which raises the count and so moves on to the
        // next price.
        EXPECT_EQ(C::GetContinueGem(), price) << D::continueGemCount;
        C::Continue(false);
    }
    EXPECT_EQ(D::continueGemCount, 6);
    EXPECT_TRUE(D::isEnableContinueAds);
    // A continue paid with an ad uses up the ad offer and leaves the gem count, and so the price,
    // alone.
    C::Continue(true);
    EXPECT_FALSE(D::isEnableContinueAds);
    EXPECT_EQ(D::continueGemCount, 6);
    C::InitContinueCount();
    EXPECT_EQ(D::continueGemCount, 0);
    EXPECT_TRUE(D::isEnableContinueAds);
}

TEST(IngameLevel, SetLevelClampsToTheLastLevelOfTheTable) {
    FieldDataFixture fixture;
    C::SetLevel(5);
    EXPECT_EQ(D::level, 5);
    C::SetLevel(500);
    // The last level in the fixture's table is 20, so 500 is pulled down to it.
    EXPECT_EQ(D::level, 20);
    Table::Level::tableLevels.clear();  // no table: nothing to clamp to
    C::SetLevel(500);
    EXPECT_EQ(D::level, 500);

    // The level is 500 here and the answer is still 0: the extra balls follow the lastClearLevel
    // hook, which is not set yet.
    EXPECT_EQ(C::GetAddballCountByClearLevel(), 0);
    C::Hooks().lastClearLevel = [] { return 44; };
    EXPECT_EQ(C::GetAddballCountByClearLevel(), 2);
}

TEST(IngameState, ChangeStateFiresAndObserversMayChangeItAgain) {
    FieldDataFixture fixture;
    std::vector<GAME_STATE> seen;
    C::m_eventChangeGameState.Add([&seen] {
        seen.push_back(D::m_state);
        if (D::m_state == GAME_STATE::CHECK) {
            // The check on CHECK keeps this from going round forever, since the change to READY
            // calls the same listener again.
            C::ChangeState(GAME_STATE::READY);
        }
    });
    C::ChangeState(GAME_STATE::CHECK);
    EXPECT_EQ(D::m_state, GAME_STATE::READY);
    EXPECT_EQ(seen, (std::vector<GAME_STATE>{GAME_STATE::CHECK, GAME_STATE::READY}));
    // The name text follows the enumerator's spelling letter for letter.
    EXPECT_STREQ(GameStateName(GAME_STATE::FISRT_EFFECT), "FISRT_EFFECT");
}

// A change asked for from inside a listener waits until every listener has seen the current one:
// a listener subscribed after the one that moves on still sees CHECK, then READY, and the first
// listener's own work after its ChangeState is done before READY is applied.
TEST(IngameState, ChangesAskedForInsideAListenerAreAppliedInOrderOneAtATime) {
    FieldDataFixture fixture;
    std::vector<std::string> log;
    C::m_eventChangeGameState.Add([&log] {
        const GAME_STATE state = D::m_state;
        log.push_back(std::string("a:") + GameStateName(state));
        if (state == GAME_STATE::CHECK) {
            C::ChangeState(GAME_STATE::READY);
            // The second request does not replace the first; both wait and are applied in the
            // order asked.
            C::ChangeState(GAME_STATE::SHOT);
            log.push_back(std::string("a still in ") + GameStateName(D::m_state));
        }
    });
    C::m_eventChangeGameState.Add([&log] { log.push_back(std::string("b:") + GameStateName(D::m_state)); });
    C::ChangeState(GAME_STATE::CHECK);
    // The outer ChangeState returns only after the waiting changes are applied, so the caller
    // already sees the last one.
    EXPECT_EQ(D::m_state, GAME_STATE::SHOT);
    EXPECT_EQ(log, (std::vector<std::string>{"a:CHECK", "a still in CHECK", "b:CHECK", "a:READY", "b:READY",
                                             "a:SHOT", "b:SHOT"}));
    // The queue is empty again: the next change outside any listener applies at once.
    C::ChangeState(GAME_STATE::NEXT_ROUND);
    EXPECT_EQ(D::m_state, GAME_STATE::NEXT_ROUND);
}

TEST(IngameCounters, ScoreGemsAndBallsAddAndFire) {
    FieldDataFixture fixture;
    EventCounts events;
    C::SetScore(10);
    C::AddScore(20);
    C::SetGemCount(3);
    C::AddGemCount(-1);
    // Round gems are a separate counter: of the four gem calls, only two gem events are expected.
    C::SetRoundGem(2);
    C::AddRoundGem(3);
    C::SetBuffBall(4);
    // The Add calls take negative amounts, so 4 becomes 3 here just as 3 gems became 2 above.
    C::AddBuffBall(-1);
    C::SetGuardBrick(true);
    EXPECT_EQ(D::score, 30);
    EXPECT_EQ(D::gemCount, 2);
    EXPECT_EQ(D::roundGem, 5);
    EXPECT_EQ(D::addBallWithBuff, 3);
    EXPECT_TRUE(D::enableGuardBrick);
    EXPECT_EQ(events.score, 2);
    EXPECT_EQ(events.gem, 2);
    EXPECT_EQ(events.guard, 1);
}
