// The screens around an attempt, played through the UI driver on the real popups: result,
// ready, the opening banner, the gem rain and bursts.
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/app/StartupWorld.h"

#include "app/UiDriver.h"
#include "engine/core/Node.h"
#include "engine/ui/UiSystem.h"
#include "progress/ControllerUser.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIPopupGemEffect.h"
#include "ui/ingame/UIPopupGetGemEffectMulti.h"
#include "ui/ingame/UIPopupReady.h"
#include "ui/ingame/UIPopupResult.h"
#include "ui/ingame/UIResultStar.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using startup_test::Device;
using startup_test::Launch;
using testing_support::TempDir;
using D = Data::Ingame;
using STAR = UIResultStar::STAR_STATE;

// A launch with the UI driver on its frames: input before each frame, the trace after it.
struct Driven {
    // The launch is built first because attaching the UI system needs its loop and scene tree.
    explicit Driven(const std::filesystem::path& dir, Device device = {}) : launch(dir, device) {
        // Touches reach the UI as in the app.
        engine::ui::UiSystem::Attach(launch.world.loop, launch.world.tree);
    }
    // Plays the steps to their end; false (with the driver's reason) when one fails.
    bool Play(const std::string& stepsJson, int maxFrames = 20000) {
        std::vector<plinkora::UiDriver::Step> steps;
        std::string error;
        // A malformed step list is reported as a test failure with the parser's reason, and no
        // frame is run.
        if (!plinkora::UiDriver::Parse(stepsJson, steps, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // Each call gets a new driver, but the trace and the frame number carry on, so a later
        // call adds to the record of an earlier one.
        driver = std::make_unique<plinkora::UiDriver>(std::move(steps), true, trace);
        status = plinkora::UiDriver::Status::Running;
        // As the app runs it: the step's input goes in before the frame, the trace comes after it.
        for (int k = 0; k < maxFrames && status == plinkora::UiDriver::Status::Running; ++k, ++frame) {
            driver->BeforeFrame(launch.world.tree, nullptr, frame);
            launch.Step();
            status = driver->AfterFrame(launch.world.tree, frame);
        }
        // Running out of frames leaves the status at Running, which counts as a failure just as a
        // failed step does.
        const bool done = status == plinkora::UiDriver::Status::Done;
        EXPECT_TRUE(done) << driver->failure() << "\n" << trace.str();
        return done;
    }
    // Popups in the order they finished opening.
    std::vector<std::string> Opened() const {
        std::vector<std::string> names;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            // Each trace line has to be a complete JSON object; anything else written to the
            // stream would make the parse throw.
            const auto j = nlohmann::json::parse(line);
            if (j["event"] == "popup" && j["open"] == true) {
                names.push_back(j["name"].get<std::string>());
            }
        }
        return names;
    }
    // Texts of the last opening of a popup.
    std::vector<std::string> TextsOf(const std::string& popup) const {
        std::vector<std::string> texts;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] == "popup" && j["open"] == true && j["name"] == popup) {
                // Assigning replaces what an earlier opening left, so the last one wins. The
                // button labels are then added to the same list, and callers can look for either
                // kind.
                texts = j["texts"].get<std::vector<std::string>>();
                for (const auto& b : j["buttons"]) {
                    texts.push_back(b["text"].get<std::string>());
                }
            }
        }
        return texts;
    }
    template <class T>
    T* Open() const {
        // Gives null when there is no UI manager as well as when the popup is not open, so callers
        // can poll it from frame to frame.
        UIManager* ui = UIManager::Instance();
        return ui ? ui->GetOpenPopup<T>() : nullptr;
    }

    // Members are destroyed in reverse order, so the driver goes before the trace it was given and
    // the launch goes last.
    Launch launch;
    std::ostringstream trace;
    std::unique_ptr<plinkora::UiDriver> driver;
    plinkora::UiDriver::Status status = plinkora::UiDriver::Status::Done;
    // Not reset between calls of Play, so frame numbers keep rising through the whole run.
    int frame = 0;
};

// Compares whole strings: "Level 2" does not match "Level 20".
bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Level 1 cleared with three aimed drags, as a player would.
const char* kClearLevelOne = R"(
  {"waitFor": "READY", "max": 1200}, {"wait": 5},
  {"drag": [[270, 800], [20, 862]], "frames": 10}, {"waitFor": "READY", "max": 2000},
  {"drag": [[270, 800], [20, 862]], "frames": 10}, {"waitFor": "READY", "max": 2000},
  {"drag": [[270, 800], [20, 862]], "frames": 10}, {"waitFor": "UIPopupResult", "max": 2000})";

