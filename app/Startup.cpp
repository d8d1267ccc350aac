/*
 * Joins subsystems through callbacks, registers the scenes and popup templates, and then ties them
 * to a running frame loop. CheckOptions, Prepare, Attach and Finish are called in that order, and
 * the static steps can also be used alone. Sound callbacks look up their target when they fire, so
 * they can be installed before it exists. An ending signal only sets a flag; an input hook added
 * in Attach turns it into a platform quit request, the same request Finish makes if the run ended
 * without one.
 */
#include "app/Startup.h"

#include "data/DataLoad.h"
#include "ingame/EndlessRun.h"
#include "ingame/IngameData.h"
#include "scenes/SceneGameUI.h"
#include "scenes/SceneIntro.h"
#include "scenes/SceneTerm.h"
#include "scenes/SceneTitle.h"

#include "app/App.h"
#include "app/Main.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "progress/ControllerInit.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressHooks.h"
#include "round/EndlessBoot.h"
#include "round/RoundHooks.h"
#include "round/RoundPopups.h"
#include "round/SceneGame.h"
#include "round/SceneGameBoot.h"
#include "save/Save.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/DesktopShell.h"
#include "services/GameServiceManager.h"
#include "services/NativeManager.h"
#include "ui/EventSystemDragModifier.h"
#include "ui/SoundManager.h"
#include "ui/TranslateManager.h"
#include "ui/UIAdPlaceholder.h"
#include "ui/UIManager.h"
#include "ui/UIPopupExclamation.h"
#include "ui/UIPopupNotice.h"
#include "ui/ingame/IngamePopups.h"
#include "ui/ingame/ResultScreens.h"
#include "ui/ingame/UIPopupContinue.h"
#include "ui/ingame/UIPopupGemEffect.h"
#include "ui/ingame/UIPopupPause.h"
#include "ui/ingame/UIPopupReady.h"
#include "ui/ingame/UIPopupResult.h"
#include "ui/ingame/UIPopupTutorialItem.h"
#include "ui/ingame/UIPopupTutorialSplash.h"
#include "ui/meta/MetaPopups.h"
#include "ui/meta/UIPopupGetNewBG.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace plinkora {
namespace {

// A volatile sig_atomic_t is a type the language lets a signal handler write. Logging and quitting
// are left to the frame loop, since little else may be done inside a handler.
volatile std::sig_atomic_t g_terminate = 0;

extern "C" void OnTerminateSignal(int) {
    g_terminate = 1;
}

// The services' clipboard and browser calls, over the window layer.
class PlatformShell : public IDesktopShell {
public:
    // Only a reference is kept, so the platform has to outlive the installed shell.
    explicit PlatformShell(engine::Platform& platform) : m_platform(platform) {}
    bool SetClipboardText(std::string_view text) override { return m_platform.SetClipboardText(text); }
    bool OpenUrl(std::string_view url) override { return m_platform.OpenUrl(url); }

private:
    engine::Platform& m_platform;
};

// Wraps a callback that needs the sound manager. The instance is fetched on each call instead of
// once at binding, and a call made while there is none does nothing. The extra arguments pass
// through, so the same wrapper serves hooks with and without a parameter.
template <class F>
auto WithSound(F&& f) {
    return [f = std::forward<F>(f)](auto... args) {
        if (SoundManager* sound = SoundManager::Instance()) {
            f(*sound, args...);
        }
    };
}

// The played round: music through the sound manager, and what follows a closed result.
RoundHooks PlayRoundHooks() {
    // Starts from the service-backed hooks and replaces only three of them; the others stay as
    // they came.
    RoundHooks round = RoundHooks::WithServices();
    round.stopBGM = WithSound([](SoundManager& s) { s.PlayBGM(SoundManager::SOUND_BGM_TYPE::NONE); });
    round.changeBGMVolume = WithSound([](SoundManager& s, float volume) { s.ChangeBGMVolume(volume); });
    // A closed result leads to the ready popup; without one, straight into the next attempt.
    round.startNextAttempt = [fallback = round.startNextAttempt] {
        if (EndlessRun::IsActive()) {
            EndlessBoot::PlayRun(EndlessRun::Mode());  // a run's retry is a fresh run of its mode
            return;
        }
        // `fallback` is the previous startNextAttempt, copied into the capture before the
        // assignment replaced it. It runs only if the ready popup did not open, and an empty one
        // is skipped.
        if (!ResultScreens::OpenReady() && fallback) {
            fallback();
        }
    };
    return round;
}

}  // namespace

// The options are held by reference, so they have to live as long as this object.
Startup::Startup(const AppOptions& options) : m_options(options) {}

// Defined here because the header only forward-declares PhysicsWorld, and destroying the
// unique_ptr needs the complete type.
Startup::~Startup() = default;

