/*
 * Keeps a run going by growing the map columns of the round in play. Start seeds the row generator
 * and builds the first map, FeedRows then appends rows at the turn changes, and TakeFinish lets
 * the result be stored once. New rows go straight into the columns and mission list of
 * Data::Ingame, and the count of destroyed bricks is worked out from that list. All state is
 * static, so Start overwrites any earlier run.
 */
#include "ingame/EndlessRun.h"

#include "ingame/IngameData.h"

#include <algorithm>
#include <cstdio>

namespace {

using D = Data::Ingame;

// Rows of the first field that hold bricks, at its top; the rows below start empty.
constexpr int kFirstRows = 3;
// Map rows each column keeps beyond the one the field takes next, so the mission list always
// holds a brick still to come.
constexpr int kReserveRows = 1;

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FromText checks that first.
int DaysIn(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Each step can be undone, so different inputs never give the same result, while the keys of
// neighbouring days end up looking unrelated.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::string RunDate::ToText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<RunDate> RunDate::FromText(const std::string& text) {
    RunDate date;
    char tail = 0;
    // A fourth value read means a stray character after the day, as in "2026-12-2x".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &date.year, &date.month, &date.day, &tail) != 3) {
        return std::nullopt;
    }
    // The month is tested before DaysIn uses it. 29 February passes in 2024 but not in 2026.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysIn(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::uint64_t EndlessRun::DailySeed(const RunDate& date) {
    return Mix(0xDA117C0DE5EEDull + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(date.Key()));
}

TableMap EndlessRun::Start(RUN_MODE mode, std::uint64_t seed, int width) {
    s_mode = mode;
    s_rows.emplace(seed, width);
    s_turns = 0;
    s_rowsMade = 0;
    s_added = 0;
    s_finished = false;
    // A daily run keeps the date given through SetDate; the other modes drop a stale one.
    if (mode != RUN_MODE::DAILY) {
        s_date.reset();
    }

    TableMap map;
    map.w = width;
    const int visible = GetMapY(width);
    map.h = visible + kReserveRows;
    map.name = mode == RUN_MODE::DAILY ? "daily run" : "endless run";
    // With 12 visible rows, rows 9 to 11 are filled and row 12 is the reserve above the field.
    for (int y = visible - kFirstRows; y < map.h; ++y) {
        const EndlessRows::Row row = s_rows->Next(1);
        for (TableGameBrick brick : row.bricks) {
            brick.y = y;
            map.br.push_back(brick);
            s_added += brick.t == static_cast<int>(BRICK_SHAPE::unbreakable) ? 0 : 1;
        }
        for (TableGameBuff item : row.items) {
            item.y = y;
            map.bu.push_back(item);
        }
    }
    s_rowsMade = map.h;
    return map;
}

void EndlessRun::Stop() {
    s_mode = RUN_MODE::LEVEL;
    s_rows.reset();
    s_date.reset();
}

void EndlessRun::FeedRows() {
    if (!IsActive() || !s_rows) {
        return;
    }
    ++s_turns;
    // A column held up keeps its rows; the others must still find one in reserve after this feed.
    auto lowest = [] {
        int pending = 1 << 30;
        for (const GameLineTileData& line : D::m_arrayLineTiles) {
            pending = std::min(pending, static_cast<int>(line.arrayTiles.size()) - line.current);
        }
        return pending;
    };
    // A column needs two rows here: one to hand over now and one to keep. With 13 rows and 12
    // handed over, 1 is left, so one row is added.
    while (!D::m_arrayLineTiles.empty() && lowest() < 1 + kReserveRows) {
        AppendRow();
    }
}

void EndlessRun::AppendRow() {
    const int y = s_rowsMade++;
    // Rows come in the turn they will enter, so their hit points are that turn's.
    const EndlessRows::Row row = s_rows->Next(s_turns + 1);
    // Every column grows by a cell, even where the row is empty, so back() below is the new row in
    // each column.
    for (GameLineTileData& line : D::m_arrayLineTiles) {
        line.arrayTiles.push_back(nullptr);
    }
    const int columns = static_cast<int>(D::m_arrayLineTiles.size());
    for (TableGameBrick entry : row.bricks) {
        entry.y = y;
        auto brick = BaseBrickData::GetBrickData(entry);
        if (!brick || entry.x < 0 || entry.x >= columns) {
            continue;
        }
        D::m_arrayLineTiles[static_cast<std::size_t>(entry.x)].arrayTiles.back() = brick;
        if (brick->type != BRICK_SHAPE::unbreakable) {
            D::m_listMissionBrick.push_back(brick);
            ++s_added;
        }
    }
    for (const TableGameBuff& entry : row.items) {
        if (entry.x < 0 || entry.x >= columns) {
            continue;
        }
        auto buff = std::make_shared<GameBuffData>();
        buff->x = entry.x;
        buff->y = y;
        buff->type = static_cast<BUFF_TYPE>(entry.buff);
        buff->isCollision = false;
        D::m_arrayLineTiles[static_cast<std::size_t>(entry.x)].arrayTiles.back() = std::move(buff);
    }
}

// A brick counts as destroyed once it has left the mission list: 40 given and 28 still listed make
// 12.
int EndlessRun::Bricks() {
    return std::max(0, s_added - static_cast<int>(D::m_listMissionBrick.size()));
}

bool EndlessRun::TakeFinish() {
    if (!IsActive() || s_finished) {
        return false;
    }
    s_finished = true;
    return true;
}
