#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plinkora {

// What the command line asked for.
struct AppOptions {
    std::string dataDir;
    std::string lang;
    std::string country;
    int windowWidth = 0;  // 0: fit the display
    int windowHeight = 0;
    bool fullscreen = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    bool headless = false;
    int frames = -1;       // -1: run until quit
    double fixedDt = 0.0;  // 0: real frame time (headless runs default to 1/60)
    std::string screenshot;
    std::string inputFile;   // UI driver steps (headless)
    bool uiTrace = false;    // UI driver: scenes, states and popups as JSON lines on stdout
    bool adsView = false;    // headless: show rewarded ads on their screen with its countdown
    std::string recordFile;  // every attempt played appended here as a sim script
    std::string scene;       // dev: start in this registered scene instead of the boot scene
    bool development = false;
    // dev: levels before testOpenStage cleared with 3 stars, that level open, later ones closed
    bool testStage = false;
    int testOpenStage = 1;
    std::string devPopup;  // dev: open this in-game popup once the round waits for a shot
};

// Tells the engine whose it is: the title, the data folder's name, the physics table and where the
// assets are. Every entry point calls it first; calling it again changes nothing. False when no
// asset folder was found (the roots stay as they were; Resources::Tried() names the folders).
bool IdentifyApplication();

// Parses the command line and runs the game or a subcommand; returns the process exit code.
int RunApp(int argc, char** argv);

// Plays with the given options (the frame loop); returns the exit code.
int RunGame(const AppOptions& options);

}  // namespace plinkora