// Stops at the first bad value, so only one line is printed. Overrides accepted before it stay
// set: with a good language and a bad country, the language override is already in place.
int Startup::CheckOptions() {
    if (!NativeManager::SetLanguageOverride(m_options.lang)) {
        std::fprintf(stderr,
                     "plinkora: --lang wants a language code of 2 or 3 letters, e.g. EN (got \"%s\")\n",
                     m_options.lang.c_str());
        return 2;
    }
    if (!NativeManager::SetCountryOverride(m_options.country)) {
        std::fprintf(stderr, "plinkora: --country wants a country code of 2 letters, e.g. KR (got \"%s\")\n",
                     m_options.country.c_str());
        return 2;
    }
    // Level numbers start at 1, so 0 and negative values are refused.
    if (m_options.testOpenStage < 1) {
        std::fprintf(stderr, "plinkora: --test-open-stage wants a level number from 1 (got %d)\n",
                     m_options.testOpenStage);
        return 2;
    }
    return 0;
}

void Startup::Prepare() {
    // These are static members of SceneIntro, filled before that scene runs. In the view's choice
    // below, || binds tighter than ?:, so a windowed run gets the ad view, and so does a headless
    // one with adsView set.
    SceneIntro::developmentSettings = SceneIntroSettings{m_options.testStage, m_options.testOpenStage};
    // Headless runs complete a shown ad at once unless they ask for the ad screen.
    SceneIntro::adPlaceholderView =
        !m_options.headless || m_options.adsView ? UIAdPlaceholder::View() : nullptr;
    InstallHooks();
    RegisterScenes();
}

// Static, and independent of any Startup object, so it can be called without one.
void Startup::InstallHooks() {
    ProgressHooks hooks;
    hooks.setMuteSFX = WithSound([](SoundManager& s, bool isMute) { s.SetMuteSFX(isMute); });
    hooks.setMuteBGM = WithSound([](SoundManager& s, bool isMute) { s.SetMuteBGM(isMute); });
    hooks.setLanguageData = [](LANGUAGE_TYPE language) {
        TranslateManager::Instance().SetLanguageData(language);
    };
    hooks.setChangeFont = [](bool isEnable) { TranslateManager::Instance().SetChangeFont(isEnable); };
    hooks.deviceCountry = [] { return NativeManager::GetCountryCode(); };
    hooks.reportAchievement = [](const std::string& id) {
        GameServiceManager::Instance().ReportAchievemnet(id);
    };
    hooks.reportLeaderboard = [](std::int64_t score, const std::string& id) {
        GameServiceManager::Instance().ReportLeaderboard(score, id);
    };
    // The hooks keep the sink's address, not a copy, so it has to outlive them. The in-round hooks
    // below are given a sink the same way.
    hooks.analytics = &AnalyticsManager::Sink();
    ProgressHooks::Set(std::move(hooks));

    // The progress layer supplies these hooks already filled in; only the analytics pointer is
    // added before they are installed.
    IngameHooks ingame = Controller::ProgressIngameHooks();
    ingame.analytics = &AnalyticsManager::Sink();
    Controller::Ingame::SetHooks(std::move(ingame));

    // A new settings record takes the device language; the localisation asks the same source.
    Save::SetDeviceLanguageSource([] { return NativeManager::GetLanguageCode(); });
    TranslateManager::SetDeviceLanguageSource([] { return NativeManager::GetLanguageCode(); });
    AdManager::SetSystemPauseHook([](bool isPause) { Controller::User::SystemPause(isPause); });

    RoundPopups::BindClass<UIPopupExclamation>(ROUND_POPUP::UIPopupExclamation);
    IngamePopups::BindRoundPopups();
    ResultScreens::BindRoundPopups();
    MetaPopups::BindRoundPopups();
    SceneGameUI::BindPausePopup<UIPopupPause>();
}

void Startup::RegisterScenes() {
    UIManager::RegisterDefaults();
    UIPopupNotice::RegisterTemplate();
    UIPopupExclamation::RegisterTemplate();
    IngamePopups::RegisterTemplates();
    ResultScreens::RegisterTemplates();
    MetaPopups::RegisterTemplates();
    SceneIntro::Register();
    SceneTerm::Register();
    SceneTitle::Register();
    // The round hooks are built at this point, before a sound manager is needed, because WithSound
    // looks for it only when a hook fires.
    SceneGameUI::Register(PlayRoundHooks());
}

