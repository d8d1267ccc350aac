/*
 * Drives launches from the boot scene onward and checks which scenes they pass, which language and
 * level they end in, and which options are refused. A Device carries the locale, country and
 * test-stage options into a Launch, which notes the active scene after each frame, so a scene
 * already left can still be asked for with Visited. The terms test runs two launches over one data
 * folder, the first destroyed before the second begins, to show what is remembered between starts.
 */
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "scenes/UITermsKR.h"
#include "tests/app/StartupWorld.h"

#include "engine/core/SceneTree.h"
#include "engine/io/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progress/ControllerUser.h"
#include "save/Save.h"
#include "services/GameServiceManager.h"
#include "data/DataLoad.h"
#include "ui/SoundManager.h"
#include "ui/TranslateManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using startup_test::Device;
using startup_test::Launch;
using testing_support::TempDir;

namespace {

// Gives null when the terms scene is not in the tree or holds no such view, so callers check
// before use. The tree owns the view.
UITermsKR* TermsView(Launch& launch) {
    engine::Node* root = launch.world.tree.Find("SceneTerm");
    return root ? root->GetBehaviourInChildren<UITermsKR>() : nullptr;
}

// A file that cannot be opened yields an empty string, so a search in the result fails rather than
// the read.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(StartupFlow, FreshDataDirReachesLevelOneInTheLocaleLanguage) {
    TempDir dir;
    Device device;
    device.locale = "ja_JP.UTF-8";
    Launch launch(dir.path, device);

    // Boot, 0.5 s, the faded change to the title, 0.2 s there, the plain change: under a second.
    ASSERT_TRUE(launch.StepUntilScene("SceneGame"));
    // At 1/60 s a frame, 60 frames are one second.
    EXPECT_LE(launch.frames, 60);
    ASSERT_TRUE(launch.StepUntilReady());
    EXPECT_TRUE(launch.Visited("SceneTitle"));
    EXPECT_FALSE(launch.Visited("SceneTerm"));
    EXPECT_EQ(Data::Ingame::level, 1);
    // The fresh folder holds no earlier choice, so the language comes from the locale: ja_JP.UTF-8
    // gives JA.
    EXPECT_EQ(Save::Setting::saveSetting->language, LANGUAGE_TYPE::JA);
    EXPECT_EQ(TranslateManager::Instance().GetCurrentLanguage(), LANGUAGE_TYPE::JA);
    EXPECT_FALSE(Save::UserData::localUserData->isFirstPlay);

    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->IsInitialised());
    EXPECT_EQ(sound->currentBGM(), SoundManager::SOUND_BGM_TYPE::bgm);
}

// Without the configured ids every first clear went to leaderboard "" and was dropped.
TEST(StartupFlow, BootSetsTheLevelLeaderboardIds) {
    // Emptied first, so ids set by an earlier launch in this process cannot make the test pass.
    Data::Achievement::SetLeaderboardIDs("", "");
    TempDir dir;
    Launch launch(dir.path);
    ASSERT_TRUE(launch.StepUntilScene("SceneGame"));
    // Checked apart from the comparison below, which two empty ids would also satisfy.
    EXPECT_FALSE(Data::Achievement::GetLeaderboardID().empty());
    EXPECT_EQ(Data::Achievement::GetLeaderboardID(), GameServiceManager::LevelLeaderboardID());
}