// A fragment without brackets, like the one above, so that tests can join several into one list;
// the caller supplies the brackets and the commas between.
const char* kRetryAndPlay = R"(
  {"click": "UIPopupResult/retry"}, {"waitFor": "UIPopupReady", "max": 600},
  {"click": "UIPopupReady/play"}, {"waitFor": "READY", "max": 1200})";

TEST(ResultFlow, ClearResultNextReadyPlay) {
    TempDir dir;
    Driven run(dir.path);
    ASSERT_TRUE(run.Play(std::string("[") + kClearLevelOne + R"(,
      {"click": "UIPopupResult/next"}, {"waitFor": "UIPopupReady", "max": 600},
      {"click": "UIPopupReady/play"}, {"waitFor": "READY", "max": 1200}])"));
    // The whole list is compared, so an extra popup or a changed order fails too. The start banner
    // appears twice, once for level 1 and once for level 2.
    const std::vector<std::string> want = {"UIPopupStartEffect", "UIPopupResult", "UIPopupReady",
                                           "UIPopupStartEffect"};
    EXPECT_EQ(run.Opened(), want);
    EXPECT_TRUE(Contains(run.TextsOf("UIPopupResult"), "Level 2")) << "the next button names the next level";
    EXPECT_TRUE(Contains(run.TextsOf("UIPopupReady"), "Level 2"));
    EXPECT_EQ(D::level, 2);
    EXPECT_EQ(run.launch.world.tree.activeScene(), "SceneGame");
}

TEST(ResultFlow, LossContinueDeclineResultRetryReadyPlay) {
    TempDir dir;
    Driven run(dir.path);
    // These frames run without a driver, so the banner of the first start is not in the trace and
    // the expected list below begins with the continue popup.
    ASSERT_TRUE(run.launch.StepUntilReady());
    // A brick reached the bottom row: the round's loss, as the field reports it.
    Controller::Ingame::ChangeState(GAME_STATE::DIE);
    ASSERT_TRUE(run.Play(std::string(R"([
      {"waitFor": "UIPopupContinue", "max": 600}, {"click": "UIPopupContinue/close"},
      {"waitFor": "UIPopupResult", "max": 600},)") +
                         kRetryAndPlay + "]"));
    const std::vector<std::string> want = {"UIPopupContinue", "UIPopupResult", "UIPopupReady",
                                           "UIPopupStartEffect"};
    EXPECT_EQ(run.Opened(), want);
    const auto texts = run.TextsOf("UIPopupResult");
    EXPECT_TRUE(Contains(texts, "Retry"));
    EXPECT_FALSE(Contains(texts, "Level 2")) << "no next button after a loss";
    // A retry after a loss stays on level 1.
    EXPECT_EQ(D::level, 1);
}

