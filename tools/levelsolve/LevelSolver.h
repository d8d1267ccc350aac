#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace levelsolve {

// One turn of a scenario: an optional action right before the shot, then the shot.
struct Step {
    enum class Before { None, Splash, AddBall, RemoveLastLine };
    Before before = Before::None;
    float angle = 90.0f;  // degrees above the horizontal
};

// What a script did when played to its last step.
struct Outcome {
    enum class End { Clear, Die, Timeout, Invalid };
    End end = End::Invalid;
    int score = 0;
    int stars = 0;
    int turns = 0;
    int missionLeft = 0;
    int balls = 0;
    int lowestRow = 0;     // lowest field row holding a brick after the last move; the field height if none
    long long hpLeft = 0;  // hit points of the bricks on the field
    bool splashReady = false;  // the splash energy is full for the next turn
    double value = 0.0;        // how promising the position is (higher is better); meaningful for Timeout
    std::size_t key = 0;       // same key, same field, balls and launch point
};

struct SolveOptions {
    int level = 1;
    std::uint64_t seed = 1;
    float angleMin = 14.0f;  // the shots tried: 90 ± k·angleStep within [angleMin, angleMax]
    float angleMax = 166.0f;
    float angleStep = 4.0f;
    int beamWidth = 6;
    int maxShots = 30;
    // Further turns searched after the first clear, for more stars.
    int extraDepth = 1;
    // Try the splash shot whenever the energy is full (only levels with splash energy fill it).
    bool splash = true;
    // Uses of the level's free in-game item tried at most (one where it is free once); 0: none.
    int itemUses = 3;
    // Only clears that use the free item count (for the level that introduces it).
    bool requireItem = false;
    // Candidate turns played side by side (each on its own copy of the round).
    int parallel = 1;
    std::ostream* progress = nullptr;  // one line per searched turn, when set
};

// How a player who aims at random does: each run shoots random angles until the level ends.
struct SampleResult {
    int runs = 0;
    int clears = 0;
    int threeStars = 0;
    double meanShots = 0.0;  // over the clears
};

struct Solution {
    std::vector<Step> steps;
    Outcome outcome;
};

// Searches shot sequences for a level with a beam over aim angles. Each position of the beam is
// replayed once from the start of the level with the scenario runner, in a fresh data folder;
// every candidate shot from it then plays one turn on a forked copy of the round, so the result
// depends only on the options. The game's state is global: one solver per process.
class LevelSolver {
public:
    explicit LevelSolver(SolveOptions options);
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

    // The best clearing sequence found, or nothing: the most stars, then the fewest shots, items and
    // the highest score. The search stops at the first clear with three stars, or `extraDepth`
    // shots after the first clear.
    std::optional<Solution> Solve();
    // One pass that shoots, each turn, the candidate with the best position after it: much
    // cheaper than the beam and enough for most levels. Stops at the first clear.
    std::optional<Solution> SolveGreedy();

    // Plays the steps; the run stops at the turn after the last step.
    Outcome Evaluate(const std::vector<Step>& steps);

    // The scenario script for the steps, as JSON text ready to be committed. `shots` below the
    // number of steps means the clear came from the last step's item: its shot is left out.
    static std::string ScriptText(int level, std::uint64_t seed, const std::vector<Step>& steps,
                                  int shots = -1);

    // Plays `count` runs of random angles from the search's range (seeded by the options' seed).
    SampleResult Sample(int count);

    int runs() const { return m_runs; }
    // Why the last run that could not be played failed (a missing level, a broken map); empty if none.
    const std::string& error() const { return m_error; }

private:
    std::vector<float> Angles() const;

    SolveOptions m_options;
    std::filesystem::path m_dataDir;
    int m_runs = 0;
    std::string m_error;
};

}  // namespace levelsolve