void Startup::Attach(engine::FrameLoop& loop, engine::SceneTree& tree, engine::Platform& platform) {
    m_platform = &platform;
    // The game scene's physics: the project's layers and its fixed step ("Settings/physics"),
    // unless the app made the world already.
    if (!engine::PhysicsWorld::Of(&tree)) {
        // m_physics stays null when the tree already has a world, so Finish then releases nothing
        // and that world remains with whoever made it.
        m_physics = SceneGameBoot::AttachPhysics(tree, loop);
    }
    AdManager::Attach(loop);
    // A headless run installs no shell over its platform here, so clipboard and browser requests
    // are not routed to it.
    if (!m_options.headless) {
        DesktopShell::Install(std::make_unique<PlatformShell>(platform));
    }
    Main* main = Main::Create(tree, platform);
    main->node()->AddBehaviour<EventSystemDragModifier>();
    m_main = main;

    if (!m_options.devPopup.empty()) {
        AddDevPopupHook(loop, tree);
    }
    InstallSignalHandlers();
    loop.AddInputHook([&platform] {
        if (TerminationRequested()) {
            // Cleared before the quit is requested, so one signal leads to one request and one log
            // line instead of one per frame. The hook keeps a reference to the platform, which has
            // to outlive the loop's calls to it.
            ClearTerminationRequest();
            engine::Log::Info("asked to end: saving and quitting");
            platform.RequestQuit();
        }
    });
}

void Startup::AddDevPopupHook(engine::FrameLoop& loop, engine::SceneTree& tree) {
    // The hook outlives this function, so it takes its own copy of the name. The flag sits behind
    // a shared_ptr so that copies of the hook would still share one state. The tree is held by
    // reference and has to outlive the hook.
    const std::string name = m_options.devPopup;
    auto opened = std::make_shared<bool>(false);
    loop.AddLateHook([name, opened, &tree] {
        if (*opened || tree.activeScene() != SceneGame::SceneName ||
            Data::Ingame::m_state != GAME_STATE::READY) {
            return;
        }
        *opened = true;
        // The flag is already set at this point, so a missing UI manager uses up the single
        // attempt instead of being retried on later frames.
        UIManager* ui = UIManager::Instance();
        if (!ui) {
            return;
        }
        // The names listed here need data, a changed state or another way in; any other name goes
        // straight to OpenPopupByName at the end.
        if (name == "UIPopupPause") {
            ui->AndroidBackKey();  // as the player's back key
        } else if (name == "UIPopupContinue") {
            ui->OpenPopup<UIPopupContinue>();
        } else if (name == "UIPopupTutorialItem") {
            if (auto* p = ui->OpenPopup<UIPopupTutorialItem>()) {
                p->SetData(ITEM_TYPE::ADD_BALL);
            }
        } else if (name == "UIPopupTutorialSplash") {
            ui->OpenPopup<UIPopupTutorialSplash>();
        } else if (name == "UIPopupResultLoss") {
            Data::Ingame::m_state = GAME_STATE::DIE;  // the loss layout, without playing to a loss
            ui->OpenPopup<UIPopupResult>();
        } else if (name == "UIPopupReady") {
            ui->OpenPopup<UIPopupReady>();
        } else if (name == "UIPopupGemEffect") {
            // The same 20 gems are added to the previous amount and given to the effect, so the
            // two numbers have to change together.
            Controller::User::AddPrevGem(20);
            if (auto* rain = ui->OpenPopup<UIPopupGemEffect>(0.0f, false, false)) {
                rain->SetData(20, {});
            }
        } else if (name == "UIAdPlaceholder") {
            AdManager::Instance().ShowReward(REWARD_AD_TYPE::NORMAL);
        } else if (name == "UIPopupGetNewBG") {
            // The cast is unchecked and holds only because this branch is reached with exactly
            // that popup's name. A null result stays null and is tested below. Entry 1 exists only
            // with two or more backgrounds; with fewer, the popup opens without data.
            auto* p = static_cast<UIPopupGetNewBG*>(ui->OpenPopupByName(name));
            const auto& bgs = Data::Background::backgroundDatas;
            if (p && bgs.size() > 1) {
                p->SetData(bgs[1], {});
            }
        } else {
            ui->OpenPopupByName(name);
        }
    });
}

void Startup::Finish() {
    // m_platform is null if Attach never ran; then there is no quit to request and the reset below
    // has nothing to release. The quitRequested test keeps a run that was already asked to quit
    // from asking twice.
    if (m_platform && !m_platform->quitRequested()) {
        m_platform->RequestQuit();  // the end of a run is a quit like any other
    }
    m_physics.reset();
}

Main* Startup::main() const {
    return m_main.Get();
}

void Startup::InstallSignalHandlers() {
    // The keyword struct is needed because a function of the same name hides the type. The braces
    // zero the fields not set below.
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    // The default action comes back only for the signal just caught; the other two keep this
    // handler until they arrive themselves.
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught: it ends the process at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal closed: a quit like any other
}

// Reading does not consume the request: it stays true until ClearTerminationRequest is called. The
// flag belongs to the process, not to one Startup.
bool Startup::TerminationRequested() {
    return g_terminate != 0;
}

void Startup::ClearTerminationRequest() {
    // Only the flag is reset. A signal that was already caught keeps its default action until
    // InstallSignalHandlers runs again.
    g_terminate = 0;
}

}  // namespace plinkora
