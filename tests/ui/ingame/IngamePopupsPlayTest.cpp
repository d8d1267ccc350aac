// The in-game popups in the real application: the back key, the pause, the continue offer and
// the tutorials, driven through their buttons as a player would.
#include "data/DataLoad.h"
#include "ingame/FieldRecords.h"
#include "ingame/IngameData.h"
#include "tests/app/StartupWorld.h"

#include "balls/GameBallItem.h"
#include "balls/GameBallManager.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerUser.h"
#include "round/GameManager.h"
#include "round/SceneGame.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIPopupContinue.h"
#include "ui/ingame/UIPopupPause.h"
#include "ui/ingame/UIPopupTutorialFocusItem.h"
#include "ui/ingame/UIPopupTutorialItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;
using startup_test::Launch;

// Each test launches the whole application and advances it frame by frame. The helpers look up the
// round, the balls and the popups in the running scene, while the tests read the game's state from
// the static Data::Ingame.
class IngamePopupsPlay : public ::testing::Test {
protected:
    // Level 1 is where an untouched device starts; higher levels are reached through the device's
    // test stage settings. Returns nothing because ASSERT_TRUE may only be used in functions
    // returning void.
    void Start(int level) {
        startup_test::Device device;
        if (level > 1) {
            device.testStage = true;
            device.testOpenStage = level;
        }
        launch = std::make_unique<Launch>(dir.path, device);
        ASSERT_TRUE(launch->StepUntilReady()) << "the round never waited for a shot";
    }
    // Looked up anew on each call, so no pointer is kept from a scene that has since been
    // replaced.
    GameManager* Round() const { return SceneGame::Find(launch->world.tree).gameManager; }
    GameBallManager* Balls() const { return SceneGame::Find(launch->world.tree).ballManager; }
    static UIManager& Ui() { return *UIManager::Instance(); }
    // The condition is tested before each frame, so one that already holds costs no step. It is
    // asked once more at the end, so that a condition met by the last allowed frame still counts.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int k = 0; k < maxFrames && !done(); ++k) {
            launch->Step();
        }
        return done();
    }
    template <class T>
    bool StepUntilOpen(int maxFrames = 600) {
        // A popup can be found as soon as it starts to open; this also waits for the opening to
        // finish, which matters where the next input needs a fully open popup.
        return StepUntil(
            [] {
                T* p = Ui().GetOpenPopup<T>();
                return p && p->IsOpenComplete();
            },
            maxFrames);
    }
    void PressBack() {
        engine::Input::InjectBackKey();
        launch->Step();
    }
    // Press, drag and release at the same field position, handed straight to the round without
    // passing through screen input.
    void Shoot() {
        Round()->OnPointDown({0.4f, 3.0f, 0.0f});
        Round()->OnDrag({0.4f, 3.0f, 0.0f});
        Round()->OnPointUp({0.4f, 3.0f, 0.0f});
    }
    static int Gems() { return Data::User::userData.saveData->gem; }
    // Rows (from the bottom) that hold a brick.
    static std::vector<int> OccupiedRows() {
        // Rows are added from the bottom up, and the inner loop stops at the first brick, so the
        // result is ascending without duplicates.
        std::vector<int> rows;
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
                if (TileBrick(D::m_arrayTiles.Get(x, y))) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    // Declared before `launch` so that it is destroyed after it: the application is gone before
    // its directory is.
    testing_support::TempDir dir;
    std::unique_ptr<Launch> launch;
};

