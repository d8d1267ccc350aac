/*
 * Plays whole turns of the ball manager on the real physics and checks its counts, launch point
 * and end-of-turn report. SetReady fills the waiting list and ShotBall starts the stream; balls
 * then pass from waiting to shot to arrived, and the end of the turn raises the arrivals count
 * through the callback the world gave to Init. SetNextRound carries a turn's result into the next
 * SetReady. Bonuses, ball records and hooks are static data, so a test sets them after building
 * its BallWorld, whose constructor resets that state.
 */
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/balls/BallWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/ControllerShop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using balls_test::BallWorld;
using balls_test::kFloorY;
using engine::Vector2;
using engine::Vector3;
using D = Data::Ingame;

// Both halves are needed, because the end of a turn can be reported while balls are still on their
// way home. The arrival count is not reset between turns, so this tells the end of a world's first
// turn only.
bool AllBack(BallWorld& f) {
    return f.arrivals > 0 && f.manager->IsCollectComplete();
}

TEST(BallManagerCount, TargetCountFollowsTheBonuses) {
    // The expected count is 50, plus 50 for the item, 50 for the ad, the field-item balls, the
    // skin's balls and one ball per 15 cleared levels, rounded down. Skin 5 with level 30 gives 50
    // + 5 + 2 = 57; level 14 adds nothing, so 4 field balls give 54.
    struct Case {
        const char* name;
        bool item;
        bool ads;
        int buff;
        int skinBalls;
        int lastClear;
        int expected;
    };
    const Case cases[] = {
        {"no bonus", false, false, 0, 0, 0, 50},     {"add-ball item", true, false, 0, 0, 0, 100},
        {"item and ad", true, true, 0, 0, 0, 150},   {"skin and cleared levels", false, false, 0, 5, 30, 57},
        {"field items", false, false, 4, 0, 14, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor empties the static ball list and resets the controller, so the record,
        // hooks and bonuses below have to come after it.
        BallWorld f;
        auto ball = std::make_shared<BallData>();
        ball->addBallCount = c.skinBalls;
        ball->radius = 13.0f;
        ball->saveData = std::make_shared<SaveBall>();
        // A skin's extra balls count while it is selected; the skin test further down gets 50
        // before selecting and 52 after.
        ball->saveData->isSelect = true;
        Data::Ball::ballDatas.push_back(ball);
        IngameHooks hooks = IngameHooks::Defaults();
        // The hook keeps its own copy of the number instead of a reference to the loop's case.
        const int lastClear = c.lastClear;
        hooks.lastClearLevel = [lastClear] { return lastClear; };
        Controller::Ingame::SetHooks(hooks);
        D::enableAddBallWithItem = c.item;
        D::enableAddBallWithAds = c.ads;
        D::addBallWithBuff = c.buff;

        // The world's constructor already ran Init, but with an empty ball list. Running it again
        // lets the manager start with the record added above; the callback is empty because no
        // turn is played here.
        f.manager->Init([] {});
        f.manager->SetReady();
        EXPECT_EQ(f.manager->waitCount(), c.expected);
        EXPECT_EQ(f.manager->ballCountText(), "x" + std::to_string(c.expected));

        // Back to the plain count: surplus bodies are destroyed, the rest are reused.
        const int created = f.manager->createdBallCount();
        D::enableAddBallWithItem = false;
        D::enableAddBallWithAds = false;
        D::addBallWithBuff = 0;
        f.manager->SetReady();
        // The skin and level bonuses stay when the three others are switched off, so the fourth
        // case still expects 57.
        EXPECT_EQ(f.manager->waitCount(), 50 + c.skinBalls + c.lastClear / 15);
        // This counter tells how many balls were made, not how many are left: after the item and
        // ad case it stays at 150 while 50 wait. A rise here would mean that the second SetReady
        // built new balls instead of reusing old ones.
        EXPECT_EQ(f.manager->createdBallCount(), created);
    }
}

TEST(BallManagerShot, OneBallLeavesEveryThirdStep) {
    BallWorld f;
    f.manager->SetReady();
    f.manager->ShotBall({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(f.manager->shotCount(), 1) << "the first ball leaves at once";
    // Ball k (from 0) takes its first step in step 3k + 1.
    for (int step = 1; step <= 30; ++step) {
        f.Steps(1);
        // Integer division gives 1 for steps 1 to 3, 2 from step 4 and 10 at step 30. At 0.02 s a
        // step, a ball leaves every 0.06 s.
        ASSERT_EQ(f.manager->shotCount(), 1 + (step - 1) / 3) << "after step " << step;
    }
    // Ten balls have left, and until a landing the text shows those still waiting: 50 - 10 = 40.
    EXPECT_EQ(f.manager->ballCountText(), "x40");
    for (GameBallItem* ball : f.manager->shotBalls()) {
        EXPECT_NEAR(ball->velocity().Length(), 16.0f, 1e-3f);
    }
}

TEST(BallManagerShot, DirectionLeavesUpwardTowardTheFinger) {
    BallWorld f;
    // Targets are points in the world, while the expected values are directions from the launch
    // point at (0, kFloorY). They are written as plain ratios and normalized in the loop, so 15 to
    // 1 can be read as the flattest slope allowed.
    struct Case {
        Vector3 target;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f}},
        {{3.0f, kFloorY + 3.0f, 0.0f}, {1.0f, 1.0f}},
        {{-2.0f, kFloorY - 2.0f, 0.0f}, {-1.0f, 1.0f}},   // below the launch point: still upward
        {{100.0f, kFloorY + 1.0f, 0.0f}, {15.0f, 1.0f}},  // clamped at 1 in 15
        {{-3.0f, kFloorY, 0.0f}, {-15.0f, 1.0f}},         // level with the launch point
        {{0.0f, kFloorY, 0.0f}, {0.0f, 1.0f}},            // on it
    };
    for (const Case& c : cases) {
        const Vector2 d = f.manager->GetDirection(c.target);
        const Vector2 e = c.expected.Normalized();
        EXPECT_NEAR(d.x, e.x, 1e-5f) << c.target.x << ", " << c.target.y;
        EXPECT_NEAR(d.y, e.y, 1e-5f) << c.target.x << ", " << c.target.y;
    }
}

// Through the real physics: the next turn leaves from the first landing, held inside +-3.4.
TEST(BallManagerLanding, FirstLandingMovesTheLaunchPoint) {
    for (float rootX : {5.0f, -5.0f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "launch at x " << rootX);
        BallWorld::Options wide;
        // The default walls stand at 3.575, which leaves hardly any room past the 3.4 limit. At 7
        // a ball launched from 5 or -5 can land well outside it.
        wide.halfWidth = 7.0f;
        wide.rootX = rootX;
        BallWorld f(wide);
        std::vector<Vector3> firstLandings;
        f.manager->m_actionFirstArrive = [&](Vector3 p) { firstLandings.push_back(p); };
        f.manager->SetReady();
        f.manager->ShotBall({rootX, 5.0f, 0.0f});  // straight up
        ASSERT_TRUE(f.StepUntil([&] { return AllBack(f); }));
        // Fifty balls land, but the first-arrive action must run once, for the ball that sets the
        // next launch point.
        ASSERT_EQ(firstLandings.size(), 1u);
        EXPECT_EQ(firstLandings[0], f.manager->m_arriveBallPosi);
        ASSERT_FALSE(f.floor->points.empty());
        const float first = f.floor->points.front().x;
        // If the ball came straight down, a launch point that had never moved would pass the
        // checks below as well.
        EXPECT_GT(std::fabs(first - rootX), 0.05f) << "the top wall tilts a straight-up path";
        // A first landing at 5.2 would give 3.4, and one at 1.3 would stay as it is.
        const float expected = std::clamp(first, -3.4f, 3.4f);
        EXPECT_NEAR(f.manager->m_startBallPosi.x, expected, 1e-5f);
        EXPECT_FLOAT_EQ(f.manager->m_startBallPosi.y, kFloorY);
        EXPECT_EQ(f.manager->m_startBallPosi, f.manager->m_arriveBallPosi);
        EXPECT_EQ(f.arrivals, 1);
        EXPECT_EQ(f.manager->arriveCount(), 50);
        // The balls touch the floor in various places, yet each must end at the clamped first
        // landing, as the next turn launches them from there.
        for (GameBallItem* ball : f.manager->arriveBalls()) {
            EXPECT_FALSE(ball->node()->activeSelf()) << "home and hidden";
            EXPECT_NEAR(ball->node()->position().x, expected, 1e-4f);
        }

        f.manager->SetNextRound();
        f.manager->SetReady();
        f.manager->ShotBall({expected, 5.0f, 0.0f});
        // No step has run since ShotBall, so the front ball still stands exactly where it was
        // launched.
        EXPECT_NEAR(f.manager->shotBalls().front()->node()->position().x, expected, 1e-5f)
            << "the next turn leaves from there";
    }
}

// Two fresh worlds, each seeded alike by its constructor, must agree to the last bit, hence the
// exact comparison of floats. State left over from the first run would show up as a difference
// here.
TEST(BallManagerLanding, SameShotGivesTheSameLanding) {
    auto run = [] {
        BallWorld f;
        f.manager->SetReady();
        f.manager->ShotBall({2.3f, 1.7f, 0.0f});
        // The lambda returns a value, and gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(f.StepUntil([&] { return AllBack(f); }));
        return std::make_pair(f.floor->points.front().x, f.manager->m_startBallPosi.x);
    };
    const auto a = run();
    const auto b = run();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

// A ceiling so low that each ball is down before the next leaves: the turn still waits for the
// last waiting ball, and the count shows the landed balls from the first landing on.
TEST(BallManagerLanding, TurnEndsOnlyAfterTheLastWaitingBall) {
    BallWorld::Options low;
    // Going up and down 0.35 units at speed 16 takes less than the 0.06 s between two launches.
    low.ceiling = 0.35f;
    BallWorld f(low);
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return f.manager->arriveCount() > 0; }, 200));
    EXPECT_GT(f.manager->waitCount(), 30) << "landed while most balls still wait";
    // An empty list of flying balls is therefore no sign that the turn is over; the waiting list
    // has to be empty too.
    EXPECT_EQ(f.manager->shotCount(), 0) << "nothing in flight for a moment";
    EXPECT_TRUE(f.manager->isArriveBall());
    // From the first landing on, the text shows the arrived balls instead of the waiting ones.
    EXPECT_EQ(f.manager->ballCountText(), "x" + std::to_string(f.manager->arriveCount()));
    ASSERT_TRUE(f.StepUntil([&] { return f.manager->waitCount() == 0 && f.manager->shotCount() == 0; }));
    EXPECT_EQ(f.arrivals, 1);
    EXPECT_EQ(f.manager->arriveCount(), 50);
    ASSERT_TRUE(f.StepUntil([&] { return f.manager->IsCollectComplete(); }, 200));
    // Another 4 seconds would bring out a second report, for example one sent when the last ball
    // reaches home.
    f.Steps(200);
    EXPECT_EQ(f.arrivals, 1);
}

