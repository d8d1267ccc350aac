/*
 * Finds and measures ways to clear a level by playing it. Solve and SolveGreedy drive a
 * TurnRunner, which tries candidate turns with Probe and plays the chosen ones with Commit, and
 * they rank the positions by weighted hit points, balls, score and item uses. Evaluate takes the
 * other path: it turns steps into a JSON script, runs that through SceneGameSim and reads the
 * outcome back from the trace; Sample repeats this with random angles. Both paths share one
 * temporary data folder, the run counter and the last error text, and Evaluate also sets
 * process-wide game state, so runs must follow one another.
 */
#include "tools/levelsolve/LevelSolver.h"

#include "ingame/IngameData.h"
#include "tools/levelsolve/TurnRunner.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace levelsolve {
namespace {

namespace fs = std::filesystem;
using engine::json::Value;

// How the position after a turn is weighed. Every candidate of one search depth has made the same
// number of turns, so the same rows have come in and the hit points left on the field compare
// directly; low bricks count more, since they end the level soon.
constexpr double kBallWorth = 3.0;    // hit points one more ball is worth
constexpr double kScoreWorth = 0.01;  // per point: a bigger combo now means more stars later
// At these weights an item use costs as much as five balls (15 / 3) or 1500 points (15 / 0.01).
constexpr double kItemCost = 15.0;    // hit points an item use must win to be worth it

std::string AngleText(float angle) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g",
                  static_cast<double>(angle));  // enough to give the same float back
    return text;
}

// Gives the script action for what comes before a shot, or null for None, which ScriptText takes
// as nothing to add.
const char* BeforeAction(Step::Before before) {
    switch (before) {
        case Step::Before::Splash:
            return "{\"splash\": true}";
        case Step::Before::AddBall:
            return "{\"useItem\": \"ADD_BALL\"}";
        case Step::Before::RemoveLastLine:
            return "{\"useItem\": \"REMOVE_LASTLINE\"}";
        case Step::Before::None:
            break;
    }
    return nullptr;
}

// Counts only the two item actions. A splash is paid for with energy, so it neither uses up the
// item limit nor lowers the value of a position.
int ItemUses(const std::vector<Step>& steps) {
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const Step& s) {
        return s.before == Step::Before::AddBall || s.before == Step::Before::RemoveLastLine;
    }));
}

// Reads the field of a grid line: hit points left, their weight and the lowest brick row.
void ReadGrid(const Value& grid, Outcome& out, double& weightedHp) {
    const auto rows = grid.find("rows");
    if (rows == grid.end() || !rows->is_array()) {
        return;
    }
    // Starts at the row count, one past the last index, so a field without bricks reports its
    // height.
    out.lowestRow = static_cast<int>(rows->size());
    for (std::size_t y = 0; y < rows->size(); ++y) {
        for (const Value& cell : (*rows)[y]) {
            if (!cell.is_object() || !cell.contains("brick")) {
                continue;
            }
            const int hp = IntField(cell, "hp");
            out.hpLeft += hp;
            out.lowestRow = std::min(out.lowestRow, static_cast<int>(y));
            // The smaller the row index, the heavier the brick: 20 hit points on row 4 weigh 20 +
            // 5 * kUrgency, on row 10 only 20 + 2 * kUrgency. Rows 0 and 1 weigh the same, because
            // the divisor is held at 1 or more to avoid dividing by zero.
            weightedHp += hp * (1.0 + kUrgency / static_cast<double>(std::max<std::size_t>(y, 1)));
        }
    }
}

}  // namespace

// Only builds the path; Evaluate creates the folder. The process id and the level in the name keep
// solvers in different processes apart.
LevelSolver::LevelSolver(SolveOptions options) : m_options(options) {
    std::error_code ec;
    m_dataDir = fs::temp_directory_path(ec) /
                ("plinkora-levelsolve-" + std::to_string(::getpid()) + "-" + std::to_string(options.level));
}

// The error_code form keeps a failed removal from throwing out of the destructor.
LevelSolver::~LevelSolver() {
    std::error_code ec;
    fs::remove_all(m_dataDir, ec);
}