TEST_F(IngamePopupsPlay, BackKeyInATurnPausesBallsAndTimersUntilThePauseCloses) {
    Start(1);
    Shoot();
    ASSERT_TRUE(StepUntil([this] { return !Balls()->shotBalls().empty(); }, 120));
    // Lets the ball get under way, so the position recorded below is one in flight.
    launch->Step(10);
    ASSERT_EQ(D::m_state, S::SHOT);
    ASSERT_TRUE(Round()->isSpeedUpTimerRunning());

    PressBack();
    ASSERT_NE(Ui().GetOpenPopup<UIPopupPause>(), nullptr) << "the back key opens the pause";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    GameBallItem* ball = Balls()->shotBalls().front();
    const engine::Vector3 held = ball->node()->position();
    const double gameTime = engine::Time::time();
    // Longer than the speed-up's five seconds: nothing moves and nothing comes due.
    launch->Step(400);
    EXPECT_EQ(ball->node()->position(), held);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_EQ(D::m_state, S::SHOT);
    EXPECT_FALSE(Balls()->isSpeedUp());
    EXPECT_TRUE(Round()->isSpeedUpTimerRunning());

    // The popup has to finish opening while the time scale is 0, so its opening cannot depend on
    // scaled game time.
    ASSERT_TRUE(StepUntilOpen<UIPopupPause>());
    PressBack();  // fully open: the key closes it
    ASSERT_TRUE(StepUntil([] { return Ui().GetOpenPopup<UIPopupPause>() == nullptr; }, 60));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    launch->Step(5);
    EXPECT_GT(engine::Time::time(), gameTime);
    // The ball may have landed or the turn ended during these frames. The pointer is compared with
    // the front of the live list before it is used, and the movement check is skipped if it no
    // longer matches.
    if (D::m_state == S::SHOT && !Balls()->shotBalls().empty() && Balls()->shotBalls().front() == ball) {
        EXPECT_NE(ball->node()->position(), held) << "the balls fly on";
    }
}

TEST_F(IngamePopupsPlay, ContinueCountsTenSecondsOfGameTimeThenTheResultStandInRetries) {
    Start(1);
    // Sets the state directly instead of playing until the bricks come down.
    Controller::Ingame::ChangeState(S::DIE);  // a brick on the bottom line
    // Waits only until the offer exists, so that the first number is read before the countdown has
    // moved on.
    ASSERT_TRUE(StepUntil([] { return Ui().GetOpenPopup<UIPopupContinue>() != nullptr; }, 200));
    UIPopupContinue* offer = Ui().GetOpenPopup<UIPopupContinue>();
    EXPECT_EQ(offer->shownSeconds(), 10) << "the countdown starts at 10";
    ASSERT_TRUE(StepUntilOpen<UIPopupContinue>(60));

    // Steps are counted as 60 frames to the second, so this uses up about half of the ten seconds.
    launch->Step(60 * 5);
    const float atPause = offer->timer();
    // The HUD's pause button opens the pause over the offer: its countdown holds.
    ASSERT_NE(Ui().OpenPopup<UIPopupPause>(), nullptr);
    // Ten seconds of frames, enough to run out the remaining half if the pause did not hold it.
    launch->Step(600);
    EXPECT_EQ(offer->timer(), atPause);
    EXPECT_NE(Ui().GetOpenPopup<UIPopupContinue>(), nullptr);
    Ui().ClosePopup<UIPopupPause>();

    // About five seconds are left, so a limit of six leaves some slack without hiding a countdown
    // that started over.
    ASSERT_TRUE(StepUntil([] { return Ui().GetOpenPopup<UIPopupContinue>() == nullptr; }, 60 * 6));
    // Reads the offer after it has closed, which relies on closed popups being kept rather than
    // destroyed.
    EXPECT_GE(offer->timer(), offer->m_maxTimer) << "declined only when the ten seconds ran out";
    // No result view yet: the round treats it as closed and the level starts again.
    ASSERT_TRUE(launch->StepUntilReady());
    EXPECT_EQ(D::level, 1);
    EXPECT_EQ(D::continueGemCount, 0);
}

TEST_F(IngamePopupsPlay, GemContinueTakesThePriceClearsThreeRowsAndPlayResumes) {
    Start(1);
    const std::vector<int> before = OccupiedRows();
    ASSERT_FALSE(before.empty());
    // Adds the difference, so the balance is exactly 500 whatever the player started with, and 500
    // - 200 leaves the 300 checked below.
    Controller::User::AddGem(500 - Gems());
    Controller::Ingame::ChangeState(S::DIE);
    ASSERT_TRUE(StepUntilOpen<UIPopupContinue>(200));
    UIPopupContinue* offer = Ui().GetOpenPopup<UIPopupContinue>();
    ASSERT_TRUE(offer->m_btnGem.Get()->node()->activeInHierarchy());
    offer->m_btnGem.Get()->Click();

    // No frame runs between the click and these checks: payment, counter and closing all happen
    // within the click itself.
    EXPECT_EQ(Gems(), 300) << "the first gem continue costs 200";
    EXPECT_EQ(D::continueGemCount, 1);
    EXPECT_EQ(Ui().GetOpenPopup<UIPopupContinue>(), nullptr);
    ASSERT_TRUE(StepUntil([] { return D::m_state == S::READY; }, 180));
    const std::vector<int> after = OccupiedRows();
    // The rows are in ascending order, so the first three are the lowest ones holding bricks. A
    // level with fewer is checked for as many as it has.
    for (std::size_t k = 0; k < before.size() && k < 3; ++k) {
        EXPECT_EQ(std::count(after.begin(), after.end(), before[k]), 0)
            << "row " << before[k] << " is cleared";
    }
}

