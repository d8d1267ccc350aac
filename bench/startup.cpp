// Start-up of the game, as a player meets it: the real binary, headless, from exec to the first
// frame in which the game scene takes input (shown, no fade running; the title passes on by
// itself), then it quits. The frames of the designed waits (the intro, the fades) run at a fixed
// 1/60 s and cost only their compute, so the child's CPU time (user + system) is the compute to
// the first interactive frame.
//   BM_StartWarm  files in the page cache (after one run);
//   BM_StartCold  the assets and the fonts dropped from the page cache first (posix_fadvise);
// child_cpu_ms is the median over the iterations, child_cpu_max_ms the slowest run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    double cpuSeconds = 0.0;
    long maxRssKb = 0;
    int status = -1;
};

RunResult RunOnce(const fs::path& dataDir, const fs::path& steps) {
    // Another build of the game (an older one, to compare) may be named in the environment.
    const char* other = std::getenv("PLINKORA_STARTUP_BINARY");
    const std::string binary = other && *other ? other : PLINKORA_BINARY;
    const std::string data = dataDir.string();
    const std::string input = steps.string();
    std::vector<std::string> args{binary, "--headless", "--data-dir", data, "--input", input, "--lang", "EN"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.status = status;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    result.maxRssKb = usage.ru_maxrss;
    return result;
}

void Evict(const fs::path& root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const int fd = ::open(it->path().c_str(), O_RDONLY);
        if (fd >= 0) {
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void Run(benchmark::State& state, bool cold) {
    const fs::path dir = fs::temp_directory_path() / ("plinkora-bench-start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path steps = dir / "steps.json";
    std::ofstream(steps) << R"([{"waitFor": "SceneGame", "max": 3000}])";
    const fs::path data = dir / "data";
    RunOnce(data, steps);  // the first run makes the player; the measured ones load it
    std::vector<double> cpu;
    long rss = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Evict(PLINKORA_SOURCE_ASSETS);
            Evict(PLINKORA_BUILD_ASSETS);
            Evict("/usr/share/fonts/opentype/noto");
            Evict("/usr/share/fonts/truetype/noto");
            state.ResumeTiming();
        }
        const RunResult r = RunOnce(data, steps);
        if (r.status != 0) {
            state.SkipWithError("the game did not reach the game scene");
            break;
        }
        cpu.push_back(r.cpuSeconds);
        rss = std::max(rss, r.maxRssKb);
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(1e3 * Median(cpu));
    state.counters["child_cpu_max_ms"] =
        benchmark::Counter(cpu.empty() ? 0.0 : 1e3 * *std::max_element(cpu.begin(), cpu.end()));
    state.counters["max_rss_mb"] = benchmark::Counter(static_cast<double>(rss) / 1024.0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_StartWarm(benchmark::State& state) {
    Run(state, false);
}
void BM_StartCold(benchmark::State& state) {
    Run(state, true);
}

}  // namespace

// Wall time: the child's run is what the player waits for.
BENCHMARK(BM_StartWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
