// Measures endless runs with the skilled player of plinkora_levelstats (the best of a few random
// angles, each played one turn ahead): the turn each seeded run reaches, and their distribution.
// The endless rows' hit-point rate is set from this.
//
//   plinkora_endlessstats [--runs 100] [--jobs N] [--candidates 8] [--first-seed 1]
#include "tools/levelstats/LevelStats.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lives at the start of the shared mapping: `next` hands out run indices to the workers, `done`
// only numbers the progress lines.
struct Shared {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

// Nearest rank, without interpolation; `sorted` must be ascending. With 100 runs p90 is 0.9 * 99 +
// 0.5 = 89.6, so index 89.
int Percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Turns the skilled player reaches in seeded endless runs"};
    int runs = 100;
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int candidates = 8;
    int firstSeed = 1;
    app.add_option("--runs", runs, "seeded runs (default 100)")->check(CLI::Range(1, 10000));
    app.add_option("--jobs", jobs, "worker processes (default: every core)")->check(CLI::Range(1, 256));
    app.add_option("--candidates", candidates, "angles weighed each turn (default 8)")
        ->check(CLI::Range(1, 64));
    app.add_option("--first-seed", firstSeed, "seed of the first run (default 1)")
        ->check(CLI::Range(0, 1 << 30));
    CLI11_PARSE(app, argc, argv);
    engine::Resources::SetRoots({PLINKORA_BUILD_ASSETS, PLINKORA_SOURCE_ASSETS});
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});

    const std::size_t bytes = sizeof(Shared) + sizeof(int) * static_cast<std::size_t>(runs);
    // MAP_SHARED makes the workers' writes visible to the parent after fork; ordinary memory would
    // be copied for each process. The counters come first, then one int for each run.
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "plinkora_endlessstats: no shared memory\n");
        return 1;
    }
    auto* shared = new (memory) Shared;
    int* turns = reinterpret_cast<int*>(static_cast<char*>(memory) + sizeof(Shared));
    std::vector<pid_t> workers;
    // No more workers than runs, as a further one would find nothing to take.
    for (int w = 0; w < jobs && w < runs; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::error_code ec;
            // The process id gives each worker a folder of its own, so parallel rounds do not
            // write to the same files.
            const fs::path dataDir =
                fs::temp_directory_path(ec) / ("plinkora-endlessstats-" + std::to_string(::getpid()));
            for (;;) {
                // The atomic add gives an index to one worker only, and a fast worker simply takes
                // more runs. The counter ends above `runs`, once for each worker that finds no
                // work left.
                const int i = shared->next.fetch_add(1);
                if (i >= runs) {
                    break;
                }
                const auto seed = static_cast<std::uint64_t>(firstSeed + i);
                // The aim generator is seeded from the run's seed alone, so the angles drawn do
                // not depend on the worker or on --jobs.
                std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull ^ 0x5EED0003);
                levelsolve::TurnRunner round(0, seed, dataDir);
                round.SetEndless();
                std::string error;
                const auto end = round.Play(
                    [&](levelsolve::TurnRunner& r, const levelsolve::TurnState& s) {
                        // SkilledStep commits the chosen shot to the round itself, so the returned
                        // step is not needed.
                        levelstats::SkilledStep(r, s, random, candidates);
                    },
                    error);
                // -1 marks a run that ended without a result; the parent drops it before the
                // statistics. Each worker writes only the slots it took, so the array needs no
                // lock.
                turns[i] = end ? end->score : -1;
                std::fprintf(stderr, "[%d/%d] seed %llu: turn %d%s%s\n", shared->done.fetch_add(1) + 1, runs,
                             static_cast<unsigned long long>(seed), turns[i], error.empty() ? "" : ": ",
                             error.c_str());
            }
            // The folder is removed by hand because _exit runs no destructors or exit handlers,
            // which the child has inherited from the parent.
            fs::remove_all(dataDir, ec);
            ::_exit(0);
        }
        // A failed fork only means fewer workers: the others draw its share from the counter.
        if (pid > 0) {
            workers.push_back(pid);
        }
    }
    // All workers must have ended before the parent reads their results.
    for (pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::vector<int> sorted(turns, turns + runs);
    std::erase_if(sorted, [](int t) { return t < 0; });
    std::sort(sorted.begin(), sorted.end());
    std::printf("runs %zu  min %d  p10 %d  p25 %d  median %d  p75 %d  p90 %d  max %d\n", sorted.size(),
                sorted.empty() ? 0 : sorted.front(), Percentile(sorted, 0.1), Percentile(sorted, 0.25),
                Percentile(sorted, 0.5), Percentile(sorted, 0.75), Percentile(sorted, 0.9),
                sorted.empty() ? 0 : sorted.back());
    std::printf("turns:");
    for (int t : sorted) {
        std::printf(" %d", t);
    }
    std::printf("\n");
    // Success only when every run gave a result; dropped runs make the exit code 1, though the
    // figures are still printed.
    return sorted.size() == static_cast<std::size_t>(runs) ? 0 : 1;
}
