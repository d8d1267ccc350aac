// Measures levels on the game's own rules: the solver's verdict, how often a player who aims at
// random clears them, how often a player who weighs a few shots a turn does, and the turns it
// takes. Levels are spread over worker processes (the game's state is global).
//
//   plinkora_levelstats --all [--jobs N]       every level; writes assets/Table/levelstats.csv and .png
//   plinkora_levelstats --from A --to B [--every K] [--csv FILE] [--plot FILE] [--scripts DIR]
//   plinkora_levelstats --from-csv FILE [--plot FILE]   the curve report (and picture) of a CSV
//   plinkora_levelstats --sheet FILE [--from A --to B]  small pictures of the maps (default 1-100)
//   plinkora_levelstats --merge A.csv B.csv --csv FILE --plot FILE   join partial runs of the same maps
//   ... --tune tools/levelgen/tuning.csv      also move each measured level's hit points towards
//                                             its target rate (then run plinkora_levelgen again)
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelstats/LevelStats.h"
#include "tools/levelstats/StatsPictures.h"
#include "tools/levelstats/Tuning.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/Resources.h"
#include "tables/ConstData.h"
#include "tables/Table.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using levelstats::LevelRow;

// Set by Ctrl-C or a kill: the levels measured so far are still written, for --merge.
volatile std::sig_atomic_t g_stop = 0;
void OnStop(int) {
    g_stop = 1;
}

