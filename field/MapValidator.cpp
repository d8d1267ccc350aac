/*
 * Checks the level maps and the tables they depend on, and collects every problem as text instead
 * of stopping at the first. CheckAll is the full run: the brick tables come first because the maps
 * are measured against the shape turns, outlines and number positions gathered from them, then the
 * level table, then each map file on disk. Within a map, each entry is checked alone before the
 * rules that span the whole level run on the entries that fit the grid. An entry too damaged to
 * read is dropped after its own report, to keep one mistake from causing a chain of others.
 * ValidateLevels prints the list and returns its length.
 */
#include "field/MapValidator.h"

#include "ingame/FieldRecords.h"
#include "ingame/TableMap.h"

#include "engine/core/Format.h"
#include "engine/io/FileIO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <ostream>

namespace {

using engine::json::Value;

// These limits also size the name tables below. A value added to an enum after the last one named
// here is reported as out of range until the limit and the names are extended.
constexpr int kShapeCount = 9;  // square .. bomb
constexpr int kEventMax = static_cast<int>(BRICK_EVENT_TYPE::saw_left);
constexpr int kBuffMax = static_cast<int>(BUFF_TYPE::SPLASH_BALL);
constexpr int kColorMax = static_cast<int>(BRICK_COLOR_TYPE::yellow);
constexpr int kMaxHp = 999999;      // keeps the number on the brick readable
constexpr float kHalfCell = 0.32f;  // outline points stay inside the 0.64 cell
constexpr float kTolerance = 1e-4f;
constexpr int kMaxOutlinePoints = 8;  // the physics polygon limit

// Indexed by the shape's value, so the order has to follow the enum. Table/brick.json must use
// exactly these names, since CheckBrickTables compares them.
constexpr const char* kShapeNames[kShapeCount] = {
    "square",         "triangle",    "regular_triangle", "diamond", "circle",
    "open_and_close", "unbreakable", "transparency",     "bomb",
};
// Indexed by the event's value. A brick without an event has -1, which never reaches this table
// because EventLabel tests the range first.
constexpr const char* kEventNames[kEventMax + 1] = {
    "bomb",     "bomb_left_right", "bomb_up_down", "bomb_4direction",
    "missile",  "lightning",       "gift",         "gems",
    "fix",      "laser",           "bomb_x",       "locks",
    "key",      "saw_up",          "saw_right",    "saw_down",
    "saw_left",
};
// Indexed by the item's value. Each gate entry is directly followed by its exit, which the gate
// check in CheckMap uses when it looks for value + 1.
constexpr const char* kBuffNames[kBuffMax + 1] = {
    "ADD_BALL_1",    "ADD_BALL_2",    "LASER_UPDOWN",    "LASER_LEFTRIGHT", "LASER_CROSS",
    "LASER_X",       "RANDOM_90",     "RANDOM_360",      "LASER_CIRCLE",    "MOVING_BAR",
    "SPLASH_ENERGY", "ADD_BALL_3",    "ADD_BALL_4",      "ADD_BALL_5",      "GATE_01_ENTER",
    "GATE_01_EXIT",  "GATE_02_ENTER", "GATE_02_EXIT",    "GATE_03_ENTER",   "GATE_03_EXIT",
    "MOVE_LEFT_UP",  "MOVE_RIGHT_UP", "MOVE_RIGHT_DOWN", "MOVE_LEFT_DOWN",  "SPLASH_BALL",
};

constexpr int kSquare = static_cast<int>(BRICK_SHAPE::square);
constexpr int kCircle = static_cast<int>(BRICK_SHAPE::circle);
constexpr int kUnbreakable = static_cast<int>(BRICK_SHAPE::unbreakable);
constexpr int kBomb = static_cast<int>(BRICK_SHAPE::bomb);
constexpr int kLocks = static_cast<int>(BRICK_EVENT_TYPE::locks);
constexpr int kKey = static_cast<int>(BRICK_EVENT_TYPE::key);

// Falls back to the bare number outside the table, so a message can be built even for a bad value.
std::string ShapeLabel(int t) {
    if (t >= 0 && t < kShapeCount) {
        return engine::Format("{0} ({1})", kShapeNames[t], t);
    }
    return engine::Format("{0}", t);
}
std::string EventLabel(int e) {
    if (e >= 0 && e <= kEventMax) {
        return engine::Format("{0} ({1})", kEventNames[e], e);
    }
    return engine::Format("{0}", e);
}
bool IsGateEnter(int buff) {
    return buff == static_cast<int>(BUFF_TYPE::GATE_01_ENTER) ||
           buff == static_cast<int>(BUFF_TYPE::GATE_02_ENTER) ||
           buff == static_cast<int>(BUFF_TYPE::GATE_03_ENTER);
}

enum class Kind { Int, Number, Bool, String, Array };
struct Key {
    const char* name;
    Kind kind;
};

// The JSON library keeps non-negative whole numbers as unsigned, so those are compared as unsigned
// first; read as signed, a huge one could wrap. 3000000000 is refused because it exceeds
// 2147483647, and 5.0 because it is stored as a floating-point number.
bool IsInt32(const Value& v) {
    if (!v.is_number_integer()) {
        return false;
    }
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    const auto i = v.get<std::int64_t>();
    return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
}

// Number also accepts whole numbers, so a coordinate may be written as 0. Int does not accept
// fractions.
bool IsKind(const Value& v, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return IsInt32(v);
        case Kind::Number:
            return v.is_number();
        case Kind::Bool:
            return v.is_boolean();
        case Kind::String:
            return v.is_string();
        case Kind::Array:
            return v.is_array();
    }
    return false;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "a whole number";
        case Kind::Number:
            return "a number";
        case Kind::Bool:
            return "true or false";
        case Kind::String:
            return "a text";
        case Kind::Array:
            return "an array";
    }
    return "?";
}