// Saws that catch every ball: no landing, so the next turn leaves where this one did, and no ball
// is lost.
TEST(BallManagerSaw, AllBallsSawedKeepTheLaunchPoint) {
    BallWorld f;
    // The saw is 8 wide and the field 7.15 between its walls, so no ball gets round it to the
    // ceiling.
    f.Box("Saw", {0.0f, kFloorY + 3.0f}, {8.0f, 0.2f}, "block", "sawtooth");
    const Vector3 start = f.manager->m_startBallPosi;
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return f.arrivals > 0; }));
    EXPECT_TRUE(f.floor->points.empty());
    EXPECT_EQ(f.manager->m_startBallPosi, start);
    // Sawed balls do count as arrived below, but this flag stands for a real floor landing, and
    // there was none.
    EXPECT_FALSE(f.manager->isArriveBall());
    EXPECT_TRUE(f.manager->IsCollectComplete());
    EXPECT_EQ(f.manager->arriveCount(), 50);
    f.Steps(50);
    EXPECT_EQ(f.arrivals, 1);
    f.manager->SetNextRound();
    f.manager->SetReady();
    EXPECT_EQ(f.manager->waitCount(), 50);
}

// Retrieve cuts the turn short: flying and waiting balls all head home, the callback runs at once
// and the stream stops.
TEST(BallManagerRetrieve, RetrieveDuringTheStreamSendsTheWaitingBallsHome) {
    BallWorld f;
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    // Ten steps release 1 + 9 / 3 = 4 balls and leave 46 waiting.
    f.Steps(10);
    ASSERT_EQ(f.manager->shotCount(), 4);
    const Vector3 start = f.manager->m_startBallPosi;
    f.manager->RetrieveBall();
    EXPECT_EQ(f.arrivals, 1);
    EXPECT_EQ(f.manager->shotCount(), 0);
    // The 4 flying balls rejoin the 46 that never left. They go back to the waiting list and not
    // to the arrived one.
    EXPECT_EQ(f.manager->waitCount(), 50);
    EXPECT_FALSE(f.manager->IsCollectComplete()) << "the balls are still on their way";
    EXPECT_EQ(f.manager->m_startBallPosi, start) << "nothing landed";
    for (GameBallItem* ball : f.manager->waitBalls()) {
        EXPECT_FALSE(ball->isFlying());
    }
    f.Seconds(0.5f);
    EXPECT_TRUE(f.manager->IsCollectComplete());
    for (GameBallItem* ball : f.manager->waitBalls()) {
        EXPECT_FALSE(ball->node()->activeSelf());
        EXPECT_EQ(ball->node()->position(), start);
    }
    // If the stream were still running, 30 steps would launch ten more balls.
    f.Steps(30);
    EXPECT_EQ(f.manager->shotCount(), 0) << "the stream has stopped";
    EXPECT_EQ(f.arrivals, 1);
}

