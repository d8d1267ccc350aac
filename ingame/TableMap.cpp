/*
 * Loads a level's JSON map and turns its brick records into brick objects. GetTableMap reads,
 * parses and size-checks the text, giving a map or, after logging the reason, nothing.
 * GetBrickData makes one object from one record, and CreateBigBrickData then marks the further
 * cells a multi-cell brick covers. The number helpers derive field height, scale and the hp steps
 * stored in bricks.
 */
#include "ingame/TableMap.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <cmath>
#include <limits>

namespace Table {

std::string Map::GetMapPath(int level) {
    return engine::Format("Table/Output/level_{0:D4}", level);
}

bool Map::IsPlayable(const TableMap& map) {
    if (map.w < kMinWidth || map.w > kMaxWidth || map.h < 1 || map.h > kMaxHeight) {
        engine::Log::Error(
            engine::Format("{0}: map size {1} x {2} is outside {3}..{4} x 1..{5}, level not started",
                           map.name, map.w, map.h, kMinWidth, kMaxWidth, kMaxHeight));
        return false;
    }
    return true;
}

std::optional<TableMap> Map::GetTableMap(int level) {
    std::string path = GetMapPath(level);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error(engine::Format("{0}: map missing, level not started", path));
        return std::nullopt;
    }
    auto doc = engine::json::Parse(*text);
    if (!doc || !doc->is_object()) {
        engine::Log::Error(engine::Format("{0}: map is not a JSON object, level not started", path));
        return std::nullopt;
    }
    TableMap map;
    engine::json::Read(*doc, map);
    // Set after Read so nothing in the document can replace the path, and before IsPlayable, which
    // names the map in its log line.
    map.name = path;
    if (!IsPlayable(map)) {
        return std::nullopt;
    }
    return map;
}

}  // namespace Table

// Height follows width at 14 to 11, rounded down, less one: 11 gives 14 - 1 = 13, and 7 gives 8 -
// 1 = 7.
int GetMapY(int mapX) {
    return static_cast<int>(std::floor(static_cast<float>(mapX) / 11.0f * 14.0f)) - 1;
}

// The scale is 1 at 11 columns and 0.5 at 22; a width of zero or less skips the division.
float GetFieldScale(int mapX) {
    return mapX > 0 ? 11.0f / static_cast<float>(mapX) : 1.0f;
}