// Gives the path shown in a problem: "br[3]" and "x" make "br[3].x", while a key of the top object
// stands alone.
std::string FieldName(const std::string& prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : prefix + "." + std::string(key);
}

// Only for keys that CheckKeys has accepted as Int: `at` throws on a missing key, and the cast to
// int keeps the value only because IsInt32 checked the range.
int Int(const Value& obj, const char* key) {
    return static_cast<int>(obj.at(key).get<std::int64_t>());
}

// A parse error's text without the library's "[json.exception...] " tag.
std::string ParseError(std::string_view text) {
    // Parses the text a second time purely to obtain the library's message, as the first parse
    // returned only an empty result. The last return covers a text that does not throw here.
    try {
        const Value parsed = Value::parse(text);
        (void)parsed;
    } catch (const Value::exception& error) {  // also a number out of range, e.g. 1e400
        std::string what = error.what();
        const auto tagEnd = what.find("] ");
        // Skips the two characters of "] " as well; a message without a tag is returned whole.
        return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
    }
    return "not JSON";
}

// Twice the signed area of an outline, and whether it turns one way only.
bool IsConvex(const std::vector<std::pair<float, float>>& points, float& doubleArea) {
    // Adds up the shoelace terms while comparing the turn at each corner. Both directions round
    // the outline are accepted, hence the signed area. After a false result the sum is incomplete,
    // so callers may use doubleArea only when the function returned true. A full cell with corners
    // at 0.32 and -0.32 gives 2 * 0.64 * 0.64 = 0.8192.
    doubleArea = 0.0f;
    int sign = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % n];
        const auto& c = points[(i + 2) % n];
        doubleArea += a.first * b.second - b.first * a.second;
        const float cross =
            (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
        // A point on a straight edge, or a repeated point, turns neither way and must not set the
        // sign.
        if (std::fabs(cross) < kTolerance) {
            continue;
        }
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

std::string PairLabel(int type, int rotation) {
    return engine::Format("{0} rotation {1}", ShapeLabel(type), rotation);
}

}  // namespace

std::string MapProblem::ToString() const {
    return file + ": " + field + ": " + message;
}

MapValidator::MapValidator(std::filesystem::path assetRoot) : m_assetRoot(std::move(assetRoot)) {}

std::string MapValidator::MapFileName(int level) {
    // Level 42 gives "Table/Output/level_0042.json"; MapFileLevel reads the same four-digit form
    // back.
    return engine::Format("Table/Output/level_{0:D4}.json", level);
}

void MapValidator::Add(std::string_view file, std::string field, std::string message) {
    m_problems.push_back(MapProblem{std::string(file), std::move(field), std::move(message)});
}

std::optional<Value> MapValidator::ReadArrayTable(const std::string& file) {
    // Counted before reading, so a missing table still appears in the total. An empty result means
    // the reason has already been added, and the caller only has to do without the rows.
    ++m_tablesChecked;
    auto text = engine::io::ReadFile(m_assetRoot / file);
    if (!text) {
        Add(file, "(file)", "missing or unreadable");
        return std::nullopt;
    }
    auto doc = engine::json::Parse(*text);
    if (!doc) {
        Add(file, "(json)", ParseError(*text));
        return std::nullopt;
    }
    if (!doc->is_array()) {
        Add(file, "(json)", "the table is not a JSON array of rows");
        return std::nullopt;
    }
    return doc;
}

namespace {

// Reports missing, mistyped and unknown keys of one object; true when every key is present with
// its kind, so the caller can read the values.
bool CheckKeys(const Value& obj, std::initializer_list<Key> keys, const std::string& prefix,
               const std::function<void(std::string, std::string)>& add) {
    if (!obj.is_object()) {
        // The top object has no path of its own, so it is reported as "(json)".
        add(prefix.empty() ? "(json)" : prefix, "not a JSON object");
        return false;
    }
    bool ok = true;
    // Goes on after a bad key, so one run lists all the faults of the object.
    for (const Key& key : keys) {
        auto it = obj.find(key.name);
        if (it == obj.end()) {
            add(FieldName(prefix, key.name), "missing");
            ok = false;
        } else if (!IsKind(*it, key.kind)) {
            add(FieldName(prefix, key.name),
                engine::Format("{0} is not {1}", it->dump(), KindName(key.kind)));
            ok = false;
        }
    }
    // An unknown key is reported but leaves the result alone, since the expected values can still
    // be read.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const bool known =
            std::any_of(keys.begin(), keys.end(), [&](const Key& key) { return it.key() == key.name; });
        if (!known) {
            add(FieldName(prefix, it.key()), "unknown key");
        }
    }
    return ok;
}