// Stars as the result shows them: those earned before glow at once, only new ones fly in.
TEST(ResultFlow, OnlyNewStarsFlyIn) {
    struct Case {
        int before;  // best stars before this attempt
        int earned;  // stars of this clear
        std::vector<STAR> atOpen;
        int flying;  // stars that fly in afterwards
    };
    // In each case the larger of the two star counts is 3, which is why the last loop can expect
    // three glowing stars. The first case clears with fewer stars than before: nothing flies and
    // the old three stay. The third has one star already, so 3 - 1 = 2 fly in.
    const std::vector<Case> cases = {
        {3, 2, {STAR::WAIT_EFFECT, STAR::WAIT_EFFECT, STAR::WAIT_EFFECT}, 0},
        {0, 3, {STAR::DISABLE, STAR::DISABLE, STAR::DISABLE}, 3},
        {1, 3, {STAR::WAIT_EFFECT, STAR::DISABLE, STAR::DISABLE}, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder and launch, so stars saved by one cannot reach the next.
        TempDir dir;
        Device device;
        device.testStage = true;
        device.testOpenStage = 4;
        Driven run(dir.path, device);
        ASSERT_TRUE(run.launch.StepUntilReady());
        D::level = 2;  // levels before 4 hold 3 stars from the test stage
        auto level = Data::Level::GetLevelData(2);
        // The earlier best is written straight into the save data, with a lock state to match: 0
        // stars go with an open level, more with a completed one.
        level->saveData->star = c.before;
        level->saveData->state = c.before > 0 ? LOCK_STATE::COMPLETE : LOCK_STATE::OPEN;
        // Picks a score that earns the wanted stars: one above the top mark for 3, exactly the
        // second mark for 2, and 1 point for a single star. The marks are read when the case runs,
        // so a change in the level's scoring carries through.
        D::score = c.earned == 3 ? D::maxStarScore + 1 : c.earned == 2 ? D::secondStarScore : 1;
        Controller::Ingame::ChangeState(GAME_STATE::CLEAR);
        UIPopupResult* result = nullptr;
        // Stops in the frame where the popup is first found open, so the states read next are
        // those before any star has flown.
        for (int k = 0; k < 900 && !result; ++k) {
            run.launch.Step();
            result = run.Open<UIPopupResult>();
        }
        ASSERT_NE(result, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result->m_arrayUIStars[static_cast<std::size_t>(i)]->state(),
                      c.atOpen[static_cast<std::size_t>(i)])
                << c.before << "->" << c.earned << " star " << i;
        }
        int flown = 0;
        // Remembers which stars have been counted, because a star stays in its flying state for
        // several frames and would otherwise be counted in each of them.
        std::vector<bool> seen(3, false);
        // The first 30 frames are watched whatever the popup says, in case it reports its effect
        // as done before the first star has started. After that the loop ends when the effect is
        // done, or at 180 frames.
        for (int k = 0; k < 180 && (k < 30 || !result->isStarEffectDone()); ++k) {
            run.launch.Step();
            for (int i = 0; i < 3; ++i) {
                if (!seen[static_cast<std::size_t>(i)] &&
                    result->m_arrayUIStars[static_cast<std::size_t>(i)]->state() == STAR::APEAR_EFFECT) {
                    seen[static_cast<std::size_t>(i)] = true;
                    ++flown;
                }
            }
        }
        // One more second lets the last star settle into its glow before the final states are
        // read.
        run.launch.Step(60);
        EXPECT_EQ(flown, c.flying) << c.before << "->" << c.earned;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result->m_arrayUIStars[static_cast<std::size_t>(i)]->state(), STAR::WAIT_EFFECT)
                << "all three glow in the end, star " << i;
        }
    }
}

TEST(ResultFlow, NextOnTheLastLevelOpensTheLastLevelAgain) {
    TempDir dir;
    Device device;
    device.testStage = true;
    // The number has to reach the end of the level table; the assertion below stops the test if
    // the round did not start on the last level.
    device.testOpenStage = 1000;
    Driven run(dir.path, device);
    ASSERT_TRUE(run.launch.StepUntilReady());
    // Takes the final entry as the last level, which relies on the table being non-empty and in
    // level order.
    const int last = Data::Level::levelDatas.back()->level;
    ASSERT_EQ(D::level, last) << "the test stage opens the last level";
    Controller::Ingame::ChangeState(GAME_STATE::CLEAR);
    ASSERT_TRUE(run.Play(R"([{"waitFor": "UIPopupResult", "max": 900},
      {"click": "UIPopupResult/next"}, {"waitFor": "UIPopupReady", "max": 600}])"));
    const std::string label = "Level " + std::to_string(last);
    // With no level after it, the next button carries the last level's own number, and the ready
    // popup repeats it.
    EXPECT_TRUE(Contains(run.TextsOf("UIPopupResult"), label));
    EXPECT_TRUE(Contains(run.TextsOf("UIPopupReady"), label));
    EXPECT_EQ(D::level, last);
}

// Returns -1 when no save is loaded, a value that cannot be taken for an empty balance.
int Gems() {
    return Data::User::userData.saveData ? Data::User::userData.saveData->gem : -1;
}
// Gems already owed to the player but not yet in the balance; a rain moves them over as it lands.
int Pending() {
    return Data::User::userData.saveData ? Data::User::userData.saveData->prevGem : -1;
}

