/*
 * Runs recorded or hand-written scripts through SceneGameSim without the normal application start,
 * and prints the collected trace. RunSim parses every script first, then picks the data folder,
 * either the one given or a ScratchDir, locks and opens it through OpenPlayerFolder, and only then
 * plays. The trace is held in memory until all scripts have run, so a failing script leaves stdout
 * empty. The settings are flushed and the save result is checked last.
 */
#include "app/Sim.h"

#include "app/App.h"
#include "app/PlayerFolder.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FolderLock.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"
#include "save/Save.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <signal.h>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace plinkora {
namespace {

constexpr const char* kScriptHelp =
    R"(Script: one JSON object (or one per line, as --record writes them: played in turn).
  "level": N            the level to play, or
  "map": "FILE"         a map file (relative to the script); it counts as "level" if given, else as
                        the map's "l"
  "mode": "endless"     an endless run from "seed" instead of a level, or
  "mode": "daily"       the daily run of "date": "YYYY-MM-DD" (its seed is the day's unless given);
                        a run ends at its loss: {"event":"end","result":"DIE","mode":...,
                        "score":turns survived,"bricks":b,"best":b,"turns":t}
  "seed": N             seed of the game's random source (required)
  "roundSeed": N        reseeds it once the player's data is loaded, just before the level's data
                        is made (a recorded attempt starts there)
  "fixedDt": S          frame time in seconds (default 1/60)
  "maxTurns": N         shots before the run ends as TIMEOUT (default 100)
  "actions": [...]      in order, each one object:
     {"shoot":[x,y]}            release at a world point (a release below y = -5 shoots nothing)
     {"shootAngle":deg}         release at deg degrees above the horizontal from the launch point
     {"retrieveAfter":s}        during the next shot, retrieve the balls after s seconds
     {"undoAfter":s}            during the next shot, undo it after s seconds (costs 100 gems)
     {"useItem":"ADD_BALL"|"REMOVE_LASTLINE"}
     {"splash":true}            the splash shot (full energy, or the level's ad offer)
     {"continue":"gems"|"ad"|"decline"}   answers the next continue offer
     {"gems":n}                 sets the gem balance
  When the actions run out the runner shoots straight up until the level ends or maxTurns shots
  were made; a loss with no "continue" action next is declined and ends the run.
Trace on stdout, one JSON object per line: {"event":"state",...} at every state change,
{"event":"grid","rows":[...]} (row 0 first) after every CHECK, {"event":"end","result":
"CLEAR"|"DIE"|"TIMEOUT","score":s,"stars":n,"turns":t} at the end. The same script gives the
same bytes. A bad script or map: one line on stderr and exit code 2.)";

// Used both to name a scratch folder and to recognise one later. The process id has to follow it
// directly, because the clean-up parses the number from that spot.
constexpr const char* kScratchPrefix = "plinkora-sim-";

// Scratch folders of runs that were killed: their process is gone, nothing else removes them.
void RemoveOrphanScratchDirs(const std::filesystem::path& base) {
    std::error_code ec;
    // With the error_code form, a temporary folder that cannot be listed just means no clean-up;
    // the run itself goes on.
    std::filesystem::directory_iterator it(base, ec);
    if (ec) {
        return;
    }
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix) || !entry.is_directory(ec)) {
            continue;
        }
        // Parsing stops at the dash after the id: "plinkora-sim-4242-981" gives 4242. A name
        // without a number there gives 0 and is skipped below.
        const long pid = std::strtol(name.c_str() + std::strlen(kScratchPrefix), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
        // is gone; a refusal for lack of permission means a living process of another user, whose
        // folder must stay. The test for pid > 0 comes first because kill treats 0 and negative
        // ids as process groups. An id that has since been reused counts as alive, so that folder
        // is kept.
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

// A fresh folder under the system's temporary folder, removed when the run ends. Its name carries
// the process id, so a later run can tell the folder of a killed one.
struct ScratchDir {
    // Failure is not thrown: `path` simply stays empty, and the caller has to test it before use.
    ScratchDir() {
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            return;
        }
        RemoveOrphanScratchDirs(base);
        std::random_device device;
        for (int attempt = 0; attempt < 16 && path.empty(); ++attempt) {
            const auto candidate =
                base / (kScratchPrefix + std::to_string(::getpid()) + "-" + std::to_string(device()));
            // create_directory returns false when the name is already taken, so an existing folder
            // is not adopted; the next attempt draws another random number, up to 16 times.
            if (std::filesystem::create_directory(candidate, ec)) {
                path = candidate;
            }
        }
    }
    ~ScratchDir() {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
    // A copy would delete the same folder a second time, and while the other one was still using
    // it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

}  // namespace

CLI::App* AddSimCommand(CLI::App& app, SimOptions& options) {
    CLI::App* sim = app.add_subcommand("sim", "Play a level from a script and print a JSON trace");
    sim->add_option("--script", options.script, "The scenario script (JSON)")->required();
    // The parser writes into `options` later, so the object has to outlive the parse. The callback
    // records that the option was present, which lets RunSim tell an empty value from a missing
    // one.
    sim->add_option("--data-dir", options.dataDir,
                    "Folder for the save the run starts from and writes (default: a fresh, temporary one)")
        ->each([&options](const std::string&) { options.dataDirGiven = true; });
    sim->footer(kScriptHelp);
    return sim;
}

int RunSim(const SimOptions& options) {
    IdentifyApplication();
    // The trace is the output; only warnings and errors go to stderr.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });

    const std::filesystem::path scriptPath = options.script;
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "plinkora sim: %s: cannot be read\n", options.script.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A file --record wrote holds one script per line, one per attempt: they play in turn.
    std::vector<SimScript> scripts;
    const std::string whole = text.str();
    // The whole text is tried first, so a single object spread over many lines works. A file with
    // one object per line fails this attempt and is then read line by line.
    if (auto one = SceneGameSim::Parse(whole, scriptPath, error)) {
        scripts.push_back(std::move(*one));
    } else {
        std::istringstream lines(whole);
        std::string line;
        std::string lineError;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (line.find_first_not_of(" \t\r") == std::string::npos) {
                continue;
            }
            auto next = SceneGameSim::Parse(line, scriptPath, lineError);
            if (!next) {
                scripts.clear();
                if (number > 1) {
                    error = lineError + " (line " + std::to_string(number) + ")";
                }
                break;
            }
            scripts.push_back(std::move(*next));
        }
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "plinkora sim: %s\n", error.c_str());
        return 2;
    }