TEST_F(IngamePopupsPlay, FreeItemLevelTeachesTheItemAndTheFocusLetsThePressThrough) {
    Start(5);
    ASSERT_TRUE(D::freeItemInfo.has_value()) << "level 5 brings the first free item";
    ASSERT_TRUE(StepUntilOpen<UIPopupTutorialItem>(300));
    UIPopupTutorialItem* tutorial = Ui().GetOpenPopup<UIPopupTutorialItem>();
    EXPECT_EQ(tutorial->m_type, D::freeItemInfo->type);

    // The item buttons of the bottom bar: the scene's HUD when it has one, else a stand-in bar
    // under the popups as the HUD is.
    int clicks[2] = {0, 0};
    engine::ui::Button* slots[2] = {};
    launch->world.tree.ForEachBehaviour([&](engine::Behaviour& b) {
        auto* button = dynamic_cast<engine::ui::Button*>(&b);
        const engine::Node* parent = b.node() ? b.node()->parent() : nullptr;
        // The empty body is intended: the loop climbs to the bottom bar and ends with null when
        // the button is not inside one.
        for (; parent && parent->name() != UIPopupTutorialFocusItem::kBottomName; parent = parent->parent()) {
        }
        for (int i = 0; i < 2; ++i) {
            // Keeps the first match for each slot, so a later button of the same name does not
            // replace it.
            if (button && parent && !slots[i] && b.node()->name() == "item" + std::to_string(i)) {
                slots[i] = button;
            }
        }
    });
    if (!slots[0] || !slots[1]) {
        engine::Node* hud = launch->world.tree.CreateNode("HudStandIn");
        hud->AddBehaviour<engine::ui::Canvas>();
        engine::Node* bottom = engine::ui::CreateStretchNode(hud, UIPopupTutorialFocusItem::kBottomName);
        for (int i = 0; i < 2; ++i) {
            // The slots are 130 apart and 120 wide, which leaves a gap of 10, so a tap at one
            // centre cannot hit the other.
            engine::Node* b = engine::ui::CreateRectNode(bottom, "item" + std::to_string(i),
                                                         {-290.0f + 130.0f * i, -700.0f}, {120.0f, 120.0f});
            b->AddBehaviour<engine::ui::Image>();
            slots[i] = b->AddBehaviour<engine::ui::Button>();
        }
    }
    for (int i = 0; i < 2; ++i) {
        // `i` is captured by value, since the handler runs after the loop has ended; `clicks` is
        // shared by reference so the test can read the counts.
        slots[i]->onClick.Add([&clicks, i] { ++clicks[i]; });
    }
    launch->Step();

    tutorial->m_btnOK.Get()->Click();
    ASSERT_TRUE(StepUntil([] { return Ui().GetOpenPopup<UIPopupTutorialFocusItem>() != nullptr; }, 60));
    EXPECT_EQ(Ui().GetOpenPopup<UIPopupTutorialItem>(), nullptr);
    launch->Step(2);

    // The item's type doubles as its slot number, so it must be 0 or 1 here, and 1 - target is the
    // other slot.
    const int target = static_cast<int>(D::freeItemInfo->type);
    auto tap = [this](engine::ui::Button* button) {
        const engine::Vector3 at = button->node()->position();  // screen pixels, y up
        // Pointer positions count down from the top, so y is flipped: on a screen 1624 high, a
        // node at 100 is tapped at 1524.
        const engine::Vector2 screen{at.x, static_cast<float>(engine::Screen::height()) - at.y};
        for (engine::PointerPhase phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
            engine::PointerEvent e{phase, screen};
            // Goes through the event system instead of calling Click(), because only hit testing
            // shows whether the popup covers a button or lets the press through.
            engine::ui::EventSystem::Main().Process(&launch->world.tree, {&e, 1}, screen,
                                                    phase == engine::PointerPhase::Down);
        }
    };
    tap(slots[target]);
    tap(slots[1 - target]);
    EXPECT_EQ(clicks[target], 1) << "the press reaches the button under the hand";
    EXPECT_EQ(clicks[1 - target], 0) << "the other slot is covered";
}

}  // namespace
