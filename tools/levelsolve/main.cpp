// Searches a sequence of shots that clears a level and writes it as a scenario script for
// `plinkora sim --script FILE`. The splash shot is tried whenever the energy is full and the
// level's free in-game item where it has one, as a player who was just shown them would. One
// level per run (the game's state is global); run several levels side by side as processes:
//   seq 1 20 | xargs -P 8 -I{} sh -c 'plinkora_levelsolve --quiet --level {} --out
//       tests/round/levels_play/scripts/level_$(printf %02d {}).json'
//
//   plinkora_levelsolve --level N [--out FILE] [--seed S] [--beam B] [--step DEG] [--min DEG]
//                       [--max DEG] [--max-shots N] [--extra-depth N] [--no-splash]
//                       [--item-uses N] [--use-item] [--sample RUNS] [--jobs N] [--quiet]
#include "tools/levelsolve/LevelSolver.h"

#include "engine/io/FileIO.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Searches shots that clear a level and writes them as a scenario script"};
    levelsolve::SolveOptions options;
    std::string out;
    bool noSplash = false;
    int sample = 0;
    bool quiet = false;
    app.add_option("--level", options.level, "the level to solve")->required()->check(CLI::Range(1, 1000000));
    app.add_option("--out", out, "where to write the script (default: standard output)");
    app.add_option("--seed", options.seed, "seed of the runs (default 1)");
    app.add_option("--beam", options.beamWidth, "positions kept after each shot (default 6)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--step", options.angleStep, "degrees between the angles tried (default 4)")
        ->check(CLI::Range(0.5, 90.0));
    app.add_option("--min", options.angleMin, "smallest angle tried (default 14)")
        ->check(CLI::Range(1.0, 179.0));
    app.add_option("--max", options.angleMax, "largest angle tried (default 166)")
        ->check(CLI::Range(1.0, 179.0));
    app.add_option("--max-shots", options.maxShots, "give up after this many shots (default 30)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--extra-depth", options.extraDepth,
                   "shots searched past the first clear, for more stars (default 1)")
        ->check(CLI::Range(0, 100));
    app.add_flag("--no-splash", noSplash, "never use the splash shot");
    app.add_option("--item-uses", options.itemUses,
                   "uses of a level's unlimited free item tried at most; 0: no items (default 3)")
        ->check(CLI::Range(0, 1000));
    app.add_flag("--use-item", options.requireItem, "accept only clears that use the level's free item");
    app.add_option("--sample", sample,
                   "instead of searching, play this many runs of random angles and report how many clear")
        ->check(CLI::Range(1, 100000));
    app.add_option("--jobs", options.parallel, "candidate shots played side by side (default 1)")
        ->check(CLI::Range(1, 256));
    app.add_flag("--quiet", quiet, "no progress lines on stderr");
    CLI11_PARSE(app, argc, argv);
    options.splash = !noSplash;
    if (!quiet) {
        options.progress = &std::cerr;
    }

    levelsolve::LevelSolver solver(options);
    if (sample > 0) {
        const levelsolve::SampleResult result = solver.Sample(sample);
        if (!solver.error().empty()) {
            std::fprintf(stderr, "plinkora_levelsolve: %s\n", solver.error().c_str());
            return 2;
        }
        std::printf("level %d: random aim clears %d of %d runs (%d with 3 stars), %.1f shots on average\n",
                    options.level, result.clears, result.runs, result.threeStars, result.meanShots);
        return 0;
    }
    const auto solution = solver.Solve();
    if (!solution && !solver.error().empty()) {
        std::fprintf(stderr, "plinkora_levelsolve: %s\n", solver.error().c_str());
        return 2;
    }
    if (!solution) {
        std::fprintf(stderr, "plinkora_levelsolve: level %d: no clear found within %d shots (%d runs)\n",
                     options.level, options.maxShots, solver.runs());
        return 1;
    }
    const std::string text = levelsolve::LevelSolver::ScriptText(options.level, options.seed, solution->steps,
                                                                 solution->outcome.turns);
    std::fprintf(stderr, "level %d: %d shots, %d stars, score %d (%d runs)\n", options.level,
                 solution->outcome.turns, solution->outcome.stars, solution->outcome.score, solver.runs());
    if (out.empty()) {
        std::cout << text;
        return 0;
    }
    if (!engine::io::WriteFileAtomic(out, text)) {
        std::fprintf(stderr, "plinkora_levelsolve: %s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}
