/*
 * Builds one start of the game inside the test process and reads saves back. The Launch
 * constructor first resets the process-wide state, then checks the options, prepares and attaches
 * the start-up and loads the boot scene. After that tests move time only through Step, which the
 * two StepUntil methods repeat up to a frame limit. The save records and data folder are shared by
 * the whole process, so one launch may live at a time, and ReadSave belongs after its end.
 */
#include "tests/app/StartupWorld.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "scenes/SceneGameUI.h"
#include "scenes/SceneIntro.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "progress/ControllerInit.h"
#include "round/RoundHooks.h"
#include "round/RoundPopups.h"
#include "save/Save.h"
#include "services/AnalyticsManager.h"
#include "services/DesktopNative.h"
#include "services/GameServiceManager.h"
#include "services/NativeManager.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

namespace startup_test {
namespace {

// Every static root and service back to the state of a new process.
void ResetProcess(const std::filesystem::path& dataDir, const Device& device) {
    engine::Resources::UseDefaultRoots();
    engine::DataDir::Set(dataDir);
    engine::SettingsStore::Instance().Open(dataDir / "settings.json");
    Table::Clear();
    Save::Clear();
    Data::Clear();
    Controller::ResetProgress();
    Controller::Ingame::Reset();
    RoundPopups::Reset();
    SceneIntro::SetSaveLoaded(false);
    SceneIntro::developmentSettings = {};
    SceneGameUI::openPausePopup = {};
    AnalyticsManager::Install(nullptr);
    GameServiceManager::Instance().SetGameService(nullptr);
    NativeManager::Reset();
    // Copied so that the lambda owns its string: the native service outlives the Device passed to
    // the constructor.
    const std::string locale = device.locale;
    NativeManager::SetNative(
        std::make_unique<DesktopNative>([locale](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "LC_ALL") {
                return locale;
            }
            return std::nullopt;
        }));
    // A SIGTERM raised by an earlier test would otherwise still count and end this launch.
    plinkora::Startup::ClearTerminationRequest();
    engine::Input::Reset();
    engine::WindowOptions window;
    window.nullDevice = true;
    engine::Platform::Instance().Open(window);  // also forgets an earlier quit
    engine::Audio::Open(true);
}

}  // namespace

Launch::Launch(const std::filesystem::path& dataDir, Device device) {
    ResetProcess(dataDir, device);
    options.headless = true;
    options.dataDir = dataDir.string();
    options.lang = device.lang;
    options.country = device.country;
    options.testStage = device.testStage;
    options.testOpenStage = device.testOpenStage;
    if (startup.CheckOptions() != 0) {
        // A constructor has no result to return, so the refusal is recorded as a test failure and
        // construction goes on.
        ADD_FAILURE() << "the launch's options were refused";
    }
    startup.Prepare();
    engine::Input::Attach(world.loop);
    startup.Attach(world.loop, world.tree, engine::Platform::Instance());
    main = startup.main();
    world.tree.LoadSceneNow("SceneIntro");
    // LoadSceneNow does not go through Step, so the boot scene is noted by hand.
    visited.insert(world.tree.activeScene());
}

// This body runs before the members are destroyed, so the input is reset while the loop it was
// attached to still exists.
Launch::~Launch() {
    engine::Input::Reset();
    engine::Audio::Close();
}

void Launch::Step(int count) {
    for (int k = 0; k < count; ++k) {
        world.Step();
        ++frames;
        // Noted after the frame, so a scene that comes and goes within one frame is not recorded.
        visited.insert(world.tree.activeScene());
    }
}

bool Launch::StepUntilScene(std::string_view scene, int maxFrames) {
    for (int k = 0; k < maxFrames; ++k) {
        if (world.tree.activeScene() == scene) {
            return true;
        }
        Step();
    }
    // Counts the result of the last step too: with maxFrames 1, a scene that becomes active in
    // that frame gives true.
    return world.tree.activeScene() == scene;
}

bool Launch::StepUntilReady(int maxFrames) {
    for (int k = 0; k < maxFrames; ++k) {
        if (world.tree.activeScene() == "SceneGame" && Data::Ingame::m_state == GAME_STATE::READY) {
            return true;
        }
        Step();
    }
    return false;
}

namespace {
// Missing records leave the defaults and null levels are skipped. hasFiles stays false here;
// ReadSave sets it.
SavedState StateNow() {
    SavedState s;
    if (Save::UserData::userSave) {
        s.gem = Save::UserData::userSave->gem;
    }
    for (const auto& level : Save::Level::levels) {
        if (level) {
            s.levels.push_back(*level);
        }
    }
    if (Save::Setting::saveSetting) {
        s.language = Save::Setting::saveSetting->language;
    }
    return s;
}
}  // namespace

SavedState CurrentState() {
    return StateNow();
}

SavedState ReadSave(const std::filesystem::path& dataDir) {
    engine::DataDir::Set(dataDir);
    Save::Clear();
    engine::SettingsStore::Instance().Open(dataDir / "settings.json");
    // Looked up after the folder is set and before LoadData, so the answer describes the files as
    // they were found.
    const bool hasFiles = std::filesystem::exists(Save::GetFilePath("userData"));
    Save::LoadData();
    SavedState s = StateNow();
    s.hasFiles = hasFiles;
    return s;
}

}  // namespace startup_test
