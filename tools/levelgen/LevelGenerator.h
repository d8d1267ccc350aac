#pragma once

#include "ingame/TableMap.h"

#include "tables/TableRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// One point of the difficulty curve; values between points follow a straight line.
struct CurvePoint {
    int level = 1;
    // Hit points of a brick as a share of the balls the player has at that point of the level.
    float hpFactor = 0.5f;
    // Map rows of an 11-column map (narrower and wider maps scale with their visible rows).
    int rows = 30;
    // Share of the cells in a brick band that hold a brick.
    float density = 0.5f;
    template <class V>
    void Visit(V& v) {
        v("level", level);
        v("hpFactor", hpFactor);
        v("rows", rows);
        v("density", density);
    }
};

struct DifficultyCurve {
    std::vector<CurvePoint> points;  // by level, ascending
    float hardFactor = 1.2f;         // hit points on a hard level (every tenth)
    float breatherFactor = 0.8f;     // hit points on the level after a hard one
    float introFactor = 0.75f;       // hit points on a level that brings something new
    template <class V>
    void Visit(V& v) {
        v("points", points);
        v("hardFactor", hardFactor);
        v("breatherFactor", breatherFactor);
        v("introFactor", introFactor);
    }

    static DifficultyCurve Default();
    // The curve at a level, clamped to its first and last points.
    CurvePoint At(int level) const;
};

constexpr std::uint64_t kDefaultSeed = 20261223;

struct GeneratorOptions {
    std::uint64_t seed = kDefaultSeed;
    DifficultyCurve curve = DifficultyCurve::Default();
    // Hit points of each generated level scaled on top of the curve, by level (missing: 1). Set
    // from measured clear rates, so each level sits on the target curve whatever its layout.
    std::vector<float> hpScale;

    // The options the shipped maps are made with: the default curve and the committed tuning.
    static GeneratorOptions Shipped();
};

// The committed tuning file (tools/levelgen/tuning.csv).
std::string ShippedTuningPath();
// Reads "level,scale" rows ('#' lines are comments); nothing when a row is not two numbers
// with a level of 1..1000 and a scale in 0.05..20.
std::optional<std::vector<float>> TuningFromText(std::string_view text);
// The same, read from a file; nothing when it cannot be read or is not such rows.
std::optional<std::vector<float>> ReadTuningFile(const std::string& path);
// The rows for the levels whose scale is not 1, after a comment header.
std::string TuningText(const std::vector<float>& hpScale);

// Levels 1..kHandLevelCount are drawn by hand; the rest are generated.
constexpr int kHandLevelCount = 20;

// Every tenth level is hard.
bool IsHardLevel(int level);
// The level brings something new: a shape, event, item or field width.
bool IsIntroLevel(int level);
// Balls of a player who has cleared every level before this one with the first ball:
// 50 plus one for every 15 levels cleared (field items come on top during the level).
int BallsAtLevel(int level);

// The map of a level: hand-drawn for the first levels, generated from the seed and the curve for
// the others. The same level, seed and curve always give the same map.
TableMap GenerateLevel(int level, const GeneratorOptions& options);

// Compact text of a map: one line per map row of bricks and of items; ends with a newline.
std::string MapToText(const TableMap& map);
// The "level" table for levels 1..count: one row per line.
std::string LevelTableText(int count);

// Reads a curve from JSON text; nothing when the text is not a curve with at least one point.
std::optional<DifficultyCurve> CurveFromText(std::string_view text);

}  // namespace levelgen