// A brick entry whose keys and ranges were checked.
struct MapBrick {
    std::string name;  // "br[i]"
    // The cell (x, y) is the brick's lowest left one: w counts columns to the right and h rows
    // upwards, with row 0 at the bottom. CheckMap turns e into -1 when the event is not allowed on
    // that brick.
    int x, y, w, h, t, e;
};
using AddProblem = std::function<void(std::string, std::string)>;

// Keys open every lock in the field when they break, so a lock needs a key that enters the
// field with it or after it.
void CheckLocks(const std::vector<MapBrick>& bricks, const AddProblem& add) {
    for (const MapBrick& lock : bricks) {
        if (lock.e != kLocks) {
            continue;
        }
        // A lock on row 5 is satisfied by a key on row 5 or higher, but not by one on row 4. A key
        // on an unsuitable brick does not count, because CheckMap has already cleared its event.
        const bool keyed = std::any_of(bricks.begin(), bricks.end(),
                                       [&](const MapBrick& b) { return b.e == kKey && b.y >= lock.y; });
        if (!keyed) {
            add(lock.name + ".e",
                "locked brick with no key brick at or above its row; it can never be unlocked");
        }
    }
}

// An item nothing takes away: gates and arrows stay where they are hit.
struct MapItem {
    std::string name;  // "bu[i]"
    int x, y;
};

// Looks for parts of the level that unbreakable bricks put out of reach, in three steps: items
// piling up on a wall, walls that stop at the top row, and bricks enclosed in the starting field.
// The bricks passed in must already lie within the map's columns, because the grid access below
// does not test its indexes.
void CheckReach(const std::vector<MapBrick>& bricks, const std::vector<MapItem>& lasting, int width,
                int visibleRows, const AddProblem& add) {
    // Unbreakable bricks never move, and lasting items above one come to rest on it. When that
    // pile reaches the top row the column takes no more map rows, as with a wall at the top.
    for (const MapBrick& wall : bricks) {
        // Walls that start on the top visible row or higher are left to the next loop, since they
        // block their column without any pile.
        if (wall.t != kUnbreakable || wall.y >= visibleRows - 1) {
            continue;
        }
        // CheckMap lets only square and bomb bricks cover several cells, so a wall here is one
        // column wide and the pile is the content of a single column.
        std::vector<const MapItem*> pile;
        for (const MapItem& item : lasting) {
            if (item.x >= wall.x && item.x < wall.x + wall.w && item.y > wall.y) {
                pile.push_back(&item);
            }
        }
        // With 10 visible rows, a wall on row 6 and three items give 6 + 3 = 9, the top row, and
        // are reported; two items end on row 8 and are accepted. Every item of the pile gets its
        // own problem, as removing any of them may be the cure.
        if (!pile.empty() && wall.y + static_cast<int>(pile.size()) >= visibleRows - 1) {
            for (const MapItem* item : pile) {
                add(item->name + ".y",
                    engine::Format("comes to rest on unbreakable {0}, and the pile reaches the top row and "
                                   "holds the column out of the field",
                                   wall.name));
            }
        }
    }
    for (const MapBrick& wall : bricks) {
        if (wall.t != kUnbreakable || wall.y < visibleRows - 1) {
            continue;
        }
        for (const MapBrick& b : bricks) {
            // Leaves out other walls, bricks not above this one and bricks that share no column
            // with it. A wide brick is held up even if only one of its columns is blocked.
            if (b.t == kUnbreakable || b.y <= wall.y || b.x + b.w <= wall.x || b.x >= wall.x + wall.w) {
                continue;
            }
            add(b.name + ".y",
                engine::Format(
                    "unbreakable {0} stops at the top row and holds this brick's column out of the field",
                    wall.name));
        }
    }

    // The others sit in the starting field for good; balls come up from below the bottom row and
    // cannot slip between two bricks, so a brick walled in by them can never be hit.
    std::vector<char> wall(static_cast<std::size_t>(width) * static_cast<std::size_t>(visibleRows), 0);
    auto at = [&](int x, int y) -> char& {
        return wall[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    };
    bool anyWall = false;
    for (const MapBrick& b : bricks) {
        // Only walls that stand below the top visible row at the start belong in this grid; the
        // higher ones were dealt with above.
        if (b.t != kUnbreakable || b.y >= visibleRows - 1) {
            continue;
        }
        for (int i = 0; i < b.w; ++i) {
            for (int j = 0; j < b.h && b.y + j < visibleRows; ++j) {
                at(b.x + i, b.y + j) = 1;
                anyWall = true;
            }
        }
    }
    // With no wall in the starting field nothing can be enclosed, so the search is skipped.
    if (!anyWall) {
        return;
    }
    std::vector<char> reached(wall.size(), 0);
    std::deque<std::pair<int, int>> open;
    // The search begins at every open cell of row 0, where the balls come in.
    for (int x = 0; x < width; ++x) {
        if (!at(x, 0)) {
            reached[static_cast<std::size_t>(x)] = 1;
            open.emplace_back(x, 0);
        }
    }
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        // Only side neighbours are joined. A diagonal step would pass between two bricks that
        // touch at a corner, which a ball cannot do.
        const int dx[4] = {1, -1, 0, 0};
        const int dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k];
            const int ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= width || ny >= visibleRows || at(nx, ny)) {
                continue;
            }
            char& seen = reached[static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(nx)];
            // Marked when queued rather than when taken out, so a cell enters the queue at most
            // once and the loop ends.
            if (!seen) {
                seen = 1;
                open.emplace_back(nx, ny);
            }
        }
    }
    for (const MapBrick& b : bricks) {
        if (b.t == kUnbreakable) {
            continue;
        }
        // A brick sinks through its column until something holds it, so it can be hit wherever
        // that column is open to the balls at or below its own row.
        const int row = std::min(b.y, visibleRows - 1);
        // Bricks that start above the visible field are looked up on its top row: with 10 rows, a
        // brick on row 14 is tested on row 9. One reached column out of the brick's width is
        // enough.
        bool reachable = false;
        for (int i = 0; i < b.w && !reachable; ++i) {
            reachable = reached[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(b.x + i)] != 0;
        }
        if (!reachable) {
            add(b.name, "walled in by unbreakable bricks; no ball can reach it");
        }
    }
}
}  // namespace

