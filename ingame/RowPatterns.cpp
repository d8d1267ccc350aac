#include "ingame/RowPatterns.h"

#include "engine/core/Rng.h"

#include <algorithm>
#include <cstdlib>

namespace RowPatterns {

using engine::Rng;

// Whether a band pattern fills column i (of the left half, `half` wide, i = half - 1 next to the
// middle) in band row j of a band `rows` high.
bool PatternHas(int pattern, int i, int j, int rows, int half) {
    const int d = half - 1 - i;  // distance from the middle
    switch (pattern) {
        case kSolid:
            return true;
        case kChecker:
            return (i + j) % 2 == 0;
        case kColumns:
            return i % 2 == 0;
        case kAlternateRows:
            return j % 2 == 0;
        case kPyramid: {  // wide at the bottom
            const int limit = (half - 1) - (j * (half - 1)) / std::max(1, rows);
            return d <= limit;
        }
        case kFunnel: {  // wide at the top
            const int limit = (half - 1) - ((rows - 1 - j) * (half - 1)) / std::max(1, rows);
            return d <= limit;
        }
        case kDiagonal:
            return (i + j) % 3 == 0;
        case kFrame:
            return rows <= 2 || j == 0 || j == rows - 1 || i == 0 || d == 0;
        case kBlocks:
            return ((i / 2) + (j / 2)) % 2 == 0;
        case kScattered:
            return true;
        case kSideClusters:
            return i < (half + 1) / 2;
        case kMiddleCluster:
            return d < (half + 1) / 2;
        case kCorridors:
            return d % 3 != 1;
        case kRhombus: {
            const int mid = (rows - 1) / 2;
            return d + std::abs(j - mid) <= std::max(mid, 1) + 1;
        }
        case kChevron:
            return (d - j + 2 * rows) % 4 < 2;
        case kIslands:
            return i % 3 != 2 && j % 3 != 2;
        case kWall:
            return j == 0 && d != 0 && i != 1;
        default:
            return false;
    }
}

// Rows of a band for each pattern: pictures and pockets have their own size.
int PatternRows(int pattern, int pictureIndex, Rng& rng) {
    if (pattern == kPicture) {
        return kPictures[pictureIndex].height;
    }
    if (pattern == kPocket) {
        return 3;
    }
    if (pattern == kWall) {
        return 1;
    }
    return pattern >= kCorridors ? rng.Range(3, 6) : rng.Range(2, 5);
}

}  // namespace RowPatterns
