/*
 * Plays a round through SceneGameSim::Run and steers it from its own trace. TraceTap cuts the
 * trace into lines and passes each to OnLine while the simulation is still inside its write, so a
 * handler called at READY can append the next actions to the script in play before the simulation
 * goes on. Probe forks the process at that same point: each copy unwinds out of the handler, plays
 * one step, writes its TurnState to a pipe and exits. ReadState builds that state from the trace
 * line and the global Data::Ingame, which is why the order of calls matters: Play sets up the run,
 * and Commit and Probe work only from within its handler.
 */
#include "tools/levelsolve/TurnRunner.h"

#include "ingame/IngameData.h"

#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <streambuf>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace levelsolve {
namespace {

namespace fs = std::filesystem;
using engine::json::Value;

constexpr int kMaxTurns = 1000;  // a run ends earlier: by a clear, a loss or an uncommitted turn
// A turn adds at most three actions (splash or item, recall, shot), so 1000 turns need 3000
// entries. Reserved up front, the vector does not move its elements while the simulation is
// playing from it.
constexpr std::size_t kActionRoom = 4096;

// Thrown in a fresh copy of the round to leave the caller's turn handler: the copy plays its one
// step from where the trace tap was called.
struct CopyStarted {
    Step step;
};

// Hands the trace to the runner line by line.
class TraceTap : public std::streambuf {
public:
    explicit TraceTap(TurnRunner& runner) : m_runner(runner) {}

protected:
    // The tap sets no buffer, so characters written one at a time arrive here directly and a line
    // is delivered the moment its newline is written.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        if (c == '\n') {
            std::string line;
            // The swap empties m_line before the call, so the next line starts clean however
            // OnLine is left.
            line.swap(m_line);
            m_runner.OnLine(line);
        } else {
            m_line.push_back(static_cast<char>(c));
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            // Without the cast a byte 0xFF in a signed char would become -1, be taken for eof and
            // be dropped.
            overflow(static_cast<unsigned char>(s[i]));
        }
        return n;
    }

private:
    TurnRunner& m_runner;
    std::string m_line;
};

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 means the other end closed before a whole state arrived, as when a copy
        // dies: the result is false and the partial bytes are not used.
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Each step mixes in the previous hash, so the result depends on order: the same cells at other
// places give another key, barring a collision.
void HashIn(std::size_t& h, std::size_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

}  // namespace

TurnRunner::TurnRunner(int level, std::uint64_t seed, fs::path dataDir)
    : m_level(level), m_seed(seed), m_dataDir(std::move(dataDir)) {}

std::optional<TurnState> TurnRunner::Play(const ReadyFn& onReady, std::string& error) {
    // Lives only for this call. m_script points at it during Run and is cleared afterwards, which
    // turns OnLine, Commit and Probe into no-ops outside a run.
    SimScript script;
    if (m_endless) {
        script.mode = RUN_MODE::ENDLESS;
    } else {
        script.level = m_level;
    }
    script.seed = m_seed;
    script.maxTurns = kMaxTurns;
    script.actions.reserve(kActionRoom);
    m_script = &script;
    m_onReady = &onReady;
    m_pendingShots = 0;
    m_turns = 0;
    m_itemUses = 0;
    m_end.reset();

    // Every run starts from a new player: a clear writes progress that would change the next run.
    std::error_code ec;
    // Deletes everything in the folder, so it must hold nothing else of value.
    fs::remove_all(m_dataDir, ec);
    fs::create_directories(m_dataDir, ec);
    engine::DataDir::Set(m_dataDir);
    engine::SettingsStore::Instance().Open(m_dataDir / "settings.json");

    TraceTap tap(*this);
    std::ostream out(&tap);
    const bool ran = SceneGameSim::Run(script, out, error);
    m_script = nullptr;
    m_onReady = nullptr;
    if (!ran) {
        return std::nullopt;
    }
    if (!m_end) {
        error = "the run ended without a result";
    }
    return m_end;
}