// Reads a row shared in form by the outline and number-position tables. False means the row cannot
// be used and has been reported; the output values may then be out of range and must be ignored.
bool MapValidator::ReadCellPoint(const Value& row, const std::string& file, const std::string& prefix,
                                 const char* noun, int& type, int& rotation, float& x, float& y) {
    auto add = [&](std::string field, std::string message) { Add(file, field, message); };
    if (!CheckKeys(row,
                   {{"type", Kind::Int}, {"rotation", Kind::Int}, {"x", Kind::Number}, {"y", Kind::Number}},
                   prefix, add)) {
        // Damaged keys make the tables as a whole unreliable, so CheckMap will leave out its shape
        // lookups. A readable row with a bad type or rotation is merely dropped.
        m_brickTablesReadable = false;
        return false;
    }
    type = Int(row, "type");
    rotation = Int(row, "rotation");
    x = row["x"].get<float>();
    y = row["y"].get<float>();
    if (type < 0 || type >= kShapeCount) {
        Add(file, prefix + ".type", engine::Format("{0} is not a brick shape 0..8", type));
        return false;
    }
    if (rotation < 0 || rotation > 3) {
        Add(file, prefix + ".rotation", engine::Format("{0} is not a rotation 0..3", rotation));
        return false;
    }
    // Reported, yet the point is still handed back. Dropping it would also change the outline's
    // point count and bring up a second, misleading problem.
    if (std::fabs(x) > kHalfCell + kTolerance || std::fabs(y) > kHalfCell + kTolerance) {
        Add(file, prefix, engine::Format("{0} ({1}, {2}) lies outside the cell", noun, x, y));
    }
    return true;
}