TEST(StartupFlow, KoreanDeviceShowsTermsUntilBothAreAccepted) {
    TempDir dir;
    Device device;
    device.locale = "ko_KR.UTF-8";
    {
        Launch launch(dir.path, device);
        ASSERT_TRUE(launch.StepUntilScene("SceneTerm"));
        launch.Step(5);
        UITermsKR* view = TermsView(launch);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->m_textUsed && view->m_textPersonal);
        EXPECT_FALSE(view->m_textUsed->text.empty());
        EXPECT_FALSE(view->m_textPersonal->text.empty());
        // A height above zero shows that the text was given room by the layout, not just a string.
        EXPECT_GT(engine::ui::RectOf(view->m_textUsed->node())->size().y, 0.0f);

        // One toggle is not enough; turning it off again only plays the sound.
        view->m_toggleUsed->SetIsOn(true);
        view->m_toggleUsed->SetIsOn(false);
        view->m_togglePersonal->SetIsOn(true);
        // 120 frames are 2 s, about twice the wait that follows accepting both, so a change of
        // scene started by one toggle would show here.
        launch.Step(120);
        EXPECT_EQ(launch.world.tree.activeScene(), "SceneTerm");
        EXPECT_TRUE(view->m_togglePersonal->interactable);

        view->m_toggleUsed->SetIsOn(true);
        // Both toggles lock inside the SetIsOn call, before another frame runs, so the acceptance
        // cannot be taken back during the wait.
        EXPECT_FALSE(view->m_toggleUsed->interactable);
        EXPECT_FALSE(view->m_togglePersonal->interactable);
        launch.Step(57);  // 0.95 s: still waiting
        EXPECT_EQ(launch.world.tree.activeScene(), "SceneTerm");
        EXPECT_EQ(engine::SettingsStore::Instance().GetInt(Controller::User::kTermKR, 0), 0);
        // 57 + 5 = 62 frames, about 1.03 s, which takes the wait past one second; the setting was
        // still 0 at 0.95 s.
        launch.Step(5);
        EXPECT_EQ(engine::SettingsStore::Instance().GetInt(Controller::User::kTermKR, 0), 1);
        // Written at once, not with the next save.
        EXPECT_NE(FileText(dir.path / "settings.json").find("\"TermKR\""), std::string::npos);
        ASSERT_TRUE(launch.StepUntilReady());
        EXPECT_TRUE(launch.Visited("SceneTitle"));
    }
    // Same folder, new start: the stored acceptance keeps the terms scene from appearing again.
    Launch again(dir.path, device);
    ASSERT_TRUE(again.StepUntilReady());
    EXPECT_FALSE(again.Visited("SceneTerm"));
}

// A given country outranks the locale: en_US with KR shows the terms, ko_KR with US does not. An
// empty country leaves the decision to the locale.
TEST(StartupFlow, CountryOptionDecidesTheTermsScene) {
    struct Case {
        const char* locale;
        const char* country;
        bool terms;
    };
    for (const Case& c : {Case{"en_US.UTF-8", "KR", true}, Case{"ko_KR.UTF-8", "US", false},
                          Case{"de_DE.UTF-8", "", false}}) {
        TempDir dir;
        Device device;
        device.locale = c.locale;
        device.country = c.country;
        Launch launch(dir.path, device);
        // A launch without terms is run on to SceneGame, past the point where SceneTerm would have
        // come; stopping sooner would prove nothing.
        ASSERT_TRUE(launch.StepUntilScene(c.terms ? "SceneTerm" : "SceneGame"))
            << c.locale << " " << c.country;
        EXPECT_EQ(launch.Visited("SceneTerm"), c.terms) << c.locale << " " << c.country;
    }
}

// The pairs fail for a language that is too long, a country of three letters and a digit in the
// language. Each must give code 2 and exactly one line on stderr.
TEST(StartupFlow, BadLocaleOptionsAreRefused) {
    for (const auto& [lang, country] :
         {std::pair{"english", ""}, std::pair{"EN", "KOR"}, std::pair{"E1", ""}}) {
        plinkora::AppOptions options;
        options.lang = lang;
        options.country = country;
        plinkora::Startup startup(options);
        testing::internal::CaptureStderr();
        EXPECT_EQ(startup.CheckOptions(), 2) << lang << " " << country;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(StartupFlow, TestStageOpensTheChosenLevel) {
    TempDir dir;
    Device device;
    device.testStage = true;
    device.testOpenStage = 4;
    Launch launch(dir.path, device);
    ASSERT_TRUE(launch.StepUntilReady());
    for (int level = 1; level <= 5; ++level) {
        const auto data = Data::Level::GetLevelData(level);
        ASSERT_TRUE(data && data->saveData);
        // With stage 4 chosen, levels 1 to 3 count as complete with three stars, 4 is open and 5
        // stays closed.
        const LOCK_STATE want = level < 4    ? LOCK_STATE::COMPLETE
                                : level == 4 ? LOCK_STATE::OPEN
                                             : LOCK_STATE::CLOSE;
        EXPECT_EQ(data->saveData->state, want) << level;
        EXPECT_EQ(data->saveData->star, level < 4 ? 3 : 0) << level;
    }
    EXPECT_EQ(Data::Ingame::level, 4);
}