std::int32_t RoundHalfEven(float value) {
    // nearbyint follows the current rounding mode, which is round-half-even unless changed.
    float r = std::nearbyint(value);
    // The negated comparison also catches NaN, which fails both < and >, so it returns the minimum
    // and never reaches the cast.
    if (!(r > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // As a float the int32 maximum becomes 2147483648, so a value that passes this test fits the
    // cast.
    if (!(r < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(r);
}

// Lists the hp left after each tenth is taken off. For hp 25 the step is 2.5: 22.5 rounds to 22,
// 20 stays, 17.5 rounds to 18, and the list ends with 2 and 0.
std::array<std::int32_t, 10> GetHpRateValue(std::int32_t hp) {
    std::array<std::int32_t, 10> rates{};
    const float h = static_cast<float>(hp);
    const float step = h / 10.0f;
    for (int i = 0; i < 9; ++i) {
        // Kept as separate float steps so no wider intermediate changes a half.
        float part = step * static_cast<float>(i + 1);
        float value = h - part;
        rates[static_cast<std::size_t>(i)] = RoundHalfEven(value);
    }
    rates[9] = 0;
    return rates;
}

// The class depends on t and, up to circle, on the size too; a t outside the range yields null,
// which callers must check.
std::shared_ptr<BaseBrickData> BaseBrickData::GetBrickData(const TableGameBrick& tableData) {
    const int t = tableData.t;
    if (t < 0 || t > static_cast<int>(BRICK_SHAPE::bomb)) {
        return nullptr;
    }
    std::shared_ptr<BaseBrickData> brick;
    const auto color = static_cast<BRICK_COLOR_TYPE>(tableData.c);
    if (t <= static_cast<int>(BRICK_SHAPE::circle)) {
        // With sides of at least 1, only 1 x 1 stays normal: 2 x 1 already sums to 3.
        if (tableData.w + tableData.h > 2) {
            auto big = std::make_shared<GameBigBrickData>();
            big->width = tableData.w;
            big->height = tableData.h;
            big->color = color;
            big->centerX = static_cast<float>(tableData.w - 1) * 0.325f;
            big->centerY = static_cast<float>(tableData.h - 1) * 0.325f;
            big->hpRateValue = GetHpRateValue(tableData.hp);
            brick = big;
        } else {
            auto normal = std::make_shared<GameNormalBrickData>();
            normal->width = tableData.w;
            normal->height = tableData.h;
            normal->rotation = static_cast<BRICK_ROTATION_TYPE>(tableData.r);
            normal->color = color;
            normal->eventType = static_cast<BRICK_EVENT_TYPE>(tableData.e);
            // Derived from eventType, so it has to follow that assignment.
            normal->isLock = normal->eventType == BRICK_EVENT_TYPE::locks;
            normal->hpRateValue = GetHpRateValue(tableData.hp);
            brick = normal;
        }
    } else {
        switch (static_cast<BRICK_SHAPE>(t)) {
            case BRICK_SHAPE::open_and_close: {
                auto openClose = std::make_shared<GameOpenCloseBrickData>();
                openClose->color = color;
                openClose->isOpen = true;
                openClose->hpRateValue = GetHpRateValue(tableData.hp);
                brick = openClose;
                break;
            }
            case BRICK_SHAPE::unbreakable:
                brick = std::make_shared<GameUnbreakBrickData>();
                break;
            case BRICK_SHAPE::transparency:
                brick = std::make_shared<GameTransparentBrickData>();
                break;
            // Takes bomb and any other value above circle without its own case, so brick is never
            // null when the shared fields are written below.
            default: {
                auto bomb = std::make_shared<GameBombBrickData>();
                bomb->width = tableData.w;
                bomb->height = tableData.h;
                // Half the large-brick factor.
                bomb->centerX = static_cast<float>(tableData.w - 1) * 0.1625f;
                bomb->centerY = static_cast<float>(tableData.h - 1) * 0.1625f;
                brick = bomb;
                break;
            }
        }
    }
    brick->x = tableData.x;
    brick->y = tableData.y;
    brick->hp = tableData.hp;
    brick->prevHp = tableData.hp;
    brick->type = static_cast<BRICK_SHAPE>(t);
    return brick;
}

// Each covered cell gets an extra that points back to the brick. A 2 x 2 brick at (3, 5) fills (3,
// 6), (4, 5) and (4, 6), replacing what those cells held.
void CreateBigBrickData(std::vector<GameLineTileData>& arrayLineTiles,
                        const std::shared_ptr<BaseBrickData>& brick) {
    if (!brick || !brick->IsMultiCell()) {
        return;
    }
    const int width = brick->CellWidth();
    const int height = brick->CellHeight();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            if (i == 0 && j == 0) {
                continue;
            }
            const int cx = brick->x + i;
            const int cy = brick->y + j;
            // Cells off the map are skipped singly, so a brick crossing the edge keeps the extras
            // that fit.
            if (cx < 0 || static_cast<std::size_t>(cx) >= arrayLineTiles.size()) {
                continue;
            }
            auto& column = arrayLineTiles[static_cast<std::size_t>(cx)].arrayTiles;
            if (cy < 0 || static_cast<std::size_t>(cy) >= column.size()) {
                continue;
            }
            auto extra = std::make_shared<GameBigExtraData>();
            extra->x = extra->posiX = cx;
            extra->y = extra->posiY = cy;
            extra->originBrickData = brick;
            column[static_cast<std::size_t>(cy)] = std::move(extra);
        }
    }
}
