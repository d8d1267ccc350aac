#pragma once

#include "tools/levelsolve/LevelSolver.h"
#include "tools/levelsolve/TurnRunner.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace levelstats {

// The launch clamp: the flattest shot the game lets go, either side (horizontal 15 to vertical 1).
float ClampMinAngle();
float ClampMaxAngle();

struct StatsOptions {
    int randomAttempts = 30;
    int skilledAttempts = 6;
    int candidates = 8;  // angles a skilled player weighs each turn
    bool solve = true;
    // A random-aim or skilled attempt that clears counts as the level's proof and script.
    bool proveByRandom = true;
    levelsolve::SolveOptions solver;  // level and seed are set per level
    // Beam searches (width, angle step) tried in turn when the greedy pass finds no clear.
    std::vector<std::pair<int, float>> fallbacks{{3, 5.0f}, {8, 3.0f}};
};

// One level's figures; plain data, it crosses processes.
struct LevelRow {
    int level = 0;
    int hard = 0;
    int solved = 0;       // 1: the solver found a clear
    int solverShots = 0;  // shots of that clear
    int solverRuns = 0;   // turns the search played
    int randomClears = 0;
    int randomRuns = 0;
    int skilledClears = 0;
    int skilledRuns = 0;
    double randomTurns = 0.0;   // mean turns of a random-aim attempt, won or lost
    double skilledTurns = 0.0;  // mean turns of a skilled attempt
    double seconds = 0.0;       // time spent on the level
    double solveSeconds = 0.0;  // of which the solver
    char error[160] = {};
};

// The skilled player's turn: `candidates` random angles, each played one turn ahead on a copy of
// the round, the best one committed and returned.
levelsolve::Step SkilledStep(levelsolve::TurnRunner& round, const levelsolve::TurnState& state,
                             std::mt19937_64& rng, int candidates);

// Plays one level: the solver, the random-aim and the skilled player. Writes the solver's script
// into `scriptDir` when it is not empty. Runs in this process (the game's state is global).
LevelRow MeasureLevel(int level, bool hard, const StatsOptions& options, const std::filesystem::path& dataDir,
                      const std::filesystem::path& scriptDir);

// FNV-1a over the level table and every map file in level order: the content the figures are of.
std::string ContentHash(const std::filesystem::path& tableDir, int levels);

// The share of attempts the skilled player must clear: no level should feel unfair to a player
// who aims, a hard one a little less so.
constexpr double SkilledTarget(bool hard) {
    return hard ? 0.6 : 0.9;
}

// How the rows meet the curve: the figures at a few levels, the hard levels' ratios to their
// neighbours, breathers, flat stretches, unsolved levels and the skilled player's worst levels.
std::string CurveReport(const std::vector<LevelRow>& rows);

// The CSV: a comment line with the content hash, a header and one row per level.
std::string CsvText(const std::vector<LevelRow>& rows, const std::string& hash);
// Joins a later run's row of the same level and maps into `into`: it replaces only what it
// measured (a run of the skilled player alone keeps the random-aim figures), and a proof once
// found stays.
void MergeRow(LevelRow& into, const LevelRow& later);

// Reads rows back (for the plot); empty when the text is no such CSV.
std::vector<LevelRow> CsvRows(const std::string& text, std::string* hash = nullptr);

}  // namespace levelstats
