#pragma once

#include "tests/support/TestWorld.h"

#include "app/App.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "save/SaveRecords.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace startup_test {

// How a launch sees its device.
struct Device {
    std::string locale = "en_US.UTF-8";  // as LC_ALL would give it
    std::string lang;                    // --lang
    std::string country;                 // --country
    bool testStage = false;
    int testOpenStage = 1;
};

// One launch of the game over a data folder, as the app runs it: the start-up's hooks and scenes,
// the persistent Main on the platform's events, the boot scene loaded, fixed 1/60 s frames. Every
// static root and service is reset first, so each launch starts like a new process.
class Launch {
public:
    explicit Launch(const std::filesystem::path& dataDir, Device device = {});
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    void Step(int frames = 1);
    // Steps until the scene is the active one; false when it is not after `maxFrames`.
    bool StepUntilScene(std::string_view scene, int maxFrames = 600);
    // Steps until the game scene's round is waiting for the first shot.
    bool StepUntilReady(int maxFrames = 900);
    bool Visited(std::string_view scene) const { return visited.count(std::string(scene)) > 0; }

    testing_support::TestWorld world;
    plinkora::AppOptions options;
    plinkora::Startup startup{options};
    plinkora::Main* main = nullptr;
    std::set<std::string> visited;
    int frames = 0;
};

// The player's save on disk as the next start reads it.
struct SavedState {
    int gem = 0;
    std::vector<SaveLevel> levels;
    LANGUAGE_TYPE language = LANGUAGE_TYPE::MAX;
    bool hasFiles = false;
};
// Reads the save in `dataDir` from scratch (the roots are cleared: no launch may be alive).
SavedState ReadSave(const std::filesystem::path& dataDir);
// The save records in memory now.
SavedState CurrentState();

}  // namespace startup_test
