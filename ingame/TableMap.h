#pragma once

#include "ingame/FieldRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One brick of a level map, at its bottom-left cell.
struct TableGameBrick {
    int x = 0;
    int y = 0;
    int hp = 0;
    // A map that leaves out size or event means a one-cell brick without event, not a 0 x 0 brick
    // carrying the bomb event (event 0).
    int w = 1;
    int h = 1;
    int t = 0;   // BRICK_SHAPE
    int c = 0;   // BRICK_COLOR_TYPE
    int r = 0;   // BRICK_ROTATION_TYPE
    int e = -1;  // BRICK_EVENT_TYPE, -1 for none
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("hp", hp);
        v("w", w);
        v("h", h);
        v("t", t);
        v("c", c);
        v("r", r);
        v("e", e);
    }
};

// One field item of a level map.
struct TableGameBuff {
    int x = 0;
    int y = 0;
    int buff = -1;  // BUFF_TYPE; a missing type is no item
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("buff", buff);
    }
};

// A level map "Table/Output/level_{0:D4}".
struct TableMap {
    int l = 0;  // level the map was made for; not consulted
    int h = 0;  // map rows
    int w = 0;  // map columns, also the field width
    std::vector<TableGameBrick> br;
    std::vector<TableGameBuff> bu;
    // Resource path it was read from, for log lines; not part of the file.
    std::string name;
    template <class V>
    void Visit(V& v) {
        v("l", l);
        v("h", h);
        v("w", w);
        v("br", br);
        v("bu", bu);
    }
};

namespace Table {
struct Map {
    // Limits a map must keep to be played; larger ones are refused rather than allocated.
    static constexpr int kMinWidth = 2;  // narrower maps have no visible row
    static constexpr int kMaxWidth = 64;
    static constexpr int kMaxHeight = 10000;

    static std::string GetMapPath(int level);
    // Reads and checks the map of a level. Nothing (with an error line naming the map) when the
    // resource is missing, is not a JSON object or has a size outside the limits.
    static std::optional<TableMap> GetTableMap(int level);
    // Checks a parsed map's size; `name` is used in the log line.
    static bool IsPlayable(const TableMap& map);
};
}  // namespace Table

// Visible rows of a field `mapX` columns wide: floor(mapX / 11 * 14) - 1, in single precision.
int GetMapY(int mapX);
// Uniform scale that makes a field of `mapX` columns as wide as an 11-column one.
float GetFieldScale(int mapX);

// Colour-step thresholds of a brick with `hp` starting hit points: entry i = hp - hp / 10 * (i + 1)
// in single precision, rounded half to even; the last entry is 0.
std::array<std::int32_t, 10> GetHpRateValue(std::int32_t hp);

// Rounds to the nearest integer, halves to the even neighbour, clamped to the int range.
std::int32_t RoundHalfEven(float value);

// Places the extra cells of a large or bomb brick right and up from its bottom-left cell into
// the map columns. Cells outside the columns are skipped. Other kinds are left alone.
void CreateBigBrickData(std::vector<GameLineTileData>& arrayLineTiles,
                        const std::shared_ptr<BaseBrickData>& brick);
