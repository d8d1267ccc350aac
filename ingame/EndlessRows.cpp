/*
 * Builds one row of bricks and items per call from a single random stream. Next starts a new band
 * when the last one is used up, marks the columns the band's pattern fills, turns those into
 * bricks and puts items into the gaps. The band's pattern, picture and colour stay in the members
 * between calls. Every draw comes from m_rng in a fixed order, so adding, dropping or moving one
 * changes the later rows of the same seed.
 */
#include "ingame/EndlessRows.h"

#include "ingame/RowPatterns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// When each thing first comes, in turns: the order the levels bring them, two turns a level so a
// run meets one new thing every few rows. Things that pin a column for good (fixed and
// unbreakable bricks, gates, locks) stay out: an endless field has no end that would free it.
struct Arrival {
    int turn;
    int value;
};
// Entries must stay in rising order of turn, here and in the two tables below, since Arrived stops
// at the first one still to come.
constexpr Arrival kShapeArrivals[] = {
    {12, static_cast<int>(BRICK_SHAPE::triangle)},
    {14, static_cast<int>(BRICK_SHAPE::regular_triangle)},
    {26, static_cast<int>(BRICK_SHAPE::diamond)},
    {34, static_cast<int>(BRICK_SHAPE::circle)},
    {50, static_cast<int>(BRICK_SHAPE::open_and_close)},
    {68, static_cast<int>(BRICK_SHAPE::transparency)},
};
constexpr Arrival kEventArrivals[] = {
    {22, static_cast<int>(BRICK_EVENT_TYPE::bomb)},
    {24, static_cast<int>(BRICK_EVENT_TYPE::bomb_left_right)},
    {24, static_cast<int>(BRICK_EVENT_TYPE::bomb_up_down)},
    {32, static_cast<int>(BRICK_EVENT_TYPE::missile)},
    {32, static_cast<int>(BRICK_EVENT_TYPE::gems)},
    {36, static_cast<int>(BRICK_EVENT_TYPE::bomb_4direction)},
    {36, static_cast<int>(BRICK_EVENT_TYPE::bomb_x)},
    {44, static_cast<int>(BRICK_EVENT_TYPE::lightning)},
    {48, static_cast<int>(BRICK_EVENT_TYPE::laser)},
};
constexpr Arrival kItemArrivals[] = {
    {16, static_cast<int>(BUFF_TYPE::SPLASH_ENERGY)},   {28, static_cast<int>(BUFF_TYPE::LASER_UPDOWN)},
    {28, static_cast<int>(BUFF_TYPE::LASER_LEFTRIGHT)}, {42, static_cast<int>(BUFF_TYPE::LASER_CROSS)},
    {46, static_cast<int>(BUFF_TYPE::RANDOM_90)},       {52, static_cast<int>(BUFF_TYPE::LASER_X)},
    {54, static_cast<int>(BUFF_TYPE::LASER_CIRCLE)},    {58, static_cast<int>(BUFF_TYPE::RANDOM_360)},
};

// Counts the leading entries whose turn has come; a draw from 0 to that count less one then picks
// among them. At turn 24 the event table gives 3: the entry of turn 22 and both of turn 24.
template <std::size_t N>
int Arrived(const Arrival (&arrivals)[N], int turn) {
    int n = 0;
    while (n < static_cast<int>(N) && arrivals[n].turn <= turn) {
        ++n;
    }
    return n;
}

}  // namespace

// The width is at least 3, so a row can hold a brick and still have a gap for the ring.
EndlessRows::EndlessRows(std::uint64_t seed, int width) : m_rng(seed), m_width(std::max(width, 3)) {}

int EndlessRows::HitPoints(int turn) {
    return std::max(1, static_cast<int>(std::lround(kHpPerTurn * static_cast<float>(std::max(turn, 1)))));
}

void EndlessRows::StartBand(int turn) {
    int pattern = m_rng.Range(0, RowPatterns::kPatternCount - 1);
    // Walls pin their bricks and pockets need three rows at once: neither suits a field fed a row a
    // turn. The first turns get the plain shapes only.
    while (pattern == RowPatterns::kWall || pattern == RowPatterns::kPocket || pattern == m_pattern ||
           (turn < 6 && pattern >= RowPatterns::kCorridors)) {
        // Stepping on to the next pattern, rather than drawing again, uses no further random
        // numbers.
        pattern = (pattern + 1) % RowPatterns::kPatternCount;
    }
    m_pattern = pattern;
    m_picture = m_rng.Range(0, static_cast<int>(std::size(RowPatterns::kPictures)) - 1);
    // At least one picture must be no wider than the field, or this search would not end.
    while (RowPatterns::kPictures[m_picture].width > m_width) {
        m_picture = (m_picture + 1) % static_cast<int>(std::size(RowPatterns::kPictures));
    }
    m_bandRows = RowPatterns::PatternRows(pattern, m_picture, m_rng);
    m_bandRow = 0;
    m_colour = m_rng.Range(0, static_cast<int>(BRICK_COLOR_TYPE::MAX) - 1);
}