// Gathers what the map checks need: which shapes turn, which outlines are usable and which number
// positions exist. All of it is cleared first, so a repeated call starts afresh. The readable flag
// starts true and drops on a missing table or damaged row; the maps are then spared a follow-on
// problem for each brick.
void MapValidator::CheckBrickTables() {
    m_brickTablesChecked = true;
    m_brickTablesReadable = true;
    m_shapeTurns.fill(false);
    m_outlines.clear();
    m_hpPositions.clear();

    // "brick": one row per shape, named after it.
    const std::string brickFile = "Table/brick.json";
    // The row in which each shape was first found; -1 means none yet.
    std::array<int, kShapeCount> brickRow;
    brickRow.fill(-1);
    if (auto rows = ReadArrayTable(brickFile)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Value& row = (*rows)[i];
            const std::string prefix = engine::Format("[{0}]", i);
            auto add = [&](std::string field, std::string message) { Add(brickFile, field, message); };
            if (!CheckKeys(row,
                           {{"index", Kind::Int},
                            {"name", Kind::String},
                            {"breachable", Kind::Bool},
                            {"movedown", Kind::Bool},
                            {"color_exchange", Kind::Bool},
                            {"rotation", Kind::Bool}},
                           prefix, add)) {
                m_brickTablesReadable = false;
                continue;
            }
            const int index = Int(row, "index");
            if (index < 0 || index >= kShapeCount) {
                Add(brickFile, prefix + ".index", engine::Format("{0} is not a brick shape 0..8", index));
                continue;
            }
            // The first row of a shape counts, and later ones are reported and ignored.
            if (brickRow[static_cast<std::size_t>(index)] >= 0) {
                Add(brickFile, prefix + ".index",
                    engine::Format("shape {0} already has row {1}", ShapeLabel(index), brickRow[index]));
                continue;
            }
            brickRow[static_cast<std::size_t>(index)] = static_cast<int>(i);
            // A wrong name does not discard the row, because the index alone says which shape it
            // is about.
            if (row["name"].get<std::string>() != kShapeNames[index]) {
                Add(brickFile, prefix + ".name",
                    engine::Format("\"{0}\" does not name shape {1}", row["name"].get<std::string>(), index));
            }
            m_shapeTurns[static_cast<std::size_t>(index)] = row["rotation"].get<bool>();
        }
        // Runs after all rows, as the table may list the shapes in any order.
        for (int t = 0; t < kShapeCount; ++t) {
            if (brickRow[static_cast<std::size_t>(t)] < 0) {
                Add(brickFile, "index", engine::Format("no row for shape {0}", ShapeLabel(t)));
            }
        }
    } else {
        m_brickTablesReadable = false;
    }

    // "brickShape": convex outlines inside the cell.
    const std::string shapeFile = "Table/brickShape.json";
    // Points are grouped by shape and rotation but keep their order from the table, which matters
    // because IsConvex treats neighbours in the list as joined by an edge.
    std::map<std::pair<int, int>, std::vector<std::pair<float, float>>> outlines;
    std::map<std::pair<int, int>, std::size_t> firstRow;
    if (auto rows = ReadArrayTable(shapeFile)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Value& row = (*rows)[i];
            const std::string prefix = engine::Format("[{0}]", i);
            int type = 0;
            int rotation = 0;
            float x = 0.0f;
            float y = 0.0f;
            if (!ReadCellPoint(row, shapeFile, prefix, "point", type, rotation, x, y)) {
                continue;
            }
            outlines[{type, rotation}].emplace_back(x, y);
            // emplace leaves an existing entry alone, so this stays the outline's first row and
            // problems can point to where it begins.
            firstRow.emplace(std::make_pair(type, rotation), i);
        }
        for (const auto& [key, points] : outlines) {
            const auto [type, rotation] = key;
            const std::string field = engine::Format("[{0}]", firstRow[key]);
            if (type == kCircle) {
                Add(shapeFile, field + ".type",
                    "the circle's outline is a fixed hexagon; these rows are never read");
                continue;
            }
            if (rotation != 0 && !m_shapeTurns[static_cast<std::size_t>(type)]) {
                Add(shapeFile, field + ".rotation",
                    engine::Format("{0} does not turn in Table/brick.json; these rows are never read",
                                   ShapeLabel(type)));
                continue;
            }
            float doubleArea = 0.0f;
            // The count is tested before IsConvex, and the area only after it has returned true,
            // when the sum is complete.
            if (points.size() < 3 || points.size() > static_cast<std::size_t>(kMaxOutlinePoints)) {
                Add(shapeFile, field,
                    engine::Format("outline of {0} has {1} points; 3 to {2} are needed",
                                   PairLabel(type, rotation), points.size(), kMaxOutlinePoints));
            } else if (!IsConvex(points, doubleArea) || std::fabs(doubleArea) < 0.01f) {
                Add(shapeFile, field,
                    engine::Format("outline of {0} is not a convex polygon with area",
                                   PairLabel(type, rotation)));
            } else {
                // Only sound outlines are recorded. A map brick that uses a rejected one is
                // therefore reported as having no outline.
                m_outlines.insert(key);
            }
        }
        // Shapes without a usable row in the brick table are passed over, since their turning is
        // unknown and they were reported above. The search uses the raw groups, so a rejected
        // outline is not also called missing.
        for (int t = 0; t < kShapeCount; ++t) {
            if (t == kCircle || brickRow[static_cast<std::size_t>(t)] < 0) {
                continue;
            }
            const int rotations = m_shapeTurns[static_cast<std::size_t>(t)] ? 4 : 1;
            for (int r = 0; r < rotations; ++r) {
                if (outlines.find({t, r}) == outlines.end()) {
                    Add(shapeFile, "type", engine::Format("no outline for {0}", PairLabel(t, r)));
                }
            }
        }
    } else {
        m_brickTablesReadable = false;
    }
    // The circle needs no rows, so its single entry is added by hand; otherwise each circle in a
    // map would be reported as lacking an outline.
    m_outlines.insert({kCircle, 0});  // the hexagon

    // "brickHpPosi": a number position for every turn of the polygon shapes and the circle.
    const std::string hpFile = "Table/brickHpPosi.json";
    if (auto rows = ReadArrayTable(hpFile)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Value& row = (*rows)[i];
            const std::string prefix = engine::Format("[{0}]", i);
            int type = 0;
            int rotation = 0;
            float x = 0.0f;
            float y = 0.0f;
            if (!ReadCellPoint(row, hpFile, prefix, "position", type, rotation, x, y)) {
                continue;
            }
            m_hpPositions.insert({type, rotation});
        }
        // Covers the shapes from triangle to circle, values 1 to 4; the square and the shapes
        // after the circle need no entry. The circle is asked for rotation 0 only, even if the
        // brick table says that it turns.
        for (int t = 1; t <= kCircle; ++t) {
            const int rotations = t != kCircle && m_shapeTurns[static_cast<std::size_t>(t)] ? 4 : 1;
            for (int r = 0; r < rotations; ++r) {
                if (m_hpPositions.count({t, r}) == 0) {
                    Add(hpFile, "type", engine::Format("no number position for {0}", PairLabel(t, r)));
                }
            }
        }
    } else {
        m_brickTablesReadable = false;
    }
}

