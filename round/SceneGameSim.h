#pragma once

#include "ingame/EndlessRun.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// One step of a scenario script.
struct SimAction {
    enum class Kind { Shoot, ShootAngle, RetrieveAfter, UndoAfter, UseItem, Splash, Continue, Gems };
    enum class ContinueChoice { Gems, Ads, Decline };

    Kind kind = Kind::Shoot;
    float x = 0.0f;  // shoot: release point, world units
    float y = 0.0f;
    float value = 0.0f;  // shootAngle: degrees above the horizontal; retrieveAfter / undoAfter: seconds
    int itemType = 0;    // useItem: ITEM_TYPE
    ContinueChoice choice = ContinueChoice::Decline;
    int gems = 0;
};

// A scenario: which level, the seed, the frame time and the player's actions in order.
struct SimScript {
    std::optional<int> level;
    std::filesystem::path map;  // empty: the level's own map
    // An endless run (from `seed`) or the daily run of `date` instead of a level.
    RUN_MODE mode = RUN_MODE::LEVEL;
    std::optional<RunDate> date;
    std::uint64_t seed = 0;
    // Reseeds the random source once the player's data is loaded, just before the level's data is
    // made: a recorded attempt started from this seed there.
    std::optional<std::uint64_t> roundSeed;
    float fixedDt = 1.0f / 60.0f;
    int maxTurns = 100;
    std::vector<SimAction> actions;

    static constexpr int kDefaultMaxTurns = 100;
};

// Plays a level of the game scene headless from a script and writes a trace, one JSON object per
// line: every state change, the field after every CHECK, and the end. The same script and seed
// give the same bytes.
//
// When the actions run out the player keeps shooting straight up until the level ends or
// maxTurns shots were made. A continue is taken only when the next action is a "continue" at
// the moment the continue popup opens; otherwise it is declined and the level ends there.
class SceneGameSim {
public:
    // Reads a script from JSON text. `scriptPath` names it in the error and anchors a relative
    // map path. On failure `error` holds one line saying what is wrong and where.
    static std::optional<SimScript> Parse(const std::string& text, const std::filesystem::path& scriptPath,
                                          std::string& error);

    // Plays the script. The data folder and the settings store must be open; the game's static
    // roots are rebuilt from them and the assets. False (with `error`) when the level or the map
    // cannot be played; nothing is written to `out` then.
    static bool Run(const SimScript& script, std::ostream& out, std::string& error);

    // Seconds of game time one shot may take before the run ends as TIMEOUT.
    static constexpr float kMaxShotSeconds = 600.0f;
    // Seconds of game time the round may spend away from READY (other than shooting) likewise.
    static constexpr float kMaxWaitSeconds = 120.0f;
    // Gems an undo costs (the HUD's price).
    static constexpr int kUndoPrice = 100;
};
