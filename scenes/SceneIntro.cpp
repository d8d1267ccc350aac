/*
 * Builds the boot screen and runs the start-up sequence as one routine. The steps are static and
 * pass their results on through shared state: the tables, the save and the runtime records.
 * Language, sound and the test stage read what LoadGameData has loaded, so it has to stay first.
 * The routine suspends once, for the closing wait, and then picks the next scene.
 */
#include "scenes/SceneIntro.h"

#include "data/DataLoad.h"
#include "scenes/SceneTerm.h"
#include "scenes/SceneTitle.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerInit.h"
#include "progress/ControllerLevel.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressRecords.h"
#include "save/Save.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/EventLogPlatformManager.h"
#include "services/GameServiceManager.h"
#include "services/ServicesSettings.h"
#include "tables/Table.h"
#include "ui/SoundManager.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"

#include <string>

using engine::Node;
using engine::SceneTree;
namespace eui = engine::ui;

namespace {
constexpr const char* kSceneName = "SceneIntro";
constexpr int kTargetFrameRate = 60;
}  // namespace

void SceneIntro::Register() {
    engine::Registry::RegisterScene(kSceneName, [](SceneTree& tree) { Build(tree); });
}

Node* SceneIntro::Build(SceneTree& tree) {
    Node* root = tree.CreateNode(kSceneName);
    root->AddBehaviour<eui::Canvas>()->sound = &SoundManager::Cues();
    Node* back = eui::CreateStretchNode(root, "Back");
    back->AddBehaviour<eui::Image>()->color = engine::Color::FromHex(0x14162B);
    Node* title = eui::CreateRectNode(root, "Title", {0.0f, 80.0f}, {600.0f, 120.0f});
    auto* text = title->AddBehaviour<eui::Text>();
    text->text = "PLINKORA";
    text->fontSize = 72.0f;
    text->bold = true;
    text->color = engine::Color::FromHex(0xFFD84A);
    text->raycastTarget = false;
    // Added last, so the backdrop and title are already in place when the boot view comes in.
    root->AddBehaviour<SceneIntro>();
    return root;
}

void SceneIntro::Awake() {
    testStage = developmentSettings.testStage;
    testOpenStage = developmentSettings.testOpenStage;
    // The desktop loop never stops in the background, the input layer follows one finger only,
    // and SDL keeps the screen saver off while its window is up; the frame rate is the one asked.
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

void SceneIntro::Start() {
    StartRoutine(Boot());
}

// Nothing suspends before the wait, so the steps run back to back in one go. The wait starts after
// them: if loading takes 2 s, the scene changes after about 2.5 s.
engine::Routine SceneIntro::Boot() {
    LoadGameData();
    StartServices();
    Controller::Init();
    InitLocalisation();
    InitSound();
    if (testStage) {
        ApplyTestStage(testOpenStage);
    }
    StartLogin();
    co_await engine::WaitForSeconds(kWaitSeconds);
    GoToNextScene();
}

// The runtime records come last because they point into the save, as the saveData of each level
// shows.
void SceneIntro::LoadGameData() {
    Table::LoadAll();
    Save::LoadData();
    // Set after LoadData has returned, so IsSaveLoaded still answers false while the save is being
    // read.
    s_saveLoaded = true;
    Data::LoadData();
}

void SceneIntro::StartServices() {
    AnalyticsManager::Instance().Init();
    EventLogPlatformManager::Init();
    AdManager& ads = AdManager::Instance();
    ads.Init(adPlaceholderView);
    ads.HideBanner(BANNER_TYPE::NORMAL);  // ads are removed for the player: no banner, ever
    // The level leaderboard's ids are settings of the deployment; without them every first
    // clear would report to no leaderboard.
    const AdsIds& board = ServicesSettings::Get().gameServices.leaderboardID;
    // Done here, ahead of StartLogin, whose callback may report a score as soon as the sign-in
    // succeeds.
    Data::Achievement::SetLeaderboardIDs(board.aos_ID, board.ios_ID);
    GameServiceManager::Instance().Init();
}

void SceneIntro::InitLocalisation() {
    TranslateManager& translate = TranslateManager::Instance();
    translate.Init();
    // Null when there is no settings record; the device's language is used then. The save must be
    // loaded before this is asked.
    const SaveSetting* setting = progress::SettingSave();
    translate.SetLanguageData(setting ? setting->language : TranslateManager::DeviceLanguage());
}

void SceneIntro::InitSound() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) {
        return;
    }
    sound->Init();
    const SaveSetting* setting = progress::SettingSave();
    // Without a settings record the sound is on, the same as the default of EnableSound.
    sound->ApplySoundSetting(!setting || setting->EnableSound);
}

// With openStage 5, levels 1 to 4 become COMPLETE with 3 stars, 5 becomes OPEN and 6 onwards
// CLOSE; the background check then gets 4, the last cleared level. Stars of level 5 and later are
// not reset, so earlier results stay in their records. The changes go straight into the loaded
// save records.
void SceneIntro::ApplyTestStage(int openStage) {
    for (const auto& data : Data::Level::levelDatas) {
        // Levels without a runtime record or a save record are passed over, not created.
        if (!data || !data->saveData) {
            continue;
        }
        SaveLevel& save = *data->saveData;
        if (data->level < openStage) {
            save.state = LOCK_STATE::COMPLETE;
            save.star = 3;
        } else if (data->level == openStage) {
            save.state = LOCK_STATE::OPEN;
        } else {
            save.state = LOCK_STATE::CLOSE;
        }
    }
    // The backgrounds those clears opened, already announced.
    Controller::Background::CheckOpenBG(openStage - 1);
    Data::Background::listOpenBG.clear();
    engine::Log::Info(engine::Format("test stage: levels before {0} cleared, {0} open", openStage));
}

// The callback captures nothing, so it can run after the boot view is gone. A failed sign-in is
// ignored and reports nothing; the boot goes on either way.
void SceneIntro::StartLogin() {
    GameServiceManager::Instance().Login([](bool success) {
        if (success) {
            GameServiceManager::Instance().ReportLeaderboard(Controller::Level::GetLastClearLevel(),
                                                             GameServiceManager::LevelLeaderboardID());
        }
    });
}

void SceneIntro::GoToNextScene() {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager there is nothing to change scenes with, and the boot screen stays up.
    if (!ui) {
        return;
    }
    if (Controller::User::IsCheckKRTerm()) {
        ui->SetScene<SceneTerm>(true);
    } else {
        ui->SetScene<SceneTitle>(true);
    }
}