// A reward rains N gems: each credits reward / N as it lands, the rest waits for the next start.
TEST(ResultFlow, GemRainCreditsWholeSharesAndTheRestAtTheNextStart) {
    constexpr int N = UIPopupGemEffect::kRainCount;
    // The rewards cover the ways a division can fall out. 2 * N gives shares of 2 with nothing
    // left. N - 1 is less than one gem per share, so the rain credits 0 and the whole reward stays
    // pending.
    for (const int reward : {20, 2 * N, N - 1}) {
        TempDir dir;
        // Declared outside the inner block because the balance is compared again after the second
        // launch.
        int before = 0;
        {
            Driven run(dir.path);
            ASSERT_TRUE(run.launch.StepUntilReady());
            before = Gems();
            // The reward is booked as pending before the rain opens, so it is already owed while
            // the gems are in the air.
            Controller::User::AddPrevGem(reward);
            auto* rain = UIManager::Instance()->OpenPopup<UIPopupGemEffect>(0.0f, false, false);
            ASSERT_NE(rain, nullptr);
            bool completed = false;
            rain->SetData(reward, [&completed] { completed = true; });
            for (int k = 0; k < 300 && !completed; ++k) {
                run.launch.Step();
            }
            // One more frame after the callback, so that the popup has left the open list before
            // that is checked.
            run.launch.Step();
            EXPECT_TRUE(completed);
            EXPECT_EQ(run.Open<UIPopupGemEffect>(), nullptr) << "the rain closes itself";
            // Integer division drops the remainder, so N times the share is what landed. The next
            // check expects exactly the rest, and the two add up to the reward.
            EXPECT_EQ(Gems() - before, N * (reward / N)) << reward;
            EXPECT_EQ(Pending(), reward - N * (reward / N)) << reward;
            // Ends the first session before a second one starts on the same folder, which has to
            // find what this one saved.
            run.launch.startup.Finish();
        }
        // Starts again on the same folder, so the balance checked below comes from the save and
        // not from memory.
        Driven next(dir.path);
        ASSERT_TRUE(next.launch.StepUntilReady());
        EXPECT_EQ(Gems() - before, reward) << "the remainder is credited at the next start";
        EXPECT_EQ(Pending(), 0);
    }
}

TEST(ResultFlow, QuittingDuringARainLosesNoGem) {
    TempDir dir;
    int before = 0;
    {
        Driven run(dir.path);
        ASSERT_TRUE(run.launch.StepUntilReady());
        before = Gems();
        Controller::User::AddPrevGem(20);
        auto* rain = UIManager::Instance()->OpenPopup<UIPopupGemEffect>(0.0f, false, false);
        ASSERT_NE(rain, nullptr);
        // The empty callback is enough here, since the session ends before the rain does.
        rain->SetData(20, {});
        run.launch.Step(38);  // some gems have landed, others are still falling
        // These two bounds show that the session really stops in the middle of the rain; if none
        // or all of the shares had landed, the test would not cover an interruption.
        EXPECT_GT(Gems(), before);
        EXPECT_LT(Gems(), before + 16);
        run.launch.startup.Finish();
    }
    Driven next(dir.path);
    ASSERT_TRUE(next.launch.StepUntilReady());
    // The gems that landed and those still pending add up to the full 20 after the restart, none
    // lost and none paid twice.
    EXPECT_EQ(Gems() - before, 20);
}

TEST(ResultFlow, TwoBurstsCloseThePopupOnlyAfterBoth) {
    TempDir dir;
    Driven run(dir.path);
    ASSERT_TRUE(run.launch.StepUntilReady());
    const int before = Gems();
    // Books both bursts at once: 10 for the first and 20 for the second.
    Controller::User::AddPrevGem(30);
    auto* multi = UIManager::Instance()->OpenPopup<UIPopupGetGemEffectMulti>(0.0f, true, false);
    ASSERT_NE(multi, nullptr);
    int done = 0;
    multi->SetData(10, [&done] { ++done; });
    // The second burst starts 50 frames later, while the first is still in use, as the count of 2
    // below confirms. The two therefore overlap but end at different times.
    run.launch.Step(50);
    multi->SetData(20, [&done] { ++done; });
    EXPECT_EQ(multi->usedCount(), 2);
    // Stops at the first finished burst, so the balance can be checked between the two endings.
    for (int k = 0; k < 400 && done < 1; ++k) {
        run.launch.Step();
    }
    ASSERT_EQ(done, 1);
    // Exactly 10, so in this frame the first burst is paid in full and the second has not credited
    // anything yet.
    EXPECT_EQ(Gems() - before, 10);
    EXPECT_NE(run.Open<UIPopupGetGemEffectMulti>(), nullptr) << "the second burst is still flying";
    for (int k = 0; k < 400 && done < 2; ++k) {
        run.launch.Step();
    }
    // Gives the popup a frame to close after the second callback, before it is looked up again.
    run.launch.Step();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Gems() - before, 30);
    EXPECT_EQ(run.Open<UIPopupGetGemEffectMulti>(), nullptr);
    // 30 were booked and 10 + 20 credited, so nothing is left for the next start.
    EXPECT_EQ(Pending(), 0);
}

}  // namespace
