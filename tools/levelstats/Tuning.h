#pragma once

#include "tools/levelstats/LevelStats.h"

#include <vector>

namespace levelstats {

// The random-aim clear rate a level is tuned to: the middle of the target band; a hard level
// 0.4 of it, the level after a hard one and a level that brings something new a little easier.
double TargetRate(int level, bool hard, bool intro);

// Moves the hit point scale (by level, as levelgen::GeneratorOptions::hpScale) of every measured
// generated level towards its target rate, and lower where the skilled player falls short.
// Returns the number of levels whose scale changed.
int Retune(const std::vector<LevelRow>& rows, std::vector<float>& hpScale);

}  // namespace levelstats
