/*
 * Estimates how hard levels are by playing them many times with two simulated players, one aiming
 * at random and one comparing a few shots a turn, and looks for a list of steps that proves a
 * level can be won. MeasureLevel drives this: Play runs the attempts of each player through
 * TurnRunner, a clear is replayed from scratch before it counts as proof, and the solver is used
 * only for levels still unproven. The resulting rows are written and read back as CSV, merged
 * across measurements and summed up in a report on the difficulty curve. Attempts and replays wipe
 * the data folder they are given, so processes running side by side each need their own.
 */
#include "tools/levelstats/LevelStats.h"

#include "tools/levelsolve/TurnRunner.h"

#include "engine/core/Format.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <sstream>

namespace levelstats {
namespace {

namespace fs = std::filesystem;
using levelsolve::Step;
using levelsolve::TurnRunner;
using levelsolve::TurnState;

constexpr double kRowWorth = 2.0;     // bricks destroyed one row of distance from the bottom is worth
constexpr double kHpTieBreak = 1e-6;  // between candidates that break as many bricks, the one that hit more
constexpr int kUnlimitedUses = 3;     // uses of an unlimited free item a player makes at most
constexpr float kWeighedMin = 12.0f;  // degrees: the flattest shot a skilled player weighs

// How a player uses what the level offers: the free item (extra balls at once, the line remover
// when a brick is two rows from the bottom line) and a full splash energy.
Step::Before Offered(const TurnRunner& round, const TurnState& state) {
    // Item before splash: while an item applies it is offered first, and a full energy waits for a
    // later turn. A single-use ball item is taken only on the first turn, an unlimited one on each
    // turn until three uses are reached.
    const int uses = round.FreeItemUnlimited() ? kUnlimitedUses : 1;
    if (state.itemUses < uses) {
        if (round.FreeItem() == Step::Before::AddBall && (state.turns == 0 || round.FreeItemUnlimited())) {
            return Step::Before::AddBall;
        }
        if (round.FreeItem() == Step::Before::RemoveLastLine && state.lowestRow <= 2) {
            return Step::Before::RemoveLastLine;
        }
    }
    return state.splashEnergy > 4 ? Step::Before::Splash : Step::Before::None;
}

std::uint64_t PolicySeed(int level, int attempt, std::uint64_t salt) {
    // The level fills the upper half, the attempt number is spread over all the bits and the salt
    // separates the two players. The same inputs give the same seed, so a measurement can be
    // repeated.
    return (static_cast<std::uint64_t>(level) << 32) ^
           (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ull) ^ salt;
}

// A clear beats everything and a loss or timeout falls below any open position. Otherwise, going
// from 30 to 27 bricks left with the lowest at row 5 and 100 hit points remaining gives 3 + 10 -
// 0.0001 = 12.9999.
double Worth(const TurnState& before, const TurnState& after) {
    if (after.end == TurnState::End::Clear) {
        return 1e12;
    }
    if (after.end != TurnState::End::None) {
        return -1e12;
    }
    return static_cast<double>(before.missionLeft - after.missionLeft) + kRowWorth * after.lowestRow -
           kHpTieBreak * static_cast<double>(after.hpLeft);
}

struct Attempts {
    int clears = 0;
    int runs = 0;
    long long turns = 0;
    // The first attempt that cleared: its seed and steps, a replayable proof that the level is won.
    std::uint64_t clearSeed = 0;
    std::vector<Step> clearSteps;
    int clearTurns = 0;
};

// The policy must commit its step and also return it: the returned steps are recorded and later
// replayed, so the two have to be the same.
template <class Policy>
Attempts Play(int level, int count, std::uint64_t salt, const fs::path& dataDir, Policy&& policy,
              std::string& error) {
    Attempts a;
    for (int k = 0; k < count; ++k) {
        std::mt19937_64 random(PolicySeed(level, k, salt));
        // Attempt k plays with round seed k + 1, so both players face the same series of seeds.
        TurnRunner round(level, static_cast<std::uint64_t>(k + 1), dataDir);
        std::vector<Step> steps;
        const auto end = round.Play(
            [&](TurnRunner& r, const TurnState& s) { steps.push_back(policy(r, s, random)); }, error);
        if (!end) {
            // A run that could not be played stops the series. The attempts finished so far are
            // kept and the reason is in error.
            return a;
        }
        ++a.runs;
        a.turns += end->turns;
        // The increment happens only on a clear, and the comparison sees the count before it, so
        // just the first clear is stored.
        if (end->end == TurnState::End::Clear && a.clears++ == 0) {
            a.clearSeed = static_cast<std::uint64_t>(k + 1);
            a.clearSteps = steps;
            a.clearTurns = end->turns;
        }
    }
    return a;
}

void SetError(LevelRow& row, const std::string& error) {
    // Cuts a long message to the size of the field and still ends it with a null.
    std::snprintf(row.error, sizeof(row.error), "%s", error.c_str());
}

// The script must clear the level when played from scratch, as the tests play it.
bool Replays(const std::string& text, const fs::path& dataDir) {
    std::string error;
    const auto script = SceneGameSim::Parse(text, dataDir / "solution.json", error);
    if (!script) {
        return false;
    }
    bool clear = false;
    std::error_code ec;
    // The same fresh start as in TurnRunner::Play: progress left by an earlier clear could change
    // the replay.
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    engine::DataDir::Set(dataDir);
    engine::SettingsStore::Instance().Open(dataDir / "settings.json");
    std::ostringstream trace;
    if (SceneGameSim::Run(*script, trace, error)) {
        clear = trace.str().find("\"result\":\"CLEAR\"") != std::string::npos;
    }
    return clear;
}

}  // namespace

float ClampMinAngle() {
    // A slope of 1 in 15, about 3.81 degrees; the largest angle mirrors it at about 176.19.
    return static_cast<float>(std::atan2(1.0, 15.0) * 180.0 / std::numbers::pi);
}
float ClampMaxAngle() {
    return 180.0f - ClampMinAngle();
}

// Looks one turn ahead and both commits and returns its choice, as Play expects of a policy. It
// needs at least one candidate, because steps[best] is read unconditionally.
Step SkilledStep(TurnRunner& round, const TurnState& state, std::mt19937_64& rng, int candidates) {
    // A player who weighs shots does not bother with the flattest ones: they only bounce along the
    // walls for a long time (and cost the most to try).
    std::uniform_real_distribution<float> weighed(kWeighedMin, 180.0f - kWeighedMin);
    // A handful of random angles, each tried on a copy of the round, the best one shot.
    const Step::Before before = Offered(round, state);
    std::vector<Step> steps;
    for (int c = 0; c < candidates; ++c) {
        // All candidates share the same item or splash, so the comparison is between angles alone.
        steps.push_back(Step{before, weighed(rng)});
    }
    const auto results = round.Probe(steps);
    std::size_t best = 0;
    double bestWorth = -1e300;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // A copy that failed can never win the comparison, while one that lost still can. If all
        // of them fail, the first angle is shot; on a tie the earlier one stays.
        const double w = results[i] ? Worth(state, *results[i]) : -1e300;
        if (w > bestWorth) {
            bestWorth = w;
            best = i;
        }
    }
    round.Commit(steps[best]);
    return steps[best];
}