void TurnRunner::Append(const Step& step) {
    switch (step.before) {
        case Step::Before::Splash:
            m_script->actions.push_back(SimAction{SimAction::Kind::Splash});
            break;
        case Step::Before::AddBall:
        case Step::Before::RemoveLastLine: {
            SimAction use{SimAction::Kind::UseItem};
            use.itemType = static_cast<int>(
                step.before == Step::Before::AddBall ? ITEM_TYPE::ADD_BALL : ITEM_TYPE::REMOVE_LASTLINE);
            m_script->actions.push_back(use);
            ++m_itemUses;
            break;
        }
        case Step::Before::None:
            break;
    }
    // Queued ahead of its shot, after the item or splash.
    SimAction recall{SimAction::Kind::RetrieveAfter};
    recall.value = kRecallSeconds;
    m_script->actions.push_back(recall);
    SimAction shot{SimAction::Kind::ShootAngle};
    shot.value = step.angle;
    m_script->actions.push_back(shot);
    // Stays raised until the trace reports SHOT. Until then further READY lines start no turn and
    // further commits are ignored.
    ++m_pendingShots;
}

void TurnRunner::Commit(const Step& step) {
    if (m_script && m_pendingShots == 0) {
        Append(step);
    }
}

std::vector<std::optional<TurnState>> TurnRunner::Probe(const std::vector<Step>& steps, int parallel) {
    std::vector<std::optional<TurnState>> results(steps.size());
    // A copy must start with no shot waiting, so Probe has to come before Commit within a turn.
    if (!m_script || m_pendingShots != 0) {
        return results;
    }
    parallel = std::max(parallel, 1);
    struct Copy {
        pid_t pid = -1;
        int fd = -1;
        std::size_t index = 0;
    };
    std::vector<Copy> running;
    // Reading comes first and blocks until the copy reports or exits; waitpid then reaps it, so no
    // zombie is left behind.
    auto collect = [&](const Copy& copy) {
        TurnState state;
        if (ReadAll(copy.fd, &state, sizeof(state))) {
            results[copy.index] = state;
        }
        ::close(copy.fd);
        int status = 0;
        while (::waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
        }
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Copies are collected in launch order. With three steps and parallel 2, copies 0 and 1
        // start, 0 is collected before 2 is forked, then 1 and 2 follow.
        if (static_cast<int>(running.size()) >= parallel) {
            collect(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            break;
        }
        // The parent closes its write end right after the fork. Otherwise ReadAll would never see
        // the end of the pipe of a copy that died, and later copies would inherit that end too.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Copy& other : running) {
                ::close(other.fd);
            }
            m_reportFd = fds[1];
            // Passes through the caller's ReadyFn up to OnLine, so a handler must not swallow
            // unknown exceptions.
            throw CopyStarted{steps[i]};
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        running.push_back(Copy{pid, fds[0], i});
    }
    for (const Copy& copy : running) {
        collect(copy);
    }
    return results;
}