EndlessRows::Row EndlessRows::Next(int turn) {
    if (m_bandRow >= m_bandRows) {
        StartBand(turn);
    }
    const int j = m_bandRow++;
    // The middle column belongs to the half: 11 columns give 6, and column 5 mirrors onto itself.
    const int half = (m_width + 1) / 2;
    std::vector<bool> filled(static_cast<std::size_t>(m_width), false);
    if (m_pattern == RowPatterns::kPicture) {
        const RowPatterns::Picture& pic = RowPatterns::kPictures[m_picture];
        const int x0 = (m_width - pic.width) / 2;
        for (int i = 0; i < pic.width; ++i) {
            // Picture text runs from the top down but rows enter from the bottom up, so row 0
            // reads the last line.
            filled[static_cast<std::size_t>(x0 + i)] = pic.rows[(pic.height - 1 - j) * pic.width + i] == '#';
        }
    } else {
        const float keep = m_pattern == RowPatterns::kScattered   ? 0.5f
                           : m_pattern >= RowPatterns::kCorridors ? 1.0f
                                                                  : 0.8f;
        for (int i = 0; i < half; ++i) {
            // One roll decides both mirrored cells, which keeps the row symmetric.
            if (RowPatterns::PatternHas(m_pattern, i, j, m_bandRows, half) && m_rng.Value() < keep) {
                filled[static_cast<std::size_t>(i)] = true;
                filled[static_cast<std::size_t>(m_width - 1 - i)] = true;
            }
        }
    }
    // A row of bricks every turn, and room for its ring.
    const auto count = std::count(filled.begin(), filled.end(), true);
    // After this the row has at least one brick and one gap, which the first take() below relies
    // on.
    if (count == 0) {
        filled[static_cast<std::size_t>(m_rng.Range(0, m_width - 1))] = true;
    } else if (count == m_width) {
        filled[static_cast<std::size_t>(m_rng.Range(0, m_width - 1))] = false;
    }

    Row row;
    const int hp = HitPoints(turn);
    const int shapes = Arrived(kShapeArrivals, turn);
    const int events = Arrived(kEventArrivals, turn);
    const int items = Arrived(kItemArrivals, turn);
    // Rises from 5.2% at turn 22, when the first event arrives, to its cap of 12% at turn 90.
    const float eventChance = std::min(0.12f, 0.03f + 0.001f * static_cast<float>(turn));
    std::vector<int> empty;
    for (int x = 0; x < m_width; ++x) {
        if (!filled[static_cast<std::size_t>(x)]) {
            empty.push_back(x);
            continue;
        }
        TableGameBrick brick;
        brick.x = x;
        brick.hp = hp;
        brick.c = m_colour;
        // Now and then a brick worth two rows, as the levels' harder bands have.
        if (m_rng.Value() < 0.15f) {
            brick.hp = hp * 2;
        }
        if (shapes > 0 && m_rng.Value() < 0.25f) {
            brick.t = kShapeArrivals[m_rng.Range(0, shapes - 1)].value;
            brick.r = m_rng.Range(0, 3);
        }
        if (events > 0 && m_rng.Value() < eventChance) {
            brick.e = kEventArrivals[m_rng.Range(0, events - 1)].value;
        }
        row.bricks.push_back(brick);
    }
    // Takes a random gap out of the list, so two items never share a column; the list must not be
    // empty.
    const auto take = [&] {
        const int k = m_rng.Range(0, static_cast<int>(empty.size()) - 1);
        const int x = empty[static_cast<std::size_t>(k)];
        empty.erase(empty.begin() + k);
        return x;
    };
    row.items.push_back(TableGameBuff{take(), 0, static_cast<int>(BUFF_TYPE::ADD_BALL_1)});
    if (!empty.empty() && items > 0 && m_rng.Value() < 0.2f) {
        row.items.push_back(TableGameBuff{take(), 0, kItemArrivals[m_rng.Range(0, items - 1)].value});
    }
    return row;
}