// Writes each step as its optional action followed by its shot. With two steps and shots = 1, the
// second step still writes its item action but no shot; the default of -1 writes every shot.
// maxTurns is at least 1, even for an empty list of steps.
std::string LevelSolver::ScriptText(int level, std::uint64_t seed, const std::vector<Step>& steps,
                                    int shots) {
    std::string text = "{\n  \"level\": " + std::to_string(level) + ",\n  \"seed\": " + std::to_string(seed) +
                       ",\n  \"maxTurns\": " + std::to_string(std::max<std::size_t>(steps.size(), 1)) +
                       ",\n  \"actions\": [";
    bool first = true;
    // Puts the comma before each action but the first, so the list never ends in a stray comma,
    // which JSON does not allow.
    auto add = [&](const std::string& action) {
        text += first ? "\n    " : ",\n    ";
        text += action;
        first = false;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (const char* before = BeforeAction(steps[i].before)) {
            add(before);
        }
        if (shots < 0 || static_cast<int>(i) < shots) {
            add("{\"retrieveAfter\": " + AngleText(kRecallSeconds) + "}");
            add("{\"shootAngle\": " + AngleText(steps[i].angle) + "}");
        }
    }
    // Without any action the bracket closes on the same line, giving "[]".
    text += first ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// The outcome starts as Invalid and stays so on every early return, so callers need to check only
// `end`. m_error is set when the script cannot be parsed or run, but not when an action was
// refused or the number of turns does not fit.
Outcome LevelSolver::Evaluate(const std::vector<Step>& steps) {
    Outcome out;
    std::string error;
    const auto script = SceneGameSim::Parse(ScriptText(m_options.level, m_options.seed, steps),
                                            m_dataDir / "script.json", error);
    if (!script) {
        m_error = error;
        return out;
    }

    // Every run starts from a new player: a clear writes progress that would change the next run.
    std::error_code ec;
    fs::remove_all(m_dataDir, ec);
    fs::create_directories(m_dataDir, ec);
    // The data folder and the settings store are process-wide, so each run points them at the
    // emptied folder before the round starts.
    engine::DataDir::Set(m_dataDir);
    engine::SettingsStore::Instance().Open(m_dataDir / "settings.json");

    // A refused action ("sim: ... skipped") means the script does not do what it says.
    bool refused = false;
    // This sink replaces the previous one and passes nothing on, so log messages are not shown
    // during the run.
    auto previous = engine::Log::SetSink([&refused](engine::LogLevel level, std::string_view message) {
        if (level >= engine::LogLevel::Warning && message.rfind("sim:", 0) == 0) {
            refused = true;
        }
    });
    std::ostringstream trace;
    const bool ran = SceneGameSim::Run(*script, trace, error);
    // The previous sink goes back before any return below, since the temporary one holds a
    // reference to the local `refused`.
    engine::Log::SetSink(std::move(previous));
    ++m_runs;
    if (!ran) {
        m_error = error;
        return out;
    }
    const int splashEnergy = Data::Ingame::splashEnergyCount;

    std::string lastState;
    std::string lastGrid;
    std::string endLine;
    // Each grid or state line replaces the one before it, so the position after the last move
    // remains. A line that is neither a grid nor an end event is taken as state.
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"event\":\"grid\"", 0) == 0) {
            lastGrid = line;
        } else if (line.rfind("{\"event\":\"end\"", 0) == 0) {
            endLine = line;
        } else {
            lastState = line;
        }
    }

    const auto endDoc = engine::json::Parse(endLine);
    const auto state = engine::json::Parse(lastState);
    if (!endDoc || !state) {
        return out;
    }
    const std::string result = endDoc->value("result", std::string());
    out.score = IntField(*endDoc, "score");
    out.stars = IntField(*endDoc, "stars");
    out.turns = IntField(*endDoc, "turns");
    out.missionLeft = IntField(*state, "missionLeft");
    out.balls = IntField(*state, "balls");
    double weightedHp = 0.0;
    if (const auto grid = engine::json::Parse(lastGrid)) {
        ReadGrid(*grid, out, weightedHp);
    }
    // A result text other than these three becomes Invalid.
    const Outcome::End end = result == "CLEAR"     ? Outcome::End::Clear
                             : result == "DIE"     ? Outcome::End::Die
                             : result == "TIMEOUT" ? Outcome::End::Timeout
                                                   : Outcome::End::Invalid;
    // Every step's shot left: a run that stops early does so because the level ended.
    const int planned = static_cast<int>(steps.size());
    // With 3 steps planned, a clear after 2 turns is fine, but a timeout after 2 means that a shot
    // did not happen, and 4 turns would mean one that was not asked for.
    if (refused || out.turns > planned || (end == Outcome::End::Timeout && out.turns != planned)) {
        return out;  // Invalid
    }
    out.end = end;
    // With 60 balls, 500 points and one item used this gives 180 + 5 - 15 = 170, less the weighted
    // hit points. SolveGreedy and Solve use the same formula, so a change here belongs in all
    // three places.
    out.value = -weightedHp + kBallWorth * out.balls + kScoreWorth * out.score - kItemCost * ItemUses(steps);
    out.splashReady = splashEnergy > 4;
    // Item uses are part of the key because two equal fields reached with different numbers of
    // items differ in value and in the uses still left.
    out.key = std::hash<std::string>{}(lastGrid + "|" + std::to_string(out.balls) + "|" +
                                       state->value("launchX", Value(0.0)).dump() + "|" +
                                       std::to_string(splashEnergy) + "|" + std::to_string(ItemUses(steps)));
    return out;
}

