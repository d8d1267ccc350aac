#pragma once

#include "ingame/TableMap.h"

#include "engine/core/Rng.h"

#include <cstdint>
#include <vector>

// The rows of an endless run, drawn one at a time from a seed: the level maps' band patterns, hit
// points that grow with the turn, at least one extra-ball ring a row, and the events and items
// arriving in the order the levels bring them. The same seed and width give the same rows.
class EndlessRows {
public:
    // One map row; bricks and items carry y = 0 (the caller places the row).
    struct Row {
        std::vector<TableGameBrick> bricks;
        std::vector<TableGameBuff> items;
    };

    EndlessRows(std::uint64_t seed, int width);

    // The row that enters at `turn` (1 for the first row of the run).
    Row Next(int turn);

    // Hit points of a plain brick entering at `turn`.
    static int HitPoints(int turn);
    // Hit points grow by this many per turn; set by measuring the skilled bot over seeded runs.
    static constexpr float kHpPerTurn = 2.5f;

private:
    void StartBand(int turn);

    engine::Rng m_rng;
    int m_width;
    int m_pattern = -1;
    int m_picture = 0;
    int m_bandRow = 0;
    int m_bandRows = 0;
    int m_colour = 0;
    int m_gapRows = 0;
};
