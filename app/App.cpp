/*
 * Turns the command line into one run: the game, the simulator or a level check. RunApp looks for
 * the assets, parses the options, then returns the exit code of the job it picked. RunGame goes
 * from cheap checks to lasting effects: options and input steps come first, then the player's
 * folder, then the scenes, and only then the window. The Startup, UiDriver and FolderLock made on
 * the way pass to a GameRun, which owns them from there. Codes set here are 2 for bad input and 1
 * for missing game data, no window or maps that fail the check.
 */
#include "app/App.h"

#include "app/GameRun.h"
#include "app/PlayerFolder.h"
#include "app/Sandbox.h"
#include "app/Sim.h"
#include "app/Startup.h"
#include "app/UiDriver.h"
#include "app/WebHooks.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/FolderLock.h"
#include "engine/io/Resources.h"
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
#include "save/Save.h"
#include "tables/PhysicsTable.h"
#include "ui/UIManager.h"
#include "ui/UIPopupNotice.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plinkora {
namespace {

constexpr const char* kBootScene = "SceneIntro";
// Every complete asset folder holds the level table.
constexpr const char* kAssetProbe = "Table/level.json";
#ifndef PLINKORA_INSTALLED_ASSETS
#define PLINKORA_INSTALLED_ASSETS "../share/plinkora"
#endif

// Reads sizes such as 450x975, with x or X between the numbers. Both must lie in 100..16384. w and
// h are written only on success, so a refused text leaves the caller's values alone.
bool ParseWindow(const std::string& text, int& w, int& h) {
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    // The last %c catches leftovers: 450x975 converts exactly three items, 450x975p converts four
    // and is refused, and 450x stops at two.
    if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X') || a < 100 ||
        b < 100 || a > 16384 || b > 16384) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// CLI11's own range checks print their bounds (a 309-digit one for "from 0"); these say what is wanted.
CLI::Validator WholeNumberFromZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            // from_chars reports overflow instead of wrapping. stop must reach the end of the
            // text, so 12a fails although 12 was read; -1 is read whole and fails on the sign
            // test.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || value < 0) {
                return "a whole number from 0 is wanted (got \"" + text + "\")";
            }
            return {};
        },
        "N");
}

// An empty dataDir means the default folder, so RunGame could not tell --data-dir "" from the
// option being left out; it is refused here instead.
CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? std::string("a folder is wanted, not an empty text") : std::string();
        },
        "DIR");
}

// The in-play notice of a failed save; at most one at a time.
void ShowSaveFailedNotice() {
    // Called from inside a save through the listener RunGame sets, so it has to cope with there
    // being no UI. While one notice is open, further failures add nothing.
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->GetOpenPopup<UIPopupNotice>()) {
        return;
    }
    if (auto* notice = ui->OpenPopup<UIPopupNotice>()) {
        notice->SetData(true, "Not saved",
                        "Your progress could not be written (is the disk full?). The last save is kept; "
                        "the game tries again at the next save.");
    }
}

}  // namespace