LevelRow MeasureLevel(int level, bool hard, const StatsOptions& options, const fs::path& dataDir,
                      const fs::path& scriptDir) {
    const auto start = std::chrono::steady_clock::now();
    LevelRow row;
    row.level = level;
    row.hard = hard ? 1 : 0;
    std::string error;
    // The random player uses the whole range of angles, the skilled one the narrower range in
    // SkilledStep.
    std::uniform_real_distribution<float> aim(ClampMinAngle(), ClampMaxAngle());

    // The first script that clears the level and replays from scratch is its proof.
    auto prove = [&](std::uint64_t seed, const std::vector<Step>& steps, int turns) {
        const std::string text = levelsolve::LevelSolver::ScriptText(level, seed, steps, turns);
        // The row is marked as solved only after the replay has cleared, so a list of steps alone
        // is not enough.
        if (!Replays(text, dataDir)) {
            return false;
        }
        row.solved = 1;
        row.solverShots = turns;
        if (!scriptDir.empty()) {
            // Level 7 is written as level_0007.json; without a script folder the proof is only
            // noted in the row.
            engine::io::WriteFileAtomic(scriptDir / engine::Format("level_{0:D4}.json", level), text);
        }
        return true;
    };
    // Each search in turn until one clears: beam 0 is the greedy pass.
    auto solve = [&](const std::vector<std::pair<int, float>>& tries) {
        const auto searchStart = std::chrono::steady_clock::now();
        // Ends at the first proven solution or at a solver error. A search that merely finds
        // nothing, or whose solution does not replay, moves on to the next entry.
        for (const auto& [beam, step] : tries) {
            levelsolve::SolveOptions so = options.solver;
            so.level = level;
            // Beam 0 only marks the greedy pass, so the width handed to the solver is still at
            // least 1.
            so.beamWidth = std::max(beam, 1);
            so.angleStep = step;
            levelsolve::LevelSolver solver(so);
            const auto solution = beam == 0 ? solver.SolveGreedy() : solver.Solve();
            row.solverRuns += solver.runs();
            if (!solution) {
                if (!solver.error().empty()) {
                    SetError(row, solver.error());
                    break;
                }
                continue;
            }
            if (prove(so.seed, solution->steps, solution->outcome.turns)) {
                break;
            }
            SetError(row, "the solution does not replay");
        }
        row.solveSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - searchStart).count();
    };

    const Attempts random = Play(
        level, options.randomAttempts, 0x5EED0001, dataDir,
        [&](TurnRunner& r, const TurnState& s, std::mt19937_64& rng) {
            // Braces evaluate from left to right, and the random generator is drawn from exactly
            // once a turn, which keeps attempts repeatable.
            const Step step{Offered(r, s), aim(rng)};
            r.Commit(step);
            return step;
        },
        error);
    // A random attempt that cleared is the proof the level can be won.
    if (!row.solved && random.clears > 0 && options.proveByRandom) {
        prove(random.clearSeed, random.clearSteps, random.clearTurns);
    }
    row.randomClears = random.clears;
    row.randomRuns = random.runs;
    // Divides by the runs actually finished, which can be fewer than asked for, and gives 0 when
    // there were none.
    row.randomTurns = random.runs ? static_cast<double>(random.turns) / random.runs : 0.0;

    const Attempts skilled = Play(
        level, options.skilledAttempts, 0x5EED0002, dataDir,
        [&](TurnRunner& r, const TurnState& s, std::mt19937_64& rng) {
            return SkilledStep(r, s, rng, options.candidates);
        },
        error);
    // A skilled attempt is a small search of its own (a few angles a turn, one turn ahead): its
    // clear proves the level as well. The solver's passes, the greedy one and then the beams,
    // are spent only on the levels no attempt cleared.
    if (!row.solved && skilled.clears > 0 && options.proveByRandom) {
        prove(skilled.clearSeed, skilled.clearSteps, skilled.clearTurns);
    }
    if (options.solve && !row.solved) {
        // The cheap greedy pass goes first, then the fallback beams in the order given by the
        // options.
        std::vector<std::pair<int, float>> tries{{0, options.solver.angleStep}};
        tries.insert(tries.end(), options.fallbacks.begin(), options.fallbacks.end());
        solve(tries);
    }
    row.skilledClears = skilled.clears;
    row.skilledRuns = skilled.runs;
    row.skilledTurns = skilled.runs ? static_cast<double>(skilled.turns) / skilled.runs : 0.0;
    // A message from the solver or a failed replay is kept; an error from the attempts fills the
    // field only when it is still empty.
    if (!error.empty() && row.error[0] == '\0') {
        SetError(row, error);
    }
    row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return row;
}

