#pragma once

#include "engine/io/Json.h"
#include "tables/ConstData.h"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One rule a shipped file breaks: the file (relative to the asset folder), the field in it and
// what is wrong with it.
struct MapProblem {
    std::string file;
    std::string field;
    std::string message;
    // "file: field: message"
    std::string ToString() const;
};

// Checks level maps, the level table and the brick tables against the rules the field relies
// on: JSON shape and keys, value ranges, outlines for every shape and rotation a map uses, events
// only on one-cell squares, large bricks inside the map, one entry per cell, gates with exits,
// keys for locks, and no brick that balls can never reach or that loses the level by itself.
// Problems are collected; nothing is thrown and nothing is logged.
class MapValidator {
public:
    // Brick tables are read from assetRoot/Table when CheckBrickTables runs.
    explicit MapValidator(std::filesystem::path assetRoot);

    // Everything below: the brick tables, the level table and every map file on disk (a map with
    // no row in the level table is a problem too).
    void CheckAll(int expectedRows);
    // "brick", "brickShape" and "brickHpPosi". Maps checked afterwards are held against them.
    void CheckBrickTables();
    // "level": rows are levels 1, 2, 3 ... in play order, each with a map. `expectedRows` 0
    // accepts any number of rows. Returns the level numbers of the rows.
    std::vector<int> CheckLevelTable(int expectedRows);
    // The map file of a level, "Table/Output/level_{0:D4}.json".
    void CheckMapFile(int level);
    // A map given as text or as parsed JSON; `file` names it in problem lines and `level` is the
    // level it is meant for.
    void CheckMapText(std::string_view file, int level, std::string_view text);
    void CheckMap(std::string_view file, int level, const engine::json::Value& doc);

    const std::vector<MapProblem>& Problems() const { return m_problems; }
    int MapsChecked() const { return m_mapsChecked; }
    int TablesChecked() const { return m_tablesChecked; }

    // "Table/Output/level_{0:D4}.json"
    static std::string MapFileName(int level);

private:
    void Add(std::string_view file, std::string field, std::string message);
    std::optional<engine::json::Value> ReadArrayTable(const std::string& file);
    // Reads one {type, rotation, x, y} row of the brick outline tables; false when it is unusable.
    bool ReadCellPoint(const engine::json::Value& row, const std::string& file, const std::string& prefix,
                       const char* noun, int& type, int& rotation, float& x, float& y);

    std::filesystem::path m_assetRoot;
    std::vector<MapProblem> m_problems;
    int m_mapsChecked = 0;
    int m_tablesChecked = 0;

    // What the brick tables offer; shape checks on maps run only once the tables read cleanly,
    // so one broken table does not repeat itself in every map.
    bool m_brickTablesChecked = false;
    bool m_brickTablesReadable = false;
    std::array<bool, 9> m_shapeTurns{};  // "rotation" flag of each shape row
    std::set<std::pair<int, int>> m_outlines;
    std::set<std::pair<int, int>> m_hpPositions;
};

struct MapValidatorOptions {
    // Rows the level table must have; 0 accepts any count.
    int expectedLevelCount = ConstData::levelCount;
};

// Checks every map under assetRoot/Table/Output and the brick and level tables; prints one line
// per problem ("file: field: message") and then a summary line. Returns the number of problems.
int ValidateLevels(const std::filesystem::path& assetRoot, std::ostream& out);
int ValidateLevels(const std::filesystem::path& assetRoot, std::ostream& out,
                   const MapValidatorOptions& options);