    // Without a data folder the run starts from a new player and leaves nothing behind.
    std::optional<ScratchDir> scratch;
    // An empty value is refused rather than treated as absent, which would quietly send the run to
    // a temporary folder.
    if (options.dataDirGiven && options.dataDir.empty()) {
        std::fprintf(stderr, "plinkora sim: --data-dir wants a folder, not an empty text\n");
        return 2;
    }
    if (!options.dataDir.empty()) {
        engine::DataDir::Set(options.dataDir);
    } else if (scratch.emplace(); !scratch->path.empty()) {
        engine::DataDir::Set(scratch->path);
    } else {
        std::fprintf(stderr, "plinkora sim: no temporary folder can be made; give --data-dir\n");
        return 1;
    }
    // Declared after `scratch`, so on return the lock is released before the scratch folder is
    // removed.
    engine::FolderLock lock;
    if (const int code = OpenPlayerFolder("plinkora sim", lock); code != 0) {
        return code;
    }

    std::ostringstream trace;
    for (const SimScript& script : scripts) {
        // All scripts run against the same data folder, and the first failure stops the rest.
        if (!SceneGameSim::Run(script, trace, error)) {
            std::fprintf(stderr, "plinkora sim: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }
    std::cout << trace.str();
    std::cout.flush();
    const bool settingsWritten = engine::SettingsStore::Instance().Flush();
    // By now the trace is already on stdout, so exit code 1 can come with a complete trace. A
    // failed save is named before a failed settings write when both happen, and reading
    // failures.front() relies on the list not being empty whenever `ok` is false.
    if (const Save::SaveResult& saved = Save::LastSaveResult(); !saved.ok || !settingsWritten) {
        std::fprintf(stderr, "plinkora sim: the save was not written: %s\n",
                     saved.ok ? "settings file not written" : saved.failures.front().c_str());
        return 1;
    }
    return 0;
}

}  // namespace plinkora