TEST(BallManagerRetrieve, KeyDelayAndClearReportTheTurnOnce) {
    BallWorld f;
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    f.Steps(5);
    f.manager->RetrieveBallWaitTime(1.0f);
    EXPECT_EQ(f.arrivals, 0);
    // The two waits bracket the one-second delay: nothing after 0.9 s, the report by 1.1 s.
    f.Seconds(0.9f);
    EXPECT_EQ(f.arrivals, 0);
    f.Seconds(0.2f);
    EXPECT_EQ(f.arrivals, 1);

    // A key brick that was also the last brick: the clear's retrieve ends the turn at once and the
    // key's late report is dropped.
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    f.Steps(5);
    f.manager->RetrieveBallWaitTime(1.0f);
    f.manager->RetrieveBall();
    EXPECT_EQ(f.arrivals, 2);
    // Twice the delay passes, so a report that was still pending would have raised the count to 3.
    f.Seconds(2.0f);
    EXPECT_EQ(f.arrivals, 2);
    f.manager->RetrieveBall();
    EXPECT_EQ(f.arrivals, 2) << "a turn that has ended does not end again";

    // An undo during the key's wait: the next turn hears nothing from the old one.
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    f.manager->RetrieveBallWaitTime(1.0f);
    // RestoreStage has to cancel the pending report, otherwise it would end the turn that the next
    // SetReady prepares.
    f.manager->RestoreStage();
    f.manager->SetReady();
    f.Seconds(2.0f);
    EXPECT_EQ(f.arrivals, 2);
}

