// One turn of the game scene, headless, on the real physics.
//   BM_WholeTurn         a full 11 x 13 field, 150 balls, from the release to CHECK;
//   BM_WholeTurnRendered the same with the renderer (null device: draw submission only) and the HUD;
//   BM_Trapped300[Rendered] 400 balls launched into a walled chamber with one way in, measured
//                        while at least 300 of them are in flight.
// Each reports simulated seconds per wall-clock second, the CPU time of a frame (update + draw
// submission; median and p95, ms) and heap allocations per frame while the balls fly, after a
// warm-up. The frame in which the last ball lands starts the turn change (its routines, its log
// line); its allocations are counted apart.
#include "bench/support/AllocationCounter.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"
#include "scenes/SceneGameUI.h"

#include "balls/GameBallManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"
#include "round/RoundPopups.h"
#include "round/SceneGame.h"
#include "round/SceneGameBoot.h"
#include "ui/ingame/UIIngameHud.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <filesystem>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;  // after the release, before counting
constexpr int kMaxTurnFrames = 60 * 600;
constexpr int kTrappedFrames = 300;  // frames measured with at least kInFlight balls in flight
constexpr int kInFlight = 300;

TableMap FullField() {
    TableMap map;
    map.l = 3;
    map.w = 11;
    map.h = 13;
    map.name = "bench full field";
    for (int y = 0; y < map.h; ++y) {
        for (int x = 0; x < map.w; ++x) {
            TableGameBrick brick;
            brick.x = x;
            brick.y = y;
            brick.hp = 12 + (x + y) % 7;
            brick.c = (x + 2 * y) % 9;
            map.br.push_back(brick);
        }
    }
    return map;
}

// A closed chamber of bricks no ball can break, with one cell open in its floor: balls shot
// through the opening bounce inside for a long while.
TableMap TrapField() {
    TableMap map;
    map.l = 3;
    map.w = 11;
    map.h = 13;
    map.name = "bench trap";
    for (int y = 0; y < map.h; ++y) {
        for (int x = 0; x < map.w; ++x) {
            const bool wall = y == 0 || y == map.h - 1 || x == 0 || x == map.w - 1;
            const bool opening = y == 0 && x == 5;
            if (!wall || opening) {
                continue;
            }
            TableGameBrick brick;
            brick.x = x;
            brick.y = y;
            brick.hp = 1000000;
            brick.c = (x + 2 * y) % 9;
            map.br.push_back(brick);
        }
    }
    return map;
}

// A fresh scene for one turn; the game data comes from the assets and a throwaway save.
struct TurnWorld {
    TurnWorld(const TableMap& map, int buffBalls, bool rendered) {
        engine::Time::Reset();
        engine::Rng::Global().Seed(5);
        Controller::Ingame::SetLevel(3);
        SceneGameBoot::InitDataFromMap(map);
        Controller::Ingame::SetAddBallWithItem(true);  // 50 + 50 ...
        Controller::Ingame::SetAddBallWithAds(true);   // ... + 50 balls
        Controller::Ingame::SetBuffBall(buffBalls);
        physics = SceneGameBoot::AttachPhysics(tree, loop);
        if (rendered) {
            device = engine::CreateNullRenderDevice(1080, 2340);
            renderer = std::make_unique<engine::Renderer>(*device);
            renderer->Attach(loop, tree);
            engine::ui::UiSystem::Attach(loop, tree);
        }
        RoundBindings bindings;
        bindings.hooks.startNextAttempt = nullptr;
        parts = SceneGame::Build(tree, bindings);
        if (rendered) {
            SceneGameUI::Attach(tree);
            UIIngameHud::Attach(tree);
        }
        for (int k = 0; k < 60 * 30 && Data::Ingame::m_state != GAME_STATE::READY; ++k) {
            loop.Tick(kFrame);
        }
    }
    ~TurnWorld() {
        for (int k = 0; k < tree.rootCount(); ++k) {
            tree.GetRoot(k)->Destroy();
        }
        loop.Tick(kFrame);
    }
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Renderer> renderer;
    engine::SceneTree tree;
    engine::FrameLoop loop{tree};
    std::unique_ptr<engine::PhysicsWorld> physics;
    SceneGame::Parts parts;
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct FrameStats {
    std::vector<double> cpu;  // seconds, one per measured frame
    long long frames = 0;
    long long allocations = 0;
    long long turnChangeAllocations = 0;
    double simSeconds = 0.0;
    int turns = 0;
    int balls = 0;
    int minInFlight = 1 << 30;

    void Report(benchmark::State& state) {
        state.counters["balls"] = benchmark::Counter(balls);
        state.counters["sim_s_per_wall_s"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] =
            benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0.0);
        state.counters["flight_frames"] = benchmark::Counter(static_cast<double>(frames));
        state.counters["turn_change_allocs"] =
            benchmark::Counter(turns > 0 ? static_cast<double>(turnChangeAllocations) / turns : 0.0);
        if (!cpu.empty()) {
            std::sort(cpu.begin(), cpu.end());
            state.counters["frame_ms_median"] = benchmark::Counter(1e3 * cpu[cpu.size() / 2]);
            state.counters["frame_ms_p95"] = benchmark::Counter(1e3 * cpu[cpu.size() * 95 / 100]);
        }
        if (minInFlight < (1 << 30)) {
            state.counters["min_in_flight"] = benchmark::Counter(minInFlight);
        }
    }
};