// Returns the level numbers that can name a map file, including those whose file is missing, so
// that CheckAll can find maps without a row. An unreadable table gives an empty list.
std::vector<int> MapValidator::CheckLevelTable(int expectedRows) {
    const std::string file = "Table/level.json";
    std::vector<int> levels;
    auto rows = ReadArrayTable(file);
    if (!rows) {
        return levels;
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Value& row = (*rows)[i];
        const std::string prefix = engine::Format("[{0}]", i);
        auto add = [&](std::string field, std::string message) { Add(file, field, message); };
        if (!CheckKeys(row, {{"lv", Kind::Int}, {"hard", Kind::Int}}, prefix, add)) {
            continue;
        }
        const int lv = Int(row, "lv");
        const int hard = Int(row, "hard");
        // The first row, index 0, has to be level 1, so the expected number is the index plus one.
        const int expected = static_cast<int>(i) + 1;
        if (lv != expected) {
            Add(file, prefix + ".lv",
                engine::Format("{0}: levels run 1, 2, 3 ... in play order; expected {1}", lv, expected));
        }
        if (hard != 0 && hard != 1) {
            Add(file, prefix + ".hard", engine::Format("{0} is neither 0 (normal) nor 1 (hard)", hard));
        }
        // The file name holds four digits, so numbers outside 1..9999 are not looked up and not
        // returned.
        if (lv < 1 || lv > 9999) {
            continue;
        }
        // With an error code the lookup does not throw; a path that cannot be examined counts as a
        // missing map.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_assetRoot / MapFileName(lv), ec)) {
            Add(file, prefix + ".lv", engine::Format("level {0} has no map {1}", lv, MapFileName(lv)));
        }
        levels.push_back(lv);
    }
    // An expected count of 0 or less turns this check off.
    if (expectedRows > 0 && static_cast<int>(rows->size()) != expectedRows) {
        Add(file, "(rows)", engine::Format("{0} rows; the game has {1} levels", rows->size(), expectedRows));
    }
    return levels;
}

// On each path a map is counted exactly once: here when the file cannot be read, in CheckMapText
// when it is not JSON, and otherwise in CheckMap.
void MapValidator::CheckMapFile(int level) {
    const std::string file = MapFileName(level);
    auto text = engine::io::ReadFile(m_assetRoot / file);
    if (!text) {
        ++m_mapsChecked;
        Add(file, "(file)", "missing or unreadable");
        return;
    }
    CheckMapText(file, level, *text);
}

void MapValidator::CheckMapText(std::string_view file, int level, std::string_view text) {
    auto doc = engine::json::Parse(text);
    if (!doc) {
        ++m_mapsChecked;
        Add(file, "(json)", ParseError(text));
        return;
    }
    CheckMap(file, level, *doc);
}

