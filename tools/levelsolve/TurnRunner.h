#pragma once

#include "tools/levelsolve/LevelSolver.h"

#include "engine/io/Json.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SimScript;

namespace levelsolve {

// Balls still out this long after a shot are called back, as a player presses the recall button
// when balls circle with nothing left to hit (without it such a shot never ends).
constexpr float kRecallSeconds = 20.0f;

// When a position is weighed, a brick on row y counts (1 + kUrgency / y) times its hit points.
inline constexpr double kUrgency = 4.0;
// An integer field of a trace line; 0 when it is missing or not a number.
inline int IntField(const engine::json::Value& v, const char* key) {
    const auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<int>() : 0;
}

// The round when it waits for the next shot, or how it ended. Plain data: it crosses a pipe.
struct TurnState {
    enum class End : int { None, Clear, Die, Timeout };
    End end = End::None;
    int turns = 0;        // shots made
    int missionLeft = 0;  // bricks still to break, on the field or still to come
    int bricks = 0;       // breakable bricks on the field
    int lowestRow = 0;    // lowest field row holding a breakable brick; the field height if none
    int balls = 0;
    int score = 0;
    int stars = 0;
    int splashEnergy = 0;
    int itemUses = 0;  // uses of the level's free item so far
    long long hpLeft = 0;
    double weightedHp = 0.0;  // hit points on the field, low rows counting more
    std::size_t key = 0;      // same key: same field, balls, launch point, energy and item uses
};

// Plays a level through the scenario runner and stops at the start of every turn, where the
// caller commits the turn's actions or tries candidates on copies of the round. A copy is a
// forked process: it resumes from the exact state of the round, so a candidate costs one turn,
// not a replay of the level. The game's state is global: one runner per process.
class TurnRunner {
public:
    // Called at the start of every turn; commit a step there, or none to end the run.
    using ReadyFn = std::function<void(TurnRunner&, const TurnState&)>;

    TurnRunner(int level, std::uint64_t seed, std::filesystem::path dataDir);
    // An endless run from `seed` instead of a level (call before Play).
    void SetEndless() { m_endless = true; }

    // Plays from the level's start in a fresh data folder; the state at the end, or nothing with
    // `error` when the level cannot be played.
    std::optional<TurnState> Play(const ReadyFn& onReady, std::string& error);

    // The step for the turn that starts now (only from inside the ReadyFn).
    void Commit(const Step& step);
    // Plays each step on its own copy of the round up to the start of the next turn or the end,
    // up to `parallel` copies at a time; nothing for a copy that failed.
    std::vector<std::optional<TurnState>> Probe(const std::vector<Step>& steps, int parallel = 1);

    // The level's free in-game item as a step action (None without one) and how often it is free.
    Step::Before FreeItem() const { return m_freeItem; }
    bool FreeItemUnlimited() const { return m_freeUnlimited; }

    // Called by the trace tap.
    void OnLine(const std::string& line);

private:
    TurnState ReadState(const std::string& line) const;
    void Append(const Step& step);

    int m_level;
    std::uint64_t m_seed;
    std::filesystem::path m_dataDir;
    SimScript* m_script = nullptr;  // the script in play, grown turn by turn
    const ReadyFn* m_onReady = nullptr;
    int m_pendingShots = 0;
    int m_turns = 0;
    int m_itemUses = 0;
    int m_reportFd = -1;  // in a copy: where its state goes at the next turn or the end
    std::optional<TurnState> m_end;
    Step::Before m_freeItem = Step::Before::None;
    bool m_freeUnlimited = false;
    bool m_endless = false;
};

}  // namespace levelsolve
