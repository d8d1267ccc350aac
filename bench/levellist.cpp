// The level list with every level of the table (1000): opened, warmed up, then scrolled with the
// mouse wheel from the top row (levels 996-1000) to the bottom row (levels 1-5), after a first
// trip as warm-up. Reports the time of a frame and the heap allocations per frame while it scrolls.
#include "bench/support/AllocationCounter.h"
#include "data/DataLoad.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiSystem.h"
#include "round/SceneGameBoot.h"
#include "ui/meta/UIPopupLevelList.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <new>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 40;
constexpr float kNotchesPerFrame = 1.0f;  // a quick, steady wheel

struct ListWorld {
    ListWorld() {
        engine::Time::Reset();
        engine::ui::UiSystem::Attach(loop, tree);
        engine::Node* canvas = tree.CreateNode("Canvas");
        canvas->AddBehaviour<engine::ui::Canvas>();
        engine::Node* root = UIPopupLevelList::Build(tree, canvas);
        view = root->GetBehaviour<UIPopupLevelList>();
        loop.Tick(kFrame);
        loop.Tick(kFrame);
        list = view->m_scroll.Get();
    }
    void Frame(float notches) {
        const engine::ScreenRect r = engine::ui::RectOf(list->node())->ScreenBounds();
        engine::ui::EventSystem::Main().Scroll(&tree, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, notches);
        loop.Tick(kFrame);
    }
    engine::SceneTree tree;
    engine::FrameLoop loop{tree};
    UIPopupLevelList* view = nullptr;
    engine::ui::ScrollList* list = nullptr;
};

void BM_LevelListScroll(benchmark::State& state) {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    bench_support::TraceFromEnvironment();
    const auto dir = std::filesystem::temp_directory_path() / "plinkora-bench-levellist";
    std::filesystem::create_directories(dir);
    engine::DataDir::Set(dir);
    engine::SettingsStore::Instance().Open(dir / "settings.json");
    engine::Screen::SetSize(1080, 2340);
    SceneGameBoot::RebuildGameData();

    long long frames = 0;
    long long allocations = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ListWorld w;
            // Warm-up: one whole trip down at the measured speed makes every cell view the list
            // will ever need and gives each tile's strings their room.
            for (int k = 0; k < kWarmUpFrames; ++k) {
                w.Frame(0.0f);
            }
            w.list->SetScrollPosition(0.0f);  // it opened at the last open level, the bottom row
            while (w.list->scrollPosition() < w.list->maxScroll()) {
                w.Frame(-kNotchesPerFrame);
            }
            w.list->SetScrollPosition(0.0f);
            w.loop.Tick(kFrame);
            rows = w.view->rows();
            state.ResumeTiming();
            const long long before = bench_support::AllocationsCounted();
            bench_support::StartCounting();
            while (w.list->scrollPosition() < w.list->maxScroll() && frames < 10000000) {
                w.Frame(-kNotchesPerFrame);
                ++frames;
            }
            bench_support::StopCounting();
            allocations += bench_support::AllocationsCounted() - before;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["frame_time"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelListScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