// Tells whether CSV rows belong to the present tables. Files are added in a fixed order, since the
// hash depends on it, and one that cannot be read adds nothing.
std::string ContentHash(const fs::path& tableDir, int levels) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](const std::string& text) {
        for (unsigned char c : text) {
            h = (h ^ c) * 0x100000001b3ull;
        }
    };
    add(engine::io::ReadFile(tableDir / "level.json").value_or(std::string()));
    for (int level = 1; level <= levels; ++level) {
        add(engine::io::ReadFile(tableDir / "Output" / engine::Format("level_{0:D4}.json", level))
                .value_or(std::string()));
    }
    // Sixteen hex digits with leading zeros and the closing null take 17 of the 20 characters.
    char text[20];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string CurveReport(const std::vector<LevelRow>& rows) {
    // Sorted by level and pointing into rows, which must outlive it. When a level occurs twice,
    // the later row is used.
    std::map<int, const LevelRow*> by;
    for (const LevelRow& r : rows) {
        by[r.level] = &r;
    }
    auto rate = [](const LevelRow& r) {
        return r.randomRuns ? static_cast<double>(r.randomClears) / r.randomRuns : 0.0;
    };
    auto skill = [](const LevelRow& r) {
        return r.skilledRuns ? static_cast<double>(r.skilledClears) / r.skilledRuns : 0.0;
    };
    // Mean random-aim rate of the five levels on each side, hard ones left out.
    auto around = [&](int level) {
        double sum = 0.0;
        int n = 0;
        // Near the ends or across gaps fewer levels take part: for level 3 these are at most 1, 2
        // and 4 to 8. Without a usable neighbour the result is 0.
        for (int k = level - 5; k <= level + 5; ++k) {
            const auto it = by.find(k);
            if (k != level && it != by.end() && !it->second->hard) {
                sum += rate(*it->second);
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    };
    std::string out;
    char line[256];
    for (int level : {5, 50, 200, 500, 1000}) {
        if (const auto it = by.find(level); it != by.end()) {
            const LevelRow& r = *it->second;
            std::snprintf(
                line, sizeof(line),
                "level %d%s: random %.0f%% (neighbours %.0f%%), skilled %.0f%%, turns %.1f / %.1f, solver %d "
                "shots\n",
                level, r.hard ? " (hard)" : "", 100 * rate(r), 100 * around(level), 100 * skill(r),
                r.randomTurns, r.skilledTurns, r.solverShots);
            out += line;
        }
    }
    double worst = 0.0;
    int worstLevel = 0;
    int over = 0;
    int noBreather = 0;
    int unsolved = 0;
    int weakSkilled = 0;
    int skilledLevels = 0;
    std::string overList;
    for (const auto& [level, r] : by) {
        unsolved += r->solved ? 0 : 1;
        // The target depends on whether the level is hard, and levels without skilled runs are not
        // held to it.
        weakSkilled += r->skilledRuns > 0 && skill(*r) < SkilledTarget(r->hard != 0) ? 1 : 0;
        skilledLevels += r->skilledRuns > 0 ? 1 : 0;
        if (!r->hard) {
            continue;
        }
        const double m = around(level);
        // A hard level cleared in 24% of runs among neighbours at 30% has ratio 0.8 and is listed;
        // at 18% it has 0.6 and passes. With a neighbour mean of 0 the ratio is set to 0, so such
        // a level is not listed.
        const double ratio = m > 0.0 ? rate(*r) / m : 0.0;
        if (ratio > worst) {
            worst = ratio;
            worstLevel = level;
        }
        if (ratio > 0.7) {
            ++over;
            overList += " " + std::to_string(level);
        }
        for (int k : {level + 1, level + 2}) {
            const auto it = by.find(k);
            // Each of the two levels after a hard one counts on its own, and an equal rate already
            // counts as not easier.
            noBreather += it != by.end() && rate(*it->second) <= rate(*r) ? 1 : 0;
        }
    }
    int flat = 0;
    for (const auto& [level, r] : by) {
        // Rates lie between 0 and 1, so these starting values give way to the first rate read.
        double lo = 1.0;
        double hi = 0.0;
        int n = 0;
        // A window opens at each level and the windows overlap: 25 consecutive levels with equal
        // rates count as 6 flat runs. A gap in the numbering stops the window short of 20, and it
        // is not counted.
        for (int k = level; k < level + 20 && by.count(k); ++k, ++n) {
            // The loop condition has checked that k exists, so by[k] inserts nothing into the map
            // being iterated.
            lo = std::min(lo, rate(*by[k]));
            hi = std::max(hi, rate(*by[k]));
        }
        flat += n == 20 && hi - lo <= 0.05 ? 1 : 0;
    }
    // The list of levels is cut to 80 characters to leave room in the line buffer; the count
    // before it remains complete.
    std::snprintf(
        line, sizeof(line),
        "hard levels: worst ratio %.2f (level %d), %d over 0.7%s; breathers not easier: %d; flat runs of "
        "20: %d; unsolved: %d; below the skilled target: %d\n",
        worst, worstLevel, over, overList.substr(0, 80).c_str(), noBreather, flat, unsolved, weakSkilled);
    out += line;
    return out;
}

std::string CsvText(const std::vector<LevelRow>& rows, const std::string& hash) {
    std::string out = "# maps " + hash + "\n";
    out +=
        "level,hard,solved,solver_shots,random_clear_rate,random_clears,random_runs,skilled_clear_rate,"
        "skilled_clears,skilled_runs,random_mean_turns,skilled_mean_turns\n";
    char line[256];
    for (const LevelRow& r : rows) {
        // Order and number of the columns must match the sscanf in CsvRows. Timings, solver runs
        // and errors are not written.
        std::snprintf(line, sizeof(line), "%d,%d,%d,%d,%.3f,%d,%d,%.3f,%d,%d,%.2f,%.2f\n", r.level, r.hard,
                      r.solved, r.solverShots,
                      r.randomRuns ? static_cast<double>(r.randomClears) / r.randomRuns : 0.0, r.randomClears,
                      r.randomRuns,
                      r.skilledRuns ? static_cast<double>(r.skilledClears) / r.skilledRuns : 0.0,
                      r.skilledClears, r.skilledRuns, r.randomTurns, r.skilledTurns);
        out += line;
    }
    return out;
}

// Each group of figures is replaced only if the later row measured it: 50 random runs and no
// skilled ones change just the random columns. A proof once found is never withdrawn.
void MergeRow(LevelRow& into, const LevelRow& later) {
    if (later.randomRuns > 0) {
        into.randomClears = later.randomClears;
        into.randomRuns = later.randomRuns;
        into.randomTurns = later.randomTurns;
    }
    if (later.skilledRuns > 0) {
        into.skilledClears = later.skilledClears;
        into.skilledRuns = later.skilledRuns;
        into.skilledTurns = later.skilledTurns;
    }
    if (later.solved) {
        into.solved = 1;
        into.solverShots = later.solverShots;
    }
    into.hard = later.hard;
}

std::vector<LevelRow> CsvRows(const std::string& text, std::string* hash) {
    std::vector<LevelRow> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# maps ", 0) == 0) {
            // The hash is optional; callers that only want the rows pass null.
            if (hash) {
                *hash = line.substr(7);
            }
            continue;
        }
        LevelRow r;
        double randomRate = 0.0;
        double skilledRate = 0.0;
        // Only lines with all twelve fields become rows, which also drops the column header. The
        // two rates are read just to step over them, as they follow from the counts; the mean
        // turns come back rounded to two decimals.
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%lf,%d,%d,%lf,%d,%d,%lf,%lf", &r.level, &r.hard, &r.solved,
                        &r.solverShots, &randomRate, &r.randomClears, &r.randomRuns, &skilledRate,
                        &r.skilledClears, &r.skilledRuns, &r.randomTurns, &r.skilledTurns) == 12) {
            rows.push_back(r);
        }
    }
    return rows;
}

}  // namespace levelstats