void MapValidator::CheckMap(std::string_view file, int level, const Value& doc) {
    ++m_mapsChecked;
    // Lets a single map be checked without CheckAll. The problems of the brick tables then land in
    // the same list, and later maps reuse what was gathered.
    if (!m_brickTablesChecked) {
        CheckBrickTables();
    }
    auto add = [&](std::string field, std::string message) {
        Add(file, std::move(field), std::move(message));
    };
    if (!CheckKeys(
            doc,
            {{"l", Kind::Int}, {"h", Kind::Int}, {"w", Kind::Int}, {"br", Kind::Array}, {"bu", Kind::Array}},
            "", add)) {
        return;
    }
    if (Int(doc, "l") != level) {
        add("l", engine::Format("{0}, but the file is the map of level {1}", Int(doc, "l"), level));
    }
    const int width = Int(doc, "w");
    const int height = Int(doc, "h");
    // Both sizes are tested before giving up, so both can be reported. The return has to come
    // before the grid is made, because its size is width times height.
    bool sizeOk = true;
    if (width < Table::Map::kMinWidth || width > Table::Map::kMaxWidth) {
        add("w", engine::Format("{0} columns; maps have {1} to {2}", width, Table::Map::kMinWidth,
                                Table::Map::kMaxWidth));
        sizeOk = false;
    }
    if (height < 1 || height > Table::Map::kMaxHeight) {
        add("h", engine::Format("{0} rows; maps have 1 to {1}", height, Table::Map::kMaxHeight));
        sizeOk = false;
    }
    if (!sizeOk) {
        return;
    }
    // The number of rows in view follows from the width; CheckReach uses it to tell the starting
    // field from the rows still to come.
    const int visibleRows = GetMapY(width);

    // Who holds each cell: "br[i]" / "bu[j]", empty when free.
    std::vector<std::string> owner(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Cells are stored row by row: with 7 columns, cell (2, 3) is 3 * 7 + 2 = 23. The caller has
    // to know that the cell is inside the map.
    auto cell = [&](int x, int y) -> std::string& {
        return owner[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    };
    // False (with one problem) when the cell is taken already.
    auto claim = [&](int x, int y, const std::string& who) {
        // The first holder keeps the cell, so each later claim is reported against the same name.
        std::string& holder = cell(x, y);
        if (!holder.empty()) {
            add(who, engine::Format("cell ({0}, {1}) already holds {2}", x, y, holder));
            return false;
        }
        holder = who;
        return true;
    };

    std::vector<MapBrick> bricks;
    int missionCount = 0;  // entries meant as breakable bricks, even broken ones
    const Value& br = doc["br"];
    for (std::size_t i = 0; i < br.size(); ++i) {
        const Value& entry = br[i];
        const std::string name = engine::Format("br[{0}]", i);
        if (entry.is_object()) {
            auto t = entry.find("t");
            // An entry whose t is missing or mistyped counts as breakable too. A map whose only
            // brick has a typing mistake is then not also reported as having nothing to destroy.
            missionCount += t == entry.end() || !IsInt32(*t) || Int(entry, "t") != kUnbreakable ? 1 : 0;
        }
        if (!CheckKeys(entry,
                       {{"x", Kind::Int},
                        {"y", Kind::Int},
                        {"hp", Kind::Int},
                        {"w", Kind::Int},
                        {"h", Kind::Int},
                        {"t", Kind::Int},
                        {"c", Kind::Int},
                        {"r", Kind::Int},
                        {"e", Kind::Int}},
                       name, add)) {
            continue;
        }
        MapBrick b{name,
                   Int(entry, "x"),
                   Int(entry, "y"),
                   Int(entry, "w"),
                   Int(entry, "h"),
                   Int(entry, "t"),
                   Int(entry, "e")};
        const int hp = Int(entry, "hp");
        const int c = Int(entry, "c");
        const int r = Int(entry, "r");
        bool ok = true;
        if (b.t < 0 || b.t >= kShapeCount) {
            add(name + ".t", engine::Format("{0} is not a brick shape 0..8", b.t));
            // The shape indexes m_shapeTurns below, so nothing more can be checked without a valid
            // one. Bad colours, hit points and rotations are only reported, and the brick stays in
            // the level-wide checks.
            continue;
        }
        if (c < 0 || c > kColorMax) {
            add(name + ".c", engine::Format("{0} is not a colour 0..{1}", c, kColorMax));
        }
        // Hit points of unbreakable bricks are not looked at.
        if (b.t != kUnbreakable && (hp < 1 || hp > kMaxHp)) {
            add(name + ".hp", engine::Format("{0}; a brick starts with 1 to {1} hit points", hp, kMaxHp));
        }
        if (r < 0 || r > 3) {
            add(name + ".r", engine::Format("{0} is not a rotation 0..3", r));
        } else if (m_brickTablesReadable) {
            // At most one problem comes out of this chain, the most basic one: the shape does not
            // turn, then no outline, then no number position. It is skipped when the brick tables
            // were not readable.
            if (r != 0 && !m_shapeTurns[static_cast<std::size_t>(b.t)]) {
                add(name + ".r",
                    engine::Format("rotation {0} on {1}, which does not turn", r, ShapeLabel(b.t)));
            } else if (m_outlines.count({b.t, r}) == 0) {
                add(name + ".r",
                    engine::Format("no outline for {0} in Table/brickShape.json", PairLabel(b.t, r)));
            } else if (b.t >= 1 && b.t <= kCircle && m_hpPositions.count({b.t, r}) == 0) {
                add(name + ".r", engine::Format("no number position for {0} in Table/brickHpPosi.json",
                                                PairLabel(b.t, r)));
            }
        }
        if (b.e < -1 || b.e > kEventMax) {
            add(name + ".e", engine::Format("{0} is not an event -1..{1}", b.e, kEventMax));
            // Clearing the event keeps a bad or misplaced lock or key out of CheckLocks, where it
            // would cause or hide another problem.
            b.e = -1;
        } else if (b.e != -1 && (b.t != kSquare || b.w != 1 || b.h != 1)) {
            add(name + ".e",
                engine::Format("event {0} on a {1}x{2} {3} brick; events belong on one-cell square bricks",
                               EventLabel(b.e), b.w, b.h, ShapeLabel(b.t)));
            b.e = -1;
        }
        // From here `ok` says whether the brick's cells can be placed in the grid. Any failure
        // drops the brick before it is claimed or passed on.
        if (b.w < 1 || b.h < 1) {
            add(name + (b.w < 1 ? ".w" : ".h"),
                engine::Format("size {0}x{1}; a brick covers at least one cell", b.w, b.h));
            ok = false;
        } else if ((b.w > 1 || b.h > 1) && b.t != kSquare && b.t != kBomb) {
            add(name + (b.w > 1 ? ".w" : ".h"),
                engine::Format("{0} brick of {1}x{2}; only square and bomb bricks cover several cells",
                               ShapeLabel(b.t), b.w, b.h));
            ok = false;
        }
        // The far edge is tested only when the size and the left column are sound. With 7 columns,
        // a brick of width 3 at column 5 gives 5 + 3 = 8 and would reach column 7, outside 0..6.
        if (b.x < 0 || b.x >= width) {
            add(name + ".x", engine::Format("column {0} is outside the map's 0..{1}", b.x, width - 1));
            ok = false;
        } else if (ok && b.x + b.w > width) {
            add(name + ".w",
                engine::Format("the {0}x{1} brick at column {2} reaches column {3}, outside the map's 0..{4}",
                               b.w, b.h, b.x, b.x + b.w - 1, width - 1));
            ok = false;
        }
        if (b.y < 0 || b.y >= height) {
            add(name + ".y", engine::Format("row {0} is outside the map's 0..{1}", b.y, height - 1));
            ok = false;
        } else if (ok && b.y + b.h > height) {
            add(name + ".h",
                engine::Format("the {0}x{1} brick at row {2} reaches row {3}, outside the map's 0..{4}", b.w,
                               b.h, b.y, b.y + b.h - 1, height - 1));
            ok = false;
        }
        if (!ok) {
            continue;
        }
        if (b.y == 0) {
            add(name + ".y", "a brick on row 0 at the start loses the level after the first turn");
        }
        // One line for an overlap, however many cells it shares.
        bool free = true;
        // Both loops stop at the first cell already taken. The brick is still added to the list,
        // so the level-wide rules see it.
        for (int i2 = 0; i2 < b.w && free; ++i2) {
            for (int j = 0; j < b.h && free; ++j) {
                free = claim(b.x + i2, b.y + j, name);
            }
        }
        bricks.push_back(b);
    }

    // Gathered over the whole list, because a gate's exit may stand before or after its entry.
    std::set<int> buffTypes;
    std::vector<std::pair<std::string, int>> enters;
    std::vector<MapItem> lasting;
    const Value& bu = doc["bu"];
    for (std::size_t i = 0; i < bu.size(); ++i) {
        const Value& entry = bu[i];
        const std::string name = engine::Format("bu[{0}]", i);
        if (!CheckKeys(entry, {{"x", Kind::Int}, {"y", Kind::Int}, {"buff", Kind::Int}}, name, add)) {
            continue;
        }
        const int x = Int(entry, "x");
        const int y = Int(entry, "y");
        const int buff = Int(entry, "buff");
        bool ok = true;
        if (buff < 0 || buff > kBuffMax) {
            add(name + ".buff", engine::Format("{0} is not a field item 0..{1}", buff, kBuffMax));
            ok = false;
        }
        if (x < 0 || x >= width) {
            add(name + ".x", engine::Format("column {0} is outside the map's 0..{1}", x, width - 1));
            ok = false;
        }
        if (y < 0 || y >= height) {
            add(name + ".y", engine::Format("row {0} is outside the map's 0..{1}", y, height - 1));
            ok = false;
        }
        if (!ok) {
            continue;
        }
        // The result is not needed: an item on a taken cell is reported, but still counts as
        // present for the gate check.
        claim(x, y, name);
        buffTypes.insert(buff);
        if (IsGateEnter(buff)) {
            enters.emplace_back(name, buff);
        }
        // This range runs from the first gate to the last arrow, values 14 to 23. SPLASH_BALL, 24,
        // lies outside it.
        if (buff >= static_cast<int>(BUFF_TYPE::GATE_01_ENTER) &&
            buff <= static_cast<int>(BUFF_TYPE::MOVE_LEFT_DOWN)) {
            lasting.push_back(MapItem{name, x, y});
        }
    }
    // An entry of type 14, GATE_01_ENTER, needs a type 15 somewhere in the map. An exit without an
    // entry is not reported.
    for (const auto& [name, buff] : enters) {
        if (buffTypes.count(buff + 1) == 0) {
            add(name + ".buff",
                engine::Format("{0} has no {1} in the map", kBuffNames[buff], kBuffNames[buff + 1]));
        }
    }

    // Level-wide rules: something to destroy, a key for every lock, nothing out of the balls' reach.
    if (missionCount == 0) {
        add("br", "no brick to destroy; the level would start cleared");
    }
    CheckLocks(bricks, add);
    CheckReach(bricks, lasting, width, visibleRows, add);
}

namespace {
// "level_0042.json" gives 42; any other name gives -1.
int MapFileLevel(std::string_view name) {
    constexpr std::string_view prefix = "level_";
    constexpr std::string_view suffix = ".json";
    // The length must be exactly 6 + 4 + 5 = 15 characters, so "level_42.json" gives -1 and the
    // four-digit substring below is always there.
    if (name.size() != prefix.size() + 4 + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return -1;
    }
    int level = 0;
    for (char c : name.substr(prefix.size(), 4)) {
        if (c < '0' || c > '9') {
            return -1;
        }
        // Builds the number digit by digit: "0042" passes through 0, 0 and 4 to 42.
        level = level * 10 + (c - '0');
    }
    return level;
}
}  // namespace

void MapValidator::CheckAll(int expectedRows) {
    // Called first so that CheckMap finds the tables ready; it also renews them if this validator
    // has already been used.
    CheckBrickTables();
    const std::vector<int> rows = CheckLevelTable(expectedRows);
    const std::set<int> rowLevels(rows.begin(), rows.end());

    // Every map file on disk, whether or not the table names it.
    std::set<int> files;
    std::error_code ec;
    const auto outputDir = m_assetRoot / "Table" / "Output";
    // Without the folder no map is checked here, but CheckLevelTable has by then reported each
    // listed level as having no map.
    if (std::filesystem::is_directory(outputDir, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(outputDir, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec)) {
                // Files with other names are passed over without a problem.
                if (int level = MapFileLevel(name); level >= 0) {
                    files.insert(level);
                }
            }
        }
    }
    // The set gives the levels in rising order, so the report does not depend on the order in
    // which the folder lists its files.
    for (int level : files) {
        CheckMapFile(level);
        if (rowLevels.count(level) == 0) {
            Add(MapFileName(level), "(file)", "no row of Table/level.json names this level");
        }
    }
}

namespace {

// Prints one line per problem in the order found, then the totals. The returned count is what
// ValidateLevels hands to its caller, so 0 means that nothing was found.
int Report(const MapValidator& validator, std::ostream& out) {
    for (const MapProblem& problem : validator.Problems()) {
        out << problem.ToString() << '\n';
    }
    const auto count = validator.Problems().size();
    out << engine::Format("levels validate: {0} maps and {1} tables checked, {2} problem{3}\n",
                          validator.MapsChecked(), validator.TablesChecked(), count, count == 1 ? "" : "s");
    return static_cast<int>(count);
}

}  // namespace

int ValidateLevels(const std::filesystem::path& assetRoot, std::ostream& out) {
    return ValidateLevels(assetRoot, out, MapValidatorOptions{});
}

int ValidateLevels(const std::filesystem::path& assetRoot, std::ostream& out,
                   const MapValidatorOptions& options) {
    MapValidator validator(assetRoot);
    // Each call uses a new validator, so counts and problems do not carry over from an earlier
    // run.
    validator.CheckAll(options.expectedLevelCount);
    return Report(validator, out);
}