bool IdentifyApplication() {
    engine::Application::Set({.title = "Plinkora", .folderName = "plinkora"});
    PhysicsTable::Register();
    // The data is found from the program's folder: installed (bin/ beside share/plinkora), then
    // the build tree (generated assets before the source assets it links to), then the folders
    // the player names in PLINKORA_ASSETS (colon-separated, like PATH).
    std::vector<engine::Resources::Layout> layouts = {{PLINKORA_INSTALLED_ASSETS},
                                                      {"assets", "source-assets"}};
    if (const char* named = std::getenv("PLINKORA_ASSETS"); named && *named) {
        engine::Resources::Layout folders;
        std::string_view rest(named);
        while (!rest.empty()) {
            // With "/a::/b" the passes give "/a", then an empty part that is skipped, then "/b".
            // At the last part colon is npos: substr takes all that is left, and rest becomes
            // empty to end the loop.
            const std::size_t colon = rest.find(':');
            if (const std::string_view part = rest.substr(0, colon); !part.empty()) {
                std::error_code ec;
                // Made absolute at once, so a later change of working directory does not move the
                // folder.
                folders.push_back(std::filesystem::absolute(std::filesystem::path(part), ec));
            }
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        layouts.push_back(std::move(folders));
    }
    return engine::Resources::Locate(layouts, kAssetProbe);
}

int RunGame(const AppOptions& options) {
    IdentifyApplication();
    using namespace engine;
    Log::SetDevelopment(options.development);
    // Startup is used in a fixed order across the run: CheckOptions and Prepare here, Attach in
    // GameRun's constructor, Finish in GameRun::End.
    auto startup = std::make_unique<Startup>(options);
    if (const int code = startup->CheckOptions(); code != 0) {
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
        // Parse is tried only when the file opened and read without a stream error; it then
        // supplies its own message. An unreadable file is reported as such, not as bad JSON.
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
    // On the heap because it must outlast this function in the browser, where RunGame returns
    // while the game still plays. The early returns below destroy it.
    auto lock = std::make_unique<FolderLock>();
    if (const int code = OpenPlayerFolder("plinkora", *lock); code != 0) {
        return code;
    }
    // Seeded before the scenes are registered and loaded: a number drawn from the global source
    // between here and the first scene would shift a repeatable run.
    Rng::Global().Seed(options.seed);
    // A save that failed shows a short notice in play; the player can free room and go on.
    Save::SetSaveFailedListener([](const Save::SaveResult&) { ShowSaveFailedNotice(); });
    if (!options.recordFile.empty()) {
        std::string error;
        if (!AttemptRecorder::Start(options.recordFile, error)) {
            std::fprintf(stderr, "plinkora: --record: %s\n", error.c_str());
            return 2;
        }
    }
    RegisterSandbox();
    // The demo builds whatever "SceneGame" is at the time; the played one has the music.
    SceneGameDemo::Register();
    SceneGame::Register(RoundHooks::WithServices());
    startup->Prepare();

    // Without the start-up scenes the game starts straight in the game scene.
    const std::string sceneName = !options.scene.empty()           ? options.scene
                                  : Registry::HasScene(kBootScene) ? std::string(kBootScene)
                                                                   : std::string(SceneGame::SceneName);
    // A name from --scene can be anything; an unknown one ends the run here, before a window
    // exists.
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
    // At most one of the two flags is set, and neither in a windowed run. --headless alone gives
    // nullDevice; adding --screenshot gives offscreen instead. driver is null when there is no
    // --input.
    window.offscreen = options.headless && wantsPixels;
    window.nullDevice = options.headless && !wantsPixels;
    if (!platform.Open(window)) {
        return 1;
    }
    Audio::Open(options.headless);

    auto run =
        std::make_unique<GameRun>(options, std::move(startup), std::move(driver), std::move(lock), sceneName);
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: frames come from its animation callbacks, and the page's hide
    // events stand in for the quit (engine/platform fires them as going to the background).
    WebHooks::Install(run->loop());
    // The first 0 leaves the pace to the browser's animation frames; the second makes this call
    // return at once, so RunGame returns 0 with the game still running. The GameRun is released to
    // the callback, which stops the loop before it calls End and deletes the run, so that no later
    // frame can reach a deleted object.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* web = static_cast<GameRun*>(arg);
            if (!web->Frame()) {
                emscripten_cancel_main_loop();
                web->End();
                delete web;
            }
        },
        run.release(), 0, 0);
    return 0;
#else
    while (run->Frame()) {
    }
    return run->End();
#endif
}