struct Shared {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

// Rewrites the tuning file with the scales moved towards the targets of the measured rows.
bool Tune(const std::string& file, const std::vector<LevelRow>& rows) {
    auto scale = levelgen::ReadTuningFile(file);
    if (!scale) {
        std::fprintf(stderr, "plinkora_levelstats: %s: not a tuning file of level,scale rows\n",
                     file.c_str());
        return false;
    }
    const int changed = levelstats::Retune(rows, *scale);
    if (!engine::io::WriteFileAtomic(file, levelgen::TuningText(*scale))) {
        std::fprintf(stderr, "plinkora_levelstats: %s: cannot be written\n", file.c_str());
        return false;
    }
    std::fprintf(stderr, "%s: %d levels retuned; run plinkora_levelgen to rewrite their maps\n", file.c_str(),
                 changed);
    return true;
}

bool IsHard(const fs::path& tableDir, int level) {
    // The level table is one row a line: {"lv":N,"hard":0|1}.
    static std::string table = engine::io::ReadFile(tableDir / "level.json").value_or(std::string());
    const std::string key = "{\"lv\":" + std::to_string(level) + ",\"hard\":1}";
    return table.find(key) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Measures how hard levels are and whether they can be won"};
    levelstats::StatsOptions options;
    options.solver.angleStep = 8.0f;
    options.solver.extraDepth = 0;
    options.solver.maxShots = 80;
    std::string assets = PLINKORA_SOURCE_ASSETS;
    int from = 1;
    int to = ConstData::levelCount;
    int every = 1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool all = false;
    bool noSolve = false;
    std::string csv;
    std::string plot;
    std::string sheet;
    std::string fromCsv;
    std::string scripts;
    std::string tune;
    std::vector<int> only;
    std::vector<std::string> merge;
    app.add_option("--assets", assets, "asset folder whose Table/ is measured (default: the source assets)");
    app.add_flag("--all", all, "every level, written to assets/Table/levelstats.csv and levelstats.png");
    app.add_option("--from", from, "first level")->check(CLI::Range(1, ConstData::levelCount));
    app.add_option("--to", to, "last level")->check(CLI::Range(1, ConstData::levelCount));
    app.add_option("--every", every, "only every K-th level of the range")->check(CLI::Range(1, 1000));
    app.add_option("--levels", only, "exactly these levels (instead of a range)")
        ->check(CLI::Range(1, ConstData::levelCount));
    app.add_option("--merge", merge,
                   "instead of measuring, join these CSVs (later runs win for what they measured) into --csv "
                   "and --plot");
    app.add_option("--jobs", jobs, "worker processes (default: every core)")->check(CLI::Range(1, 256));
    app.add_option("--random", options.randomAttempts, "random-aim attempts per level (default 30)")
        ->check(CLI::Range(0, 10000));
    app.add_option("--skilled", options.skilledAttempts, "skilled attempts per level (default 6)")
        ->check(CLI::Range(0, 10000));
    app.add_option("--candidates", options.candidates, "angles a skilled player weighs (default 8)")
        ->check(CLI::Range(1, 100));
    app.add_option("--step", options.solver.angleStep,
                   "solver: degrees between angles of the greedy pass (default 8)")
        ->check(CLI::Range(0.5, 90.0));
    app.add_flag("--no-solve", noSolve, "skip the solver");
    int maxBeam = 1000;
    app.add_option("--max-beam", maxBeam, "widest beam search tried after the greedy pass (default: all)")
        ->check(CLI::Range(0, 1000));
    app.add_option("--csv", csv, "write the rows here");
    app.add_option("--plot", plot, "write the curve as PNG here");
    app.add_option("--from-csv", fromCsv, "report on (and plot) this CSV instead of measuring");
    app.add_option("--scripts", scripts, "write each solver script here as level_NNNN.json");
    app.add_option("--tune", tune,
                   "move the hit point scale of each measured level in this tuning file towards its target");
    app.add_option("--sheet", sheet,
                   "write small pictures of the maps here (levels 1-100 by default) and stop");
    CLI11_PARSE(app, argc, argv);
    options.solve = !noSolve;
    std::erase_if(options.fallbacks, [maxBeam](const auto& f) { return f.first > maxBeam; });
    const fs::path tableDir = fs::path(assets) / "Table";
    // Maps and tables come from the measured folder first; pictures and sounds as usual.
    engine::Resources::SetRoots({fs::path(assets), PLINKORA_BUILD_ASSETS, PLINKORA_SOURCE_ASSETS});
    // Infos and refused script actions are part of the search; nothing to show.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});

    if (!sheet.empty()) {
        const bool range = app.count("--from") + app.count("--to") > 0;
        if (!levelstats::WriteSheet(tableDir, range ? from : 1, range ? to : 100, sheet)) {
            std::fprintf(stderr, "plinkora_levelstats: %s: cannot be written\n", sheet.c_str());
            return 1;
        }
        return 0;
    }
    if (!fromCsv.empty()) {
        const auto text = engine::io::ReadFile(fromCsv);
        const auto rows = text ? levelstats::CsvRows(*text) : std::vector<LevelRow>{};
        std::fputs(levelstats::CurveReport(rows).c_str(), stdout);
        if (!tune.empty() && !Tune(tune, rows)) {
            return 1;
        }
        if (rows.empty() || (!plot.empty() && !levelstats::WritePlot(rows, plot))) {
            std::fprintf(stderr, "plinkora_levelstats: %s: no rows, or the plot cannot be written\n",
                         fromCsv.c_str());
            return 1;
        }
        return 0;
    }
    if (!merge.empty()) {
        std::map<int, LevelRow> joined;
        for (const std::string& file : merge) {
            const auto text = engine::io::ReadFile(file);
            for (const LevelRow& r : text ? levelstats::CsvRows(*text) : std::vector<LevelRow>{}) {
                const auto [it, added] = joined.try_emplace(r.level, r);
                if (!added) {
                    levelstats::MergeRow(it->second, r);
                }
            }
        }
        std::vector<LevelRow> rows;
        for (const auto& [level, r] : joined) {
            rows.push_back(r);
        }
        std::fputs(levelstats::CurveReport(rows).c_str(), stdout);
        const std::string hash = levelstats::ContentHash(tableDir, ConstData::levelCount);
        const bool ok = (csv.empty() || engine::io::WriteFileAtomic(csv, levelstats::CsvText(rows, hash))) &&
                        (plot.empty() || levelstats::WritePlot(rows, plot));
        return ok && !rows.empty() ? 0 : 1;
    }
    if (all) {
        from = 1;
        to = ConstData::levelCount;
        every = 1;
        csv = csv.empty() ? (tableDir / "levelstats.csv").string() : csv;
        plot = plot.empty() ? (tableDir / "levelstats.png").string() : plot;
    }
    if (from > to) {
        std::fprintf(stderr, "plinkora_levelstats: --from %d is after --to %d\n", from, to);
        return 2;
    }
    std::vector<int> levels;
    for (int level = from; level <= to && only.empty(); level += every) {
        levels.push_back(level);
    }
    levels.insert(levels.end(), only.begin(), only.end());
    if (!scripts.empty()) {
        std::error_code ec;
        fs::create_directories(scripts, ec);
    }

    // Rows live in memory the workers share; each worker takes the next level not yet taken.
    const std::size_t bytes = sizeof(Shared) + sizeof(LevelRow) * levels.size();
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "plinkora_levelstats: no shared memory for the workers\n");
        return 1;
    }
    auto* shared = new (memory) Shared;
    auto* rows = reinterpret_cast<LevelRow*>(static_cast<char*>(memory) + sizeof(Shared));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        new (&rows[i]) LevelRow;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs && w < static_cast<int>(levels.size()); ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::error_code ec;
            const fs::path dataDir =
                fs::temp_directory_path(ec) / ("plinkora-levelstats-" + std::to_string(::getpid()));
            for (;;) {
                const int i = shared->next.fetch_add(1);
                if (i >= static_cast<int>(levels.size())) {
                    break;
                }
                const int level = levels[static_cast<std::size_t>(i)];
                // The level goes in last: a row cut short by a stop stays unmeasured.
                LevelRow measured =
                    levelstats::MeasureLevel(level, IsHard(tableDir, level), options, dataDir, scripts);
                measured.level = 0;
                rows[i] = measured;
                std::atomic_thread_fence(std::memory_order_release);
                rows[i].level = level;
                const LevelRow& r = rows[i];
                const int done = shared->done.fetch_add(1) + 1;
                std::fprintf(stderr,
                             "[%d/%zu] level %d%s: solver %s (%d shots, %.1fs), random %d/%d, skilled %d/%d, "
                             "turns %.1f/%.1f, %.1fs%s%s\n",
                             done, levels.size(), level, r.hard ? " hard" : "", r.solved ? "clear" : "NONE",
                             r.solverShots, r.solveSeconds, r.randomClears, r.randomRuns, r.skilledClears,
                             r.skilledRuns, r.randomTurns, r.skilledTurns, r.seconds, r.error[0] ? ": " : "",
                             r.error);
            }
            fs::remove_all(dataDir, ec);
            std::fflush(stderr);
            ::_exit(0);
        }
        if (pid > 0) {
            workers.push_back(pid);
        }
    }
    // A worker's row is written whole when its level is done; a stopped run keeps those rows.
    // No SA_RESTART: the wait below must return when the signal comes.
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    for (pid_t pid : workers) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            if (g_stop) {
                shared->next = static_cast<int>(levels.size());
                for (pid_t w : workers) {
                    ::kill(w, SIGKILL);
                    std::error_code ec;
                    fs::remove_all(fs::temp_directory_path(ec) / ("plinkora-levelstats-" + std::to_string(w)),
                                   ec);
                }
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<LevelRow> result(rows, rows + levels.size());
    int status = 0;
    if (g_stop) {
        // A part of the run must not replace a whole CSV: it goes next to it, for --merge.
        std::erase_if(result, [](const LevelRow& r) { return r.level == 0; });
        csv = csv.empty() ? csv : csv + ".partial";
        plot.clear();
        std::fprintf(stderr, "plinkora_levelstats: stopped; the %zu levels measured go to %s\n",
                     result.size(), csv.empty() ? "no file (no --csv)" : csv.c_str());
        status = 1;
    }
    int solved = 0;
    double solveSeconds = 0.0;
    for (const LevelRow& r : result) {
        solved += r.solved;
        solveSeconds += r.solveSeconds;
    }
    std::fprintf(stderr, "%zu levels in %.0f s with %d jobs; solver cleared %d (%.0f s of solver time)\n",
                 result.size(), seconds, jobs, solved, solveSeconds);
    std::fputs(levelstats::CurveReport(result).c_str(), stderr);
    if (!csv.empty()) {
        const std::string text =
            levelstats::CsvText(result, levelstats::ContentHash(tableDir, ConstData::levelCount));
        if (!engine::io::WriteFileAtomic(csv, text)) {
            std::fprintf(stderr, "plinkora_levelstats: %s: cannot be written\n", csv.c_str());
            status = 1;
        }
    }
    if (!plot.empty() && !levelstats::WritePlot(result, plot)) {
        std::fprintf(stderr, "plinkora_levelstats: %s: cannot be written\n", plot.c_str());
        status = 1;
    }
    if (!tune.empty() && !Tune(tune, result)) {
        status = 1;
    }
    ::munmap(memory, bytes);
    return status;
}