// Lists the aim angles outward from 90 in equal steps, then sorts them. The defaults (14 to 166 in
// steps of 4) give 19 angles on each side and 39 in all. As 90 is put in first, the list is never
// empty, which Sample relies on when it picks an index.
std::vector<float> LevelSolver::Angles() const {
    std::vector<float> angles{90.0f};
    // A step of zero or less would never leave the range and the loop would not end, so 0.5
    // degrees is the smallest.
    const float step = std::max(m_options.angleStep, 0.5f);
    for (int k = 1;; ++k) {
        const float low = 90.0f - step * static_cast<float>(k);
        const float high = 90.0f + step * static_cast<float>(k);
        const bool lowOk = low >= m_options.angleMin;
        const bool highOk = high <= m_options.angleMax;
        // The sides are tested apart because the range need not be centred on 90: with 60 to 166
        // and a step of 4, the low side ends at 62 while the high side goes on to 166.
        if (!lowOk && !highOk) {
            break;
        }
        if (lowOk) {
            angles.push_back(low);
        }
        if (highOk) {
            angles.push_back(high);
        }
    }
    // Ascending order also settles ties: in both searches, the lower of two equally good angles
    // with the same action is tried first and wins.
    std::sort(angles.begin(), angles.end());
    return angles;
}

SampleResult LevelSolver::Sample(int count) {
    SampleResult result;
    // One generator serves all runs, so the runs differ from each other while the whole sample
    // repeats for the same seed. The level itself is played with that same seed each time.
    std::mt19937_64 random(m_options.seed);
    const std::vector<float> angles = Angles();
    std::uniform_int_distribution<std::size_t> pick(0, angles.size() - 1);
    long long shots = 0;
    for (int k = 0; k < count; ++k) {
        // Each run draws a full set of angles, even if the level ends early, so the angles of
        // later runs do not depend on how earlier ones went.
        std::vector<Step> steps(static_cast<std::size_t>(std::max(m_options.maxShots, 1)));
        for (Step& step : steps) {
            step.angle = angles[pick(random)];
        }
        const Outcome outcome = Evaluate(steps);
        // Invalid runs count here too, so they lower the share of clears.
        ++result.runs;
        if (outcome.end == Outcome::End::Clear) {
            ++result.clears;
            result.threeStars += outcome.stars >= 3 ? 1 : 0;
            // Adds the turns really played, since a clear can come before the planned steps are
            // used up.
            shots += outcome.turns;
        }
    }
    result.meanShots = result.clears > 0 ? static_cast<double>(shots) / result.clears : 0.0;
    return result;
}