int RunApp(int argc, char** argv) {
    // The result is judged only after parsing, so --help, --version and a message about a bad
    // option work without game data.
    const bool assetsFound = IdentifyApplication();
    CLI::App app{"Plinkora: drag to aim, let go, break every brick before it reaches the bottom."};
    app.set_version_flag("--version", "plinkora 0.1");
    AppOptions o;
    std::string window;
    app.add_option("--data-dir", o.dataDir, "Folder for the save and settings (default: XDG data folder)")
        ->check(NonEmpty());
    app.add_option("--lang", o.lang, "Language code to use instead of the system's (EN, KO, JA, ...)");
    app.add_option("--country", o.country, "Country code to use instead of the system's (KR, US, ...)");
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    // The default seed is 1, so the value alone cannot show whether --seed 1 was typed; the
    // callback notes it.
    app.add_option("--seed", o.seed, "Seed of the game's random source")->each([&](const std::string&) {
        o.seedGiven = true;
    });
    app.add_flag("--headless", o.headless, "Run without a window or sound");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(WholeNumberFromZero());
    app.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds (repeatable runs)")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--input", o.inputFile, "Headless: play the screens from this JSON list of steps");
    app.add_flag("--ui-trace", o.uiTrace, "With --input: scenes, round states and popups as JSON lines");
    app.add_flag("--ads-view", o.adsView, "Headless: show rewarded ads on their screen with its countdown");
    app.add_option("--record", o.recordFile,
                   "Append every attempt played to this file as a script for `plinkora sim --script`");
    app.add_flag("--dev", o.development, "Development run: diagnostic log lines");
    app.add_option("--scene", o.scene, "Development: start in this scene (e.g. SceneSandbox)");
    app.add_flag("--test-stage", o.testStage,
                 "Development: levels before --test-open-stage count as cleared with 3 stars");
    app.add_option("--test-open-stage", o.testOpenStage,
                   "Development: the open level with --test-stage (from 1)");
    app.add_option("--dev-popup", o.devPopup,
                   "Development: open this popup when the round is ready (UIPopupPause, UIPopupShop, ...; "
                   "UIAdPlaceholder with --ads-view), for screenshots")
        ->check(
            CLI::IsMember({"UIPopupPause", "UIPopupContinue", "UIPopupTutorialItem", "UIPopupTutorialSplash",
                           "UIPopupResultLoss", "UIPopupReady", "UIPopupGemEffect", "UIAdPlaceholder",
                           "UIPopupShop", "UIPopupItemShop", "UIPopupLevelList", "UIPopupPass", "UIPopupBG",
                           "UIPopupGetNewBG", "UIPopupChangeLanguage", "UIPopupHelp", "UIPopupReview"}));
    SimOptions simOptions;
    CLI::App* sim = AddSimCommand(app, simOptions);
    CLI::App* levels = app.add_subcommand("levels", "Level maps: `levels validate [DIR]`");
    CLI::App* validate = levels->add_subcommand("validate", "Check every map and the brick tables");
    std::string levelsDir;
    validate->add_option("DIR", levelsDir, "Asset folder holding Table/ (default: the installed assets)");
    // `levels` on its own becomes a command line error, so only validate has to be looked at
    // below.
    levels->require_subcommand(1);

    // One line for a bad command line, not the line and a pointer to --help.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& e) { return std::string("plinkora: ") + e.what() + "\n"; });
    try {
        // Requests for help and the version arrive as exceptions too: app.exit prints their text
        // and returns 0. Real errors carry CLI11's own codes, which are folded into 2.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Checking maps in a folder named on the command line is the one job that needs no data found
    // beforehand; the simulator and the game both stop here without it.
    if (!assetsFound && !(validate->parsed() && !levelsDir.empty())) {
        std::string tried;
        for (const auto& folder : engine::Resources::Tried()) {
            tried += (tried.empty() ? "" : ", ") + folder.string();
        }
        std::fprintf(stderr, "plinkora: no game data (%s) found in %s; reinstall or set PLINKORA_ASSETS\n",
                     kAssetProbe, tried.c_str());
        return 1;
    }
    if (sim->parsed()) {
        return RunSim(simOptions);
    }
    if (validate->parsed()) {
        // Resolve's result is used without a test because the check above has already ended a run
        // that has neither DIR nor assets. From /a/Table/level.json the two parent_path calls lead
        // to /a.
        if (levelsDir.empty()) {
            // The folder that holds the level table, wherever the data was found.
            levelsDir = engine::Resources::Resolve(kAssetProbe)->parent_path().parent_path().string();
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(levelsDir, ec)) {
            std::fprintf(
                stderr,
                "plinkora levels validate: %s is not a folder (give the asset folder that holds Table/)\n",
                levelsDir.c_str());
            return 2;
        }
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