TEST(BallManagerSpeed, SpeedUpDoublesFlyingAndLaterBalls) {
    BallWorld f;
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    // Two balls are in flight after six steps, the second having left in step 4.
    f.Steps(6);
    f.manager->SpeedUp();
    for (GameBallItem* ball : f.manager->shotBalls()) {
        EXPECT_NEAR(ball->velocity().Length(), 32.0f, 1e-3f);
    }
    // The third ball leaves in step 7, after the speed-up, and is the last in the list.
    f.Steps(3);
    EXPECT_NEAR(f.manager->shotBalls().back()->velocity().Length(), 32.0f, 1e-3f) << "launched after";

    // The next shot starts at normal speed again.
    f.manager->RetrieveBall();
    // Gives the retrieved balls time to get home before they are readied again.
    f.Seconds(0.5f);
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    EXPECT_NEAR(f.manager->shotBalls().front()->velocity().Length(), 16.0f, 1e-3f);
}

// Add-ball items dropped before the first landing wait for it; later ones fly home at once; items
// touched in a turn without a landing come home at the next round.
TEST(BallManagerAddBall, DroppedItemsJoinAtTheLanding) {
    BallWorld::Options low;
    low.ceiling = 0.8f;
    BallWorld f(low);
    f.manager->SetReady();
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    // The record carries just a type, which is what decides how many balls AddBuffBall adds.
    auto item = [](BUFF_TYPE type) {
        auto b = std::make_shared<GameBuffData>();
        b->type = type;
        return b;
    };
    f.manager->AddBuffBall(item(BUFF_TYPE::ADD_BALL_3));
    EXPECT_EQ(f.manager->ballCount(), 50) << "nothing before a landing";
    ASSERT_TRUE(f.StepUntil([&] { return f.manager->isArriveBall(); }, 200));
    // The 3 balls held back since before the landing join now; the 5 added next come at once,
    // which makes 58.
    EXPECT_EQ(f.manager->ballCount(), 53);
    f.manager->AddBuffBall(item(BUFF_TYPE::ADD_BALL_5));
    EXPECT_EQ(f.manager->ballCount(), 58);
    ASSERT_TRUE(f.StepUntil([&] { return AllBack(f); }));
    EXPECT_EQ(f.manager->arriveCount(), 58);
    EXPECT_EQ(f.manager->ballCountText(), "x58");

    f.manager->SetNextRound();
    // This world has no round to keep the total, so the test sets it: 3 + 5 = 8. SetReady then
    // arrives at 50 + 8 = 58, the number that already exists, and the added balls are not counted
    // twice.
    D::addBallWithBuff = 8;  // the round raised it on each touch
    f.manager->SetReady();
    EXPECT_EQ(f.manager->waitCount(), 58);

    // No landing this time: the item waits for the next round.
    f.Box("Saw", {0.0f, kFloorY + 0.5f}, {8.0f, 0.1f}, "block", "sawtooth");
    f.manager->ShotBall({1.0f, 5.0f, 0.0f});
    f.manager->AddBuffBall(item(BUFF_TYPE::ADD_BALL_1));
    ASSERT_TRUE(f.StepUntil([&] { return f.arrivals == 2; }));
    EXPECT_EQ(f.manager->ballCount(), 58);
    f.manager->SetNextRound();
    EXPECT_EQ(f.manager->ballCount(), 59);
}

