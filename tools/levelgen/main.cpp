// Writes the level table and every level map: levels 1-20 from their hand-drawn pictures, the
// rest from a seed and a difficulty curve. Each map is checked against the map rules before it
// is written; nothing is written when any map fails.
//
//   plinkora_levelgen [--out ASSETS] [--seed N] [--curve FILE] [--tuning FILE] [--from A] [--to B]
//                     [--check] [--stats] [--print LEVEL]
#include "tools/levelgen/LevelGenerator.h"

#include "engine/io/FileIO.h"
#include "field/MapValidator.h"
#include "tables/ConstData.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

// Hit points, items and features of one map, one line per level.
void PrintStats(const TableMap& map, std::ostream& out) {
    // Unbreakable bricks stay out of both the brick count and the hit point sum, so the average
    // covers only bricks that can be broken; the shape and event counts below still include them.
    long long totalHp = 0;
    int bricks = 0;
    int events = 0;
    std::map<int, int> shapes;
    for (const TableGameBrick& b : map.br) {
        if (b.t != static_cast<int>(BRICK_SHAPE::unbreakable)) {
            totalHp += b.hp;
            ++bricks;
        }
        ++shapes[b.t];
        // A negative e marks a brick without an event, so 0 already counts as one.
        events += b.e >= 0 ? 1 : 0;
    }
    // The average is a whole-number division, so 100 hit points on 3 bricks print as 33; a map
    // with no breakable brick prints 0 instead of dividing by zero.
    out << map.l << (levelgen::IsHardLevel(map.l) ? " hard" : "     ") << " w=" << map.w << " h=" << map.h
        << " bricks=" << bricks << " avgHp=" << (bricks ? totalHp / bricks : 0) << " totalHp=" << totalHp
        << " events=" << events << " items=" << map.bu.size() << " shapes=";
    for (const auto& [t, n] : shapes) {
        out << t << ':' << n << ' ';
    }
    out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the level table and the level maps"};
    std::string outDir = PLINKORA_SOURCE_ASSETS;
    std::uint64_t seed = levelgen::kDefaultSeed;
    std::string curveFile;
    std::string tuningFile = levelgen::ShippedTuningPath();
    int from = 1;
    int to = ConstData::levelCount;
    bool check = false;
    bool stats = false;
    int print = 0;
    app.add_option("--out", outDir, "asset folder holding Table/ (default: the source assets)");
    app.add_option("--seed", seed, "seed of the generated levels");
    app.add_option("--curve", curveFile, "difficulty curve as JSON (default: the built-in one)");
    app.add_option("--tuning", tuningFile, "hit point scale per level (default: tools/levelgen/tuning.csv)");
    app.add_option("--from", from, "first level to write")->check(CLI::Range(1, ConstData::levelCount));
    app.add_option("--to", to, "last level to write")->check(CLI::Range(1, ConstData::levelCount));
    app.add_flag("--check", check, "write nothing; fail when a file differs from a fresh run");
    app.add_flag("--stats", stats, "print one line of numbers per level");
    app.add_option("--print", print, "print the map of one level and stop")
        ->check(CLI::Range(1, ConstData::levelCount));
    // The macro returns from main by itself on a bad option or on --help, so everything below sees
    // parsed and range-checked values.
    CLI11_PARSE(app, argc, argv);

    levelgen::GeneratorOptions options;
    options.seed = seed;
    // The tuning file is read even when --tuning is not given, so a default file that cannot be
    // read also ends the run with status 2.
    if (auto scale = levelgen::ReadTuningFile(tuningFile)) {
        options.hpScale = std::move(*scale);
    } else {
        std::cerr << "plinkora_levelgen: " << tuningFile << ": not a tuning file of level,scale rows\n";
        return 2;
    }
    if (!curveFile.empty()) {
        auto text = engine::io::ReadFile(curveFile);
        auto curve = text ? levelgen::CurveFromText(*text) : std::nullopt;
        if (!curve) {
            std::cerr << "plinkora_levelgen: " << curveFile << ": not a difficulty curve with points\n";
            return 2;
        }
        options.curve = *curve;
    }
    // Printing comes before the range check and the validator: it ignores --from and --to and
    // touches no file.
    if (print > 0) {
        std::cout << levelgen::MapToText(levelgen::GenerateLevel(print, options));
        return 0;
    }
    // The option checks look at each bound alone, so the order of the two has to be tested here.
    if (from > to) {
        std::cerr << "plinkora_levelgen: --from " << from << " is after --to " << to << '\n';
        return 2;
    }

    const std::filesystem::path root(outDir);
    MapValidator validator(root);
    validator.CheckBrickTables();
    // All texts are held in memory until the whole range has been checked; the map also gives a
    // fixed file order by name.
    std::map<std::string, std::string> files;
    for (int level = from; level <= to; ++level) {
        const TableMap map = levelgen::GenerateLevel(level, options);
        const std::string file = MapValidator::MapFileName(level);
        std::string text = levelgen::MapToText(map);
        // The check gets the same text that is later written, not the map structure it came from.
        validator.CheckMapText(file, level, text);
        if (stats) {
            PrintStats(map, std::cout);
        }
        files.emplace(file, std::move(text));
    }
    // The table has a row for each level, so a partial run such as --from 5 --to 9 leaves it
    // alone.
    if (from == 1 && to == ConstData::levelCount) {
        files.emplace("Table/level.json", levelgen::LevelTableText(ConstData::levelCount));
    }
    if (!validator.Problems().empty()) {
        for (const MapProblem& problem : validator.Problems()) {
            std::cerr << problem.ToString() << '\n';
        }
        std::cerr << "plinkora_levelgen: " << validator.Problems().size() << " problems; nothing written\n";
        return 1;
    }

    int changed = 0;
    for (const auto& [file, text] : files) {
        const auto path = root / file;
        const auto old = engine::io::ReadFile(path);
        // Files that already hold the same text are skipped, which keeps them untouched on a
        // repeated run. A file that cannot be read counts as changed.
        if (old && *old == text) {
            continue;
        }
        ++changed;
        if (check) {
            // Only the first ten differing files are named, but the count goes on for the summary
            // and the exit status.
            if (changed <= 10) {
                std::cerr << file << ": differs from a fresh run\n";
            }
            continue;
        }
        if (!engine::io::EnsureDirectory(path.parent_path()) || !engine::io::WriteFileAtomic(path, text)) {
            std::cerr << "plinkora_levelgen: cannot write " << path.string() << '\n';
            // Files written before the failure stay in place; a rerun finds them equal and goes on
            // with the others.
            return 1;
        }
    }
    if (check) {
        std::cout << files.size() << " files checked, " << changed << " differ\n";
        return changed == 0 ? 0 : 1;
    }
    std::cout << files.size() << " files up to date in " << root.string() << " (" << changed << " written)\n";
    return 0;
}