std::filesystem::path Prepare() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    bench_support::TraceFromEnvironment();
    const auto dir =
        std::filesystem::temp_directory_path() / ("plinkora-bench-turn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::DataDir::Set(dir);
    engine::SettingsStore::Instance().Open(dir / "settings.json");
    engine::Screen::SetSize(1080, 2340);
    SceneGameBoot::RebuildGameData();
    return dir;
}

void Finish(const std::filesystem::path& dir) {
    RoundPopups::Reset();
    engine::SettingsStore::Instance().Open({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// One measured frame: CPU time and allocations, when `measure` says so.
void Tick(TurnWorld& world, FrameStats& stats, bool measure) {
    const long long before = bench_support::AllocationsCounted();
    const double t0 = ThreadSeconds();
    if (measure) {
        bench_support::StartCounting();
    }
    world.loop.Tick(kFrame);
    bench_support::StopCounting();
    const double t1 = ThreadSeconds();
    if (measure) {
        stats.cpu.push_back(t1 - t0);
        ++stats.frames;
        stats.allocations += bench_support::AllocationsCounted() - before;
    }
}

void RunWholeTurn(benchmark::State& state, bool rendered) {
    const auto dir = Prepare();
    FrameStats stats;
    stats.cpu.reserve(1 << 16);
    bool checked = false;
    const auto token = Controller::Ingame::m_eventChangeGameState.Add(
        [&checked] { checked = checked || Data::Ingame::m_state == GAME_STATE::CHECK; });
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TurnWorld>(FullField(), 0, rendered);
        stats.balls = world->parts.ballManager->ballCount();
        checked = false;
        state.ResumeTiming();

        GameManager* round = world->parts.gameManager;
        round->OnPointDown({0.6f, 2.0f, 0.0f});
        round->OnPointUp({0.6f, 2.0f, 0.0f});
        int frames = 0;
        while (!checked && frames < kMaxTurnFrames) {
            const bool flying = Data::Ingame::m_state == GAME_STATE::SHOT && frames >= kWarmUpFrames;
            const long long before = bench_support::AllocationsCounted();
            const std::size_t measured = stats.cpu.size();
            Tick(*world, stats, flying);
            if (flying && Data::Ingame::m_state != GAME_STATE::SHOT) {
                // The landing frame: counted apart.
                stats.cpu.resize(measured);
                --stats.frames;
                const long long spent = bench_support::AllocationsCounted() - before;
                stats.allocations -= spent;
                stats.turnChangeAllocations += spent;
            }
            ++frames;
        }
        ++stats.turns;
        stats.simSeconds += frames * static_cast<double>(kFrame);

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    stats.Report(state);
    Controller::Ingame::m_eventChangeGameState.Remove(token);
    Finish(dir);
}

void RunTrapped(benchmark::State& state, bool rendered) {
    const auto dir = Prepare();
    FrameStats stats;
    stats.cpu.reserve(1 << 16);
    double wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TurnWorld>(TrapField(), 250, rendered);
        GameBallManager& balls = *world->parts.ballManager;
        stats.balls = balls.ballCount();
        GameManager* round = world->parts.gameManager;
        // 86 degrees through the opening: a path that stays inside for minutes.
        const engine::Vector3 from = balls.m_startBallPosi;
        const float a = 86.0f * std::numbers::pi_v<float> / 180.0f;
        const engine::Vector3 aim{from.x + 5.0f * std::cos(a), from.y + 5.0f * std::sin(a), 0.0f};
        round->OnPointDown(aim);
        round->OnPointUp(aim);
        // A ball leaves every 3 fixed steps and the first ones find the way out after about 10 s:
        // 400 balls keep more than 300 inside for a while. The measure starts once 325 fly.
        for (int k = 0; k < 60 * 60 && balls.shotCount() < kInFlight + 25; ++k) {
            world->loop.Tick(kFrame);
        }
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        for (; frames < kTrappedFrames && balls.shotCount() >= kInFlight; ++frames) {
            stats.minInFlight = std::min(stats.minInFlight, balls.shotCount());
            Tick(*world, stats, true);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stats.simSeconds += frames * static_cast<double>(kFrame);
        ++stats.turns;

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    stats.Report(state);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(wall > 0 ? stats.simSeconds / wall : 0.0);
    Finish(dir);
}

void BM_WholeTurn(benchmark::State& state) {
    RunWholeTurn(state, false);
}
void BM_WholeTurnRendered(benchmark::State& state) {
    RunWholeTurn(state, true);
}
void BM_Trapped300(benchmark::State& state) {
    RunTrapped(state, false);
}
void BM_Trapped300Rendered(benchmark::State& state) {
    RunTrapped(state, true);
}

}  // namespace

BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeTurnRendered)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Trapped300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Trapped300Rendered)->Unit(benchmark::kMillisecond)->Iterations(3);
