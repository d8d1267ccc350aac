#include "app/App.h"

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/time/Time.h"

namespace plinkora {
namespace {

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

int RunGame(const AppOptions& options) {
    using namespace engine;
    Log::SetDevelopment(options.development);
    if (!options.dataDir.empty()) {
        DataDir::Set(options.dataDir);
    }
    if (!DataDir::Ensure()) {
        Log::Error("cannot use the data folder " + DataDir::Path().string());
        return 1;
    }
    Rng::Global().Seed(options.seed);
    SettingsStore::Instance().Open(DataDir::Path() / "settings.json");

    Time::Reset();
    SceneTree tree;
    FrameLoop loop(tree);
    const float dt = options.fixedDt > 0 ? static_cast<float>(options.fixedDt) : 1.0f / 60.0f;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        loop.Tick(dt);
        if (options.frames < 0 && options.headless) {
            break;  // nothing to show or wait for without a window
        }
    }
    SettingsStore::Instance().Flush();
    return 0;
}

int RunApp(int argc, char** argv) {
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
    app.add_flag("--dev", o.development, "Development run: diagnostic log lines");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!window.empty() && !ParseWindow(window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "plinkora: --window wants WIDTHxHEIGHT, e.g. 450x975 (got \"%s\")\n", window.c_str());
        return 2;
    }
    return RunGame(o);
}

}  // namespace plinkora
