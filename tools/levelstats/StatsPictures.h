#pragma once

#include "tools/levelstats/LevelStats.h"

#include <filesystem>
#include <vector>

namespace levelstats {

// The curve as a PNG: clear rates (random aim, skilled) over the levels with the target band of
// random aim, hard levels and unsolved levels marked; mean turns below. Drawn on an SDL surface.
bool WritePlot(const std::vector<LevelRow>& rows, const std::filesystem::path& file);

// Levels first..last as small pictures of their maps, ten to a row, bottom line at the bottom.
bool WriteSheet(const std::filesystem::path& tableDir, int first, int last,
                const std::filesystem::path& file);

// The random-aim clear rate the curve aims at by level: the low and high end of the band.
void TargetBand(int level, double& low, double& high);

}  // namespace levelstats
