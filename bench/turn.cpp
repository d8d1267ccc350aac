// One whole turn of the game scene, headless, on the real physics: a full 11 x 13 field, 150 balls,
// from the release to CHECK. Reports simulated seconds per wall-clock second and heap allocations
// per frame while the balls are launched and fly, after a warm-up. The frame in which the last ball
// lands starts the turn change (its routines, its log line); its allocations are counted apart.
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "balls/GameBallManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"
#include "round/RoundPopups.h"
#include "round/SceneGame.h"
#include "round/SceneGameBoot.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

// --- Counting allocator: every operator new of the process goes through here. --------------------

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
// PLINKORA_BENCH_TRACE_ALLOCS=N prints the call stacks of N counted allocations to stderr, after
// PLINKORA_BENCH_TRACE_SKIP=M of them (resolve them with addr2line -C -f -i -e bench_turn).
int g_traceLeft = 0;
long long g_traceSkip = 0;

void TraceAllocation() {
    void* frames[12];
    const int count = backtrace(frames, 12);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    write(STDERR_FILENO, "--\n", 3);
}

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_traceLeft > 0 && g_traceSkip-- <= 0) {
            --g_traceLeft;
            g_counting = false;  // the trace itself must not count
            TraceAllocation();
            g_counting = true;
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;  // after the release, before counting
constexpr int kMaxTurnFrames = 60 * 600;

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

// A fresh scene for one turn; the game data comes from the assets and a throwaway save.
struct TurnWorld {
    TurnWorld() {
        engine::Time::Reset();
        engine::Rng::Global().Seed(5);
        Controller::Ingame::SetLevel(3);
        SceneGameBoot::InitDataFromMap(FullField());
        Controller::Ingame::SetAddBallWithItem(true);  // 50 + 50 ...
        Controller::Ingame::SetAddBallWithAds(true);   // ... + 50 balls
        physics = SceneGameBoot::AttachPhysics(tree, loop);
        parts = SceneGame::Build(tree);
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
    engine::SceneTree tree;
    engine::FrameLoop loop{tree};
    std::unique_ptr<engine::PhysicsWorld> physics;
    SceneGame::Parts parts;
};

void BM_WholeTurn(benchmark::State& state) {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    if (const char* trace = std::getenv("PLINKORA_BENCH_TRACE_ALLOCS")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before counting starts
        g_traceLeft = std::atoi(trace);
        if (const char* skip = std::getenv("PLINKORA_BENCH_TRACE_SKIP")) {
            g_traceSkip = std::atoll(skip);
        }
    }
    const auto dir = std::filesystem::temp_directory_path() / "plinkora-bench-turn";
    std::filesystem::create_directories(dir);
    engine::DataDir::Set(dir);
    engine::SettingsStore::Instance().Open(dir / "settings.json");
    engine::Screen::SetSize(1080, 2340);
    SceneGameBoot::RebuildGameData();
    RoundHooks hooks = RoundHooks::Defaults();
    hooks.startNextAttempt = nullptr;
    RoundHooks::Set(hooks);

    double simSeconds = 0.0;
    long long flightFrames = 0;
    long long flightAllocations = 0;
    long long turnChangeAllocations = 0;
    int turns = 0;
    int balls = 0;
    bool checked = false;
    const auto token = Controller::Ingame::m_eventChangeGameState.Add(
        [&checked] { checked = checked || Data::Ingame::m_state == GAME_STATE::CHECK; });
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TurnWorld>();
        balls = world->parts.ballManager->ballCount();
        checked = false;
        state.ResumeTiming();

        GameManager* round = world->parts.gameManager;
        round->OnPointDown({0.6f, 2.0f, 0.0f});
        round->OnPointUp({0.6f, 2.0f, 0.0f});
        int frames = 0;
        while (!checked && frames < kMaxTurnFrames) {
            const bool flying = Data::Ingame::m_state == GAME_STATE::SHOT && frames >= kWarmUpFrames;
            const long long before = g_allocations.load();
            g_counting = flying;
            world->loop.Tick(kFrame);
            g_counting = false;
            if (flying && Data::Ingame::m_state == GAME_STATE::SHOT) {
                ++flightFrames;
                flightAllocations += g_allocations.load() - before;
            } else if (flying) {
                turnChangeAllocations += g_allocations.load() - before;
            }
            ++frames;
        }
        ++turns;
        simSeconds += frames * static_cast<double>(kFrame);

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["balls"] = benchmark::Counter(balls);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(flightFrames > 0 ? static_cast<double>(flightAllocations) / flightFrames : 0.0);
    state.counters["flight_frames"] = benchmark::Counter(static_cast<double>(flightFrames));
    state.counters["turn_change_allocs"] =
        benchmark::Counter(turns > 0 ? static_cast<double>(turnChangeAllocations) / turns : 0.0);
    Controller::Ingame::m_eventChangeGameState.Remove(token);
    RoundPopups::Reset();
    RoundHooks::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
