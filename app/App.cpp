#include "app/App.h"

#include "app/Sandbox.h"
#include "app/Sim.h"
#include "app/Startup.h"
#include "app/UiDriver.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "field/MapValidator.h"
#include "round/AttemptRecorder.h"
#include "round/RoundHooks.h"
#include "round/SceneGame.h"
#include "round/SceneGameBoot.h"
#include "round/SceneGameDemo.h"
#include "tables/PhysicsTable.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace plinkora {
namespace {

constexpr const char* kBootScene = "SceneIntro";

bool ParseWindow(const std::string& text, int& w, int& h) {
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X') || a < 100 ||
        b < 100 || a > 16384 || b > 16384) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

void IdentifyApplication() {
    engine::Application::Set({.title = "Plinkora", .folderName = "plinkora"});
    PhysicsTable::Register();
}

int RunGame(const AppOptions& options) {
    IdentifyApplication();
    using namespace engine;
    Log::SetDevelopment(options.development);
    Startup startup(options);
    if (const int code = startup.CheckOptions(); code != 0) {
        return code;
    }
    // The steps are read first: a bad file must not touch anything.
    std::unique_ptr<UiDriver> driver;
    if (!options.inputFile.empty()) {
        if (!options.headless) {
            std::fprintf(stderr, "plinkora: --input plays headless runs only (add --headless)\n");
            return 2;
        }
        std::ifstream in(options.inputFile, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<UiDriver::Step> steps;
        std::string error = in.is_open() && !in.bad() ? "" : "cannot be read";
        if (!error.empty() || !UiDriver::Parse(text, steps, error)) {
            std::fprintf(stderr, "plinkora: --input %s: %s\n", options.inputFile.c_str(), error.c_str());
            return 2;
        }
        driver = std::make_unique<UiDriver>(std::move(steps), options.uiTrace, std::cout);
    }
    if (!options.dataDir.empty()) {
        DataDir::Set(options.dataDir);
    }
    if (!DataDir::Ensure()) {
        Log::Error("cannot use the data folder " + DataDir::Path().string());
        return 1;
    }
    Rng::Global().Seed(options.seed);
    if (!options.recordFile.empty()) {
        std::string error;
        if (!AttemptRecorder::Start(options.recordFile, error)) {
            std::fprintf(stderr, "plinkora: --record: %s\n", error.c_str());
            return 2;
        }
    }
    SettingsStore::Instance().Open(DataDir::Path() / "settings.json");
    RegisterSandbox();
    SceneGame::Register();
    SceneGameDemo::Register();
    RoundHooks::Set(RoundHooks::WithServices());
    startup.Prepare();

    // Without the start-up scenes the game starts straight in the game scene.
    const std::string sceneName = !options.scene.empty()           ? options.scene
                                  : Registry::HasScene(kBootScene) ? std::string(kBootScene)
                                                                   : std::string(SceneGame::SceneName);
    if (!Registry::HasScene(sceneName)) {
        Log::Error("no scene named \"" + sceneName + "\"");
        return 2;
    }

    Platform& platform = Platform::Instance();
    WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    // Headless needs no display: pixels go to memory when a screenshot is wanted, else nowhere.
    const bool wantsPixels = !options.screenshot.empty() || (driver && driver->needsPixels());
    window.offscreen = options.headless && wantsPixels;
    window.nullDevice = options.headless && !wantsPixels;
    if (!platform.Open(window)) {
        return 1;
    }
    Audio::Open(options.headless);

    int code = 0;
    {
        Time::Reset();
        SceneTree tree;
        FrameLoop loop(tree);
        platform.Attach(loop);
        const auto physics = SceneGameBoot::AttachPhysics(tree, loop);
        Renderer renderer(*platform.device());
        renderer.Attach(loop, tree);
        ui::UiSystem::Attach(loop, tree);
        startup.Attach(loop, tree, platform);
        if (!options.screenshot.empty() && !platform.isOffscreen()) {
            platform.device()->SetCaptureFrames(true);
        }
        tree.LoadSceneNow(sceneName);

        // Headless runs are repeatable: a fixed frame time unless one is given.
        const bool fixed = options.headless || options.fixedDt > 0;
        const float fixedDt = options.fixedDt > 0 ? static_cast<float>(options.fixedDt) : 1.0f / 60.0f;
        const int frames = options.headless && options.frames < 0 && !driver ? 1 : options.frames;
        bool stepsDone = !driver;
        double last = Platform::MonotonicSeconds();
        for (int frame = 0; !stepsDone || frames < 0 || frame < frames; ++frame) {
            if (stepsDone && driver && frames < 0) {
                break;  // the steps ran out and no frame count was asked for
            }
            const double now = Platform::MonotonicSeconds();
            const float dt = fixed ? fixedDt : static_cast<float>(now - last);
            last = now;
            if (driver && !stepsDone) {
                driver->BeforeFrame(tree, platform.device(), frame);
            }
            loop.Tick(dt);
            if (driver) {
                const UiDriver::Status status = driver->AfterFrame(tree, frame);
                if (status == UiDriver::Status::Failed) {
                    std::fprintf(stderr, "plinkora: --input %s: %s\n", options.inputFile.c_str(),
                                 driver->failure().c_str());
                    code = 3;
                    break;
                }
                stepsDone = status == UiDriver::Status::Done;
            }
            if (platform.quitRequested()) {
                break;
            }
            if (!fixed && Time::targetFrameRate() > 0) {
                // Vsync usually paces the loop; this keeps a software renderer from spinning.
                const double budget = 1.0 / Time::targetFrameRate();
                Platform::Sleep(budget - (Platform::MonotonicSeconds() - now) - 0.001);
            }
        }
        startup.Finish();
        if (!options.screenshot.empty()) {
            Bitmap shot = platform.device()->ReadPixels();
            if (!shot.SavePng(options.screenshot)) {
                code = 1;
            }
        }
        Audio::Close();
    }
    AttemptRecorder::Stop();  // an attempt still in play is kept as far as it went
    SettingsStore::Instance().Flush();
    platform.Close();
    return code;
}

int RunApp(int argc, char** argv) {
    IdentifyApplication();
    CLI::App app{"Plinkora: drag to aim, let go, break every brick before it reaches the bottom."};
    app.set_version_flag("--version", "plinkora 0.1");
    AppOptions o;
    std::string window;
    app.add_option("--data-dir", o.dataDir, "Folder for the save and settings (default: XDG data folder)");
    app.add_option("--lang", o.lang, "Language code to use instead of the system's (EN, KO, JA, ...)");
    app.add_option("--country", o.country, "Country code to use instead of the system's (KR, US, ...)");
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--seed", o.seed, "Seed of the game's random source")->each([&](const std::string&) {
        o.seedGiven = true;
    });
    app.add_flag("--headless", o.headless, "Run without a window or sound");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds (repeatable runs)")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--input", o.inputFile, "Headless: play the screens from this JSON list of steps");
    app.add_flag("--ui-trace", o.uiTrace, "With --input: scenes, round states and popups as JSON lines");
    app.add_option("--record", o.recordFile,
                   "Append every attempt played to this file as a script for `plinkora sim --script`");
    app.add_flag("--dev", o.development, "Development run: diagnostic log lines");
    app.add_option("--scene", o.scene, "Development: start in this scene (e.g. SceneSandbox)");
    app.add_flag("--test-stage", o.testStage,
                 "Development: levels before --test-open-stage count as cleared with 3 stars");
    app.add_option("--test-open-stage", o.testOpenStage,
                   "Development: the open level with --test-stage (from 1)");
    app.add_option("--dev-popup", o.devPopup,
                   "Development: open this popup when the round is ready (UIPopupPause, UIPopupContinue, "
                   "UIPopupTutorialItem, UIPopupTutorialSplash), for screenshots")
        ->check(CLI::IsMember(
            {"UIPopupPause", "UIPopupContinue", "UIPopupTutorialItem", "UIPopupTutorialSplash"}));
    SimOptions simOptions;
    CLI::App* sim = AddSimCommand(app, simOptions);
    CLI::App* levels = app.add_subcommand("levels", "Level maps: `levels validate [DIR]`");
    CLI::App* validate = levels->add_subcommand("validate", "Check every map and the brick tables");
    std::string levelsDir = PLINKORA_SOURCE_ASSETS;
    validate->add_option("DIR", levelsDir, "Asset folder holding Table/ (default: the shipped assets)");
    levels->require_subcommand(1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (sim->parsed()) {
        return RunSim(simOptions);
    }
    if (validate->parsed()) {
        return ValidateLevels(levelsDir, std::cout) == 0 ? 0 : 1;
    }
    if (!window.empty() && !ParseWindow(window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "plinkora: --window wants WIDTHxHEIGHT, e.g. 450x975 (got \"%s\")\n",
                     window.c_str());
        return 2;
    }
    return RunGame(o);
}

}  // namespace plinkora