TEST(BallManagerAddBall, ItemAndAdBonusAddFifty) {
    BallWorld f;
    const std::vector<std::string>& sounds = f.sound.cues;
    f.manager->SetReady();
    f.manager->ApplyItem(ITEM_TYPE::ADD_BALL);
    EXPECT_TRUE(D::enableAddBallWithItem);
    // The bonus reaches the waiting balls at once, without another SetReady.
    EXPECT_EQ(f.manager->waitCount(), 100);
    EXPECT_EQ(f.manager->ballCountText(), "x100");
    EXPECT_EQ(sounds, std::vector<std::string>{"addBall50"});
    f.manager->SetNextRound();
    EXPECT_FALSE(D::enableAddBallWithItem) << "once per turn";

    int readies = 0;
    // The comparison adds 1 only if the event arrives with the state at READY; other state changes
    // add 0.
    Controller::Ingame::m_eventChangeGameState.Add([&] { readies += D::m_state == GAME_STATE::READY; });
    f.manager->AddBallWithAds();
    EXPECT_TRUE(D::enableAddBallWithAds);
    EXPECT_EQ(readies, 1);
    f.manager->SetReady();
    // The item's bonus ended with the round, so 100 is 50 plus the ad's 50.
    EXPECT_EQ(f.manager->waitCount(), 100);
}

TEST(BallManagerSplash, SplashLayerIsClearedOnWaitingBalls) {
    BallWorld f;
    f.manager->SetReady();
    for (GameBallItem* ball : f.manager->waitBalls()) {
        ball->SetSplashLayer(true);
    }
    f.manager->SetDisableSplashBall();
    for (GameBallItem* ball : f.manager->waitBalls()) {
        EXPECT_FALSE(ball->IsSplashLayer());
        EXPECT_FALSE(ball->isFlying());
    }
}

TEST(BallManagerSplash, MarkersFollowSplashMode) {
    BallWorld f;
    Controller::Ingame::SetSplash(true, true);  // fires the splash event
    EXPECT_TRUE(f.manager->isSplashBall());
    Controller::Ingame::SetSplash(false, true);
    EXPECT_FALSE(f.manager->isSplashBall());
}

}  // namespace

namespace {

// Adds a ball the player already owns to the static list. Call it after building a BallWorld,
// whose constructor clears that list, and before the manager's Init. Mark one ball as selected.
std::shared_ptr<BallData> AddBall(int index, float radius, int addBalls, bool selected) {
    auto ball = std::make_shared<BallData>();
    ball->index = index;
    ball->radius = radius;
    ball->addBallCount = addBalls;
    ball->saveData = std::make_shared<SaveBall>();
    ball->saveData->index = index;
    ball->saveData->state = BALL_STATE::GET;
    ball->saveData->isSelect = selected;
    Data::Ball::ballDatas.push_back(ball);
    return ball;
}

}  // namespace

TEST(BallManagerSkin, SelectingABallChangesTheWaitingBallsAtOnce) {
    BallWorld f;
    AddBall(0, 13.0f, 0, true);
    AddBall(3, 14.0f, 2, false);
    f.manager->Init([] {});
    f.manager->SetReady();
    const std::string before = f.manager->m_objStartBall->GetBehaviour<engine::SpriteRenderer>()->sprite;
    EXPECT_EQ(f.manager->waitCount(), 50);

    Controller::Shop::SelectBall(3);
    const auto* marker = f.manager->m_objStartBall->GetBehaviour<engine::SpriteRenderer>();
    EXPECT_NE(marker->sprite, before);
    // The marker's size is the record's radius times 0.02, so 14 gives 0.28 and the first ball's
    // 13 would give 0.26.
    EXPECT_NEAR(marker->size.x, 14.0f * 0.02f, 1e-5);
    EXPECT_EQ(f.manager->waitCount(), 52) << "the new ball's bonus balls join before the shot";

    // A manager that is gone no longer listens.
    f.manager->node()->SetActive(false);
    Controller::Shop::SelectBall(0);
    EXPECT_NEAR(marker->size.x, 14.0f * 0.02f, 1e-5);
}