// Builds one line of play in a single run: at each turn it probes every candidate, commits the one
// with the highest value and records it in `steps`. It never goes back on a choice, so it can miss
// a clear that Solve finds.
std::optional<Solution> LevelSolver::SolveGreedy() {
    const std::vector<float> angles = Angles();
    TurnRunner runner(m_options.level, m_options.seed, m_dataDir);
    std::vector<Step> steps;
    // One run: each turn every candidate plays on a copy, the best one is shot, no replays.
    const auto onReady = [&](TurnRunner& round, const TurnState& state) {
        // At the shot limit nothing more is probed or committed.
        if (state.turns >= m_options.maxShots) {
            return;
        }
        const Step::Before item = m_options.itemUses > 0 ? round.FreeItem() : Step::Before::None;
        // An item that is not unlimited may be used once, whatever the option says.
        const int itemUses = round.FreeItemUnlimited() ? m_options.itemUses : 1;
        std::vector<Step::Before> befores{Step::Before::None};
        if (m_options.splash && state.splashEnergy > 4) {
            befores.push_back(Step::Before::Splash);
        }
        if (item != Step::Before::None && ItemUses(steps) < itemUses) {
            befores.push_back(item);
        }
        std::vector<Step> candidates;
        // Every action is paired with every angle: 39 angles with no action, the splash and an
        // item make 117 candidates. Shots without an action come first, so they win ties.
        for (Step::Before before : befores) {
            for (float angle : angles) {
                candidates.push_back(Step{before, angle});
            }
        }
        const auto results = round.Probe(candidates, m_options.parallel);
        m_runs += static_cast<int>(candidates.size());
        std::optional<std::size_t> best;
        double bestValue = 0.0;
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Turns that lose or time out are never chosen. If no candidate is left, `best` stays
            // empty and no shot is committed.
            if (!results[i] || results[i]->end == TurnState::End::Die ||
                results[i]->end == TurnState::End::Timeout) {
                continue;
            }
            std::vector<Step> tried = steps;
            tried.push_back(candidates[i]);
            const TurnState& s = *results[i];
            const bool accepted = !m_options.requireItem || ItemUses(tried) > 0;
            // A clear without the required item is passed over instead of being valued as a
            // position, as it would end the round with a result that does not count.
            if (s.end == TurnState::End::Clear && !accepted) {
                continue;
            }
            // The large offset lifts a clear far above positions still in play, whose values are
            // on the scale of hit points; between two clears the higher score decides.
            const double value = s.end == TurnState::End::Clear
                                     ? 1e12 + s.score
                                     : -s.weightedHp + kBallWorth * s.balls + kScoreWorth * s.score -
                                           kItemCost * ItemUses(tried);
            if (!best || value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        if (best) {
            // The recorded step and the committed one must be the same, because `steps` is the
            // solution handed back and also the count of items used so far.
            steps.push_back(candidates[*best]);
            round.Commit(candidates[*best]);
        }
    };
    std::string error;
    const auto end = runner.Play(onReady, error);
    ++m_runs;
    if (!end) {
        m_error = error.empty() ? "the level cannot be played" : error;
        return std::nullopt;
    }
    // A round that was played but not cleared gives nothing and leaves m_error as it was, which
    // tells it apart from a level that cannot be played.
    if (end->end != TurnState::End::Clear) {
        return std::nullopt;
    }
    Outcome outcome;
    outcome.end = Outcome::End::Clear;
    outcome.score = end->score;
    outcome.stars = end->stars;
    outcome.turns = end->turns;
    return Solution{steps, outcome};
}

// Searches one shot deeper per pass. Each position in the beam is replayed and probed, clears
// compete for `best`, and the most promising open positions form the next beam.
std::optional<Solution> LevelSolver::Solve() {
    // A position is kept as the steps that lead to it; its state serves for ranking, telling
    // duplicates apart and progress, while the replay always starts from the steps.
    struct Node {
        std::vector<Step> steps;
        TurnState state;
        double value = 0.0;
    };
    const std::vector<float> angles = Angles();
    TurnRunner runner(m_options.level, m_options.seed, m_dataDir);
    // The search begins with one node without steps, the start of the level.
    std::vector<Node> beam(1);
    std::optional<Solution> best;
    int firstClearDepth = -1;
    // The free item's uses: known once the first run has started.
    Step::Before item = Step::Before::None;
    int itemUses = 0;

    // Says whether the first solution is strictly better, so of two equal ones the earlier stays.
    auto better = [](const Solution& a, const Solution& b) {
        if (a.outcome.stars != b.outcome.stars) {
            return a.outcome.stars > b.outcome.stars;
        }
        if (a.steps.size() != b.steps.size()) {
            return a.steps.size() < b.steps.size();
        }
        if (ItemUses(a.steps) != ItemUses(b.steps)) {
            return ItemUses(a.steps) < ItemUses(b.steps);
        }
        return a.outcome.score > b.outcome.score;
    };

    for (int depth = 1; depth <= m_options.maxShots && !beam.empty(); ++depth) {
        // More shots cannot beat three stars; past the first clear they are only tried for stars.
        if (best && (best->outcome.stars >= 3 || depth > firstClearDepth + m_options.extraDepth)) {
            break;
        }
        std::vector<Node> children;
        int clears = 0;
        for (const Node& parent : beam) {
            std::vector<Step> candidates;
            std::vector<std::optional<TurnState>> results;
            // The parent's shots are replayed once; every candidate then plays one turn on a copy.
            const auto onReady = [&](TurnRunner& round, const TurnState& state) {
                // The number of turns played is the index of the next step to replay: a parent
                // with 3 steps commits at turns 0, 1 and 2 and probes its candidates at turn 3.
                if (state.turns < static_cast<int>(parent.steps.size())) {
                    round.Commit(parent.steps[static_cast<std::size_t>(state.turns)]);
                    return;
                }
                item = m_options.itemUses > 0 ? round.FreeItem() : Step::Before::None;
                itemUses = round.FreeItemUnlimited() ? m_options.itemUses : 1;
                std::vector<Step::Before> befores{Step::Before::None};
                if (m_options.splash && state.splashEnergy > 4) {
                    befores.push_back(Step::Before::Splash);
                }
                if (item != Step::Before::None && ItemUses(parent.steps) < itemUses) {
                    befores.push_back(item);
                }
                for (Step::Before before : befores) {
                    for (float angle : angles) {
                        candidates.push_back(Step{before, angle});
                    }
                }
                results = round.Probe(candidates, m_options.parallel);
            };
            std::string error;
            const auto played = runner.Play(onReady, error);
            // One run for the replay and one for each candidate turn.
            m_runs += 1 + static_cast<int>(candidates.size());
            // Only a replay that brought no results ends the search as an error; results gathered
            // before the round stopped are still used.
            if (!played && results.empty()) {
                m_error = error.empty() ? "the level cannot be played" : error;
                return std::nullopt;
            }
            for (std::size_t i = 0; i < results.size(); ++i) {
                if (!results[i]) {
                    continue;
                }
                const TurnState& s = *results[i];
                Node child{parent.steps, s, 0.0};
                child.steps.push_back(candidates[i]);
                const bool accepted = !m_options.requireItem || ItemUses(child.steps) > 0;
                // Clears that count become solutions and open positions become children. Losses,
                // timeouts and clears without a required item fit neither branch and are dropped.
                if (s.end == TurnState::End::Clear && accepted) {
                    ++clears;
                    Outcome outcome;
                    outcome.end = Outcome::End::Clear;
                    outcome.score = s.score;
                    outcome.stars = s.stars;
                    outcome.turns = s.turns;
                    Solution found{child.steps, outcome};
                    if (!best || better(found, *best)) {
                        best = found;
                    }
                } else if (s.end == TurnState::End::None) {
                    child.value = -s.weightedHp + kBallWorth * s.balls + kScoreWorth * s.score -
                                  kItemCost * ItemUses(child.steps);
                    children.push_back(std::move(child));
                }
            }
        }
        // Set after the whole depth is done, so all clears of the same length have been compared
        // by then.
        if (clears > 0 && firstClearDepth < 0) {
            firstClearDepth = depth;
        }

        // The best distinct positions go on; ties keep the order they were tried in, and angles
        // that lead to the same position count once.
        std::stable_sort(children.begin(), children.end(),
                         [](const Node& a, const Node& b) { return a.value > b.value; });
        std::vector<Node> next;
        std::vector<std::size_t> seen;
        for (Node& child : children) {
            if (static_cast<int>(next.size()) >= m_options.beamWidth) {
                break;
            }
            // The children are sorted by now, so the first one with a given key is the best of its
            // kind and later ones only waste a place in the beam.
            if (std::find(seen.begin(), seen.end(), child.state.key) != seen.end()) {
                continue;
            }
            seen.push_back(child.state.key);
            next.push_back(std::move(child));
        }
        beam = std::move(next);

        if (m_options.progress) {
            std::ostream& p = *m_options.progress;
            // The number going on is taken before duplicates and the beam width cut it down;
            // moving nodes into the beam does not change the size of `children`.
            p << "level " << m_options.level << " shot " << depth << ": " << m_runs << " runs, " << clears
              << " clears, " << children.size() << " going on";
            if (!beam.empty()) {
                // The beam keeps the sorted order, so its front is the best position.
                const TurnState& top = beam.front().state;
                p << "; best: hp " << top.hpLeft << ", mission " << top.missionLeft << ", lowest row "
                  << top.lowestRow << ", balls " << top.balls << ", score " << top.score;
            }
            if (best) {
                p << "; found " << best->steps.size() << " shots, " << best->outcome.stars << " stars, score "
                  << best->outcome.score;
            }
            // Flushes each line, so progress shows while a long search is still running.
            p << std::endl;
        }
    }
    // Empty when no counted clear turned up within the searched depths.
    return best;
}

}  // namespace levelsolve