TurnState TurnRunner::ReadState(const std::string& line) const {
    using D = Data::Ingame;
    TurnState state;
    state.turns = m_turns;
    state.itemUses = m_itemUses;
    state.splashEnergy = D::splashEnergyCount;
    state.missionLeft = static_cast<int>(D::m_listMissionBrick.size());
    std::size_t key = 0;
    if (const auto doc = engine::json::Parse(line)) {
        state.balls = IntField(*doc, "balls");
        state.score = IntField(*doc, "score");
        state.stars = IntField(*doc, "stars");
        HashIn(key, std::hash<std::string>{}(doc->value("launchX", Value(0.0)).dump()));
    }
    const auto& grid = D::m_arrayTiles;
    state.lowestRow = grid.Height();
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const GameTilePtr& tile = grid.Get(x, y);
            // Cell codes: 0 empty, 1 extra, from 2 buffs, from 1000 bricks. A brick of type value
            // 2 with 10 hit points and event type 0 gives 1000 + 15838 + 310 + 1 = 17149.
            std::size_t cell = 0;
            if (tile && tile->IsExtra()) {
                cell = 1;
            } else if (auto buff = TileAs<GameBuffData>(tile)) {
                cell = 2 + static_cast<std::size_t>(buff->type);
            } else if (auto brick = TileAs<BaseBrickData>(tile)) {
                cell = 1000 + static_cast<std::size_t>(brick->type) * 7919 +
                       static_cast<std::size_t>(brick->hp) * 31 +
                       static_cast<std::size_t>(static_cast<int>(brick->eventType) + 1);
                // Unbreakable bricks shape the key but not the counts, since no shot can remove
                // them.
                if (brick->type != BRICK_SHAPE::unbreakable) {
                    ++state.bricks;
                    state.hpLeft += brick->hp;
                    state.lowestRow = std::min(state.lowestRow, y);
                    // Ten hit points count 20 on row 4 and 50 on row 1; row 0 is weighed as row 1
                    // to avoid dividing by zero.
                    state.weightedHp += brick->hp * (1.0 + kUrgency / static_cast<double>(std::max(y, 1)));
                }
            }
            HashIn(key, cell);
        }
    }
    // Turns, score and stars stay out of the key, so the same position reached along different
    // paths can be recognised.
    HashIn(key, static_cast<std::size_t>(state.balls));
    HashIn(key, static_cast<std::size_t>(state.splashEnergy));
    HashIn(key, static_cast<std::size_t>(state.itemUses));
    state.key = key;
    return state;
}

void TurnRunner::OnLine(const std::string& line) {
    if (!m_script) {
        return;
    }
    if (line.rfind("{\"event\":\"end\"", 0) == 0) {
        TurnState state = ReadState(line);
        const auto doc = engine::json::Parse(line);
        const std::string result = doc ? doc->value("result", std::string()) : std::string();
        state.end = result == "CLEAR" ? TurnState::End::Clear
                    : result == "DIE" ? TurnState::End::Die
                                      : TurnState::End::Timeout;
        if (m_reportFd >= 0) {
            // _exit skips destructors and the flushing of stdio buffers inherited from the parent,
            // which would otherwise be written twice.
            WriteAll(m_reportFd, &state, sizeof(state));
            ::_exit(0);
        }
        m_end = state;
        return;
    }
    if (line.rfind("{\"event\":\"state\"", 0) != 0) {
        return;
    }
    if (line.find("\"state\":\"SHOT\"") != std::string::npos) {
        if (m_pendingShots > 0) {
            --m_pendingShots;
        }
        ++m_turns;
        return;
    }
    // An item or the splash can pass through other states before the shot: only a READY with no
    // shot waiting starts a turn.
    if (line.find("\"state\":\"READY\"") == std::string::npos || m_pendingShots > 0) {
        return;
    }
    // Read only before the first shot or item, so that it describes what the level offers and not
    // what is left of it.
    if (m_turns == 0 && m_itemUses == 0) {
        const auto& info = Data::Ingame::freeItemInfo;
        m_freeItem = Step::Before::None;
        m_freeUnlimited = false;
        if (info && info->state != FREE_ITEM_STATE::NOT_FREE) {
            m_freeItem =
                info->type == ITEM_TYPE::ADD_BALL ? Step::Before::AddBall : Step::Before::RemoveLastLine;
            m_freeUnlimited = info->state == FREE_ITEM_STATE::INFINITE_FREE;
        }
    }
    const TurnState state = ReadState(line);
    // In a copy this is the READY after its one shot. It reports and exits before the handler
    // could run a second time.
    if (m_reportFd >= 0) {
        WriteAll(m_reportFd, &state, sizeof(state));
        ::_exit(0);
    }
    // The exception has to be caught here: one level up, std::ostream would swallow it. After
    // Append the copy returns into the simulation and plays its step.
    try {
        (*m_onReady)(*this, state);
    } catch (const CopyStarted& copy) {
        Append(copy.step);
        return;
    }
    if (m_pendingShots == 0) {
        m_script->maxTurns = m_turns;  // nothing committed: the run ends here
    }
}

}  // namespace levelsolve
