#include "tools/levelstats/Tuning.h"

#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelstats/StatsPictures.h"

#include <algorithm>
#include <cmath>

namespace levelstats {

namespace {

// How steeply the random-aim rate falls with hit points, as logit(rate) per log(scale); measured
// on a sample of levels (1.0 x to 1.5 x took a level from 80 % to 15 %).
constexpr double kSteepness = 7.0;

double Logit(double p) {
    return std::log(p / (1.0 - p));
}

}  // namespace

double TargetRate(int level, bool hard, bool intro) {
    double low = 0.0;
    double high = 0.0;
    TargetBand(level, low, high);
    const double middle = (low + high) / 2.0;
    if (hard) {
        return 0.4 * middle;
    }
    if (level % 10 == 1) {
        return std::min(0.95, middle * 1.1);
    }
    return intro ? std::min(0.95, middle + 0.08) : middle;
}

int Retune(const std::vector<LevelRow>& rows, std::vector<float>& hpScale) {
    int changed = 0;
    for (const LevelRow& r : rows) {
        if (r.level <= levelgen::kHandLevelCount || r.randomRuns == 0) {
            continue;
        }
        const auto at = static_cast<std::size_t>(r.level);
        if (hpScale.size() <= at) {
            hpScale.resize(at + 1, 1.0f);
        }
        // Half a clear either way keeps 0 and N of N finite.
        const double rate = (r.randomClears + 0.5) / (r.randomRuns + 1.0);
        const double target = TargetRate(r.level, r.hard != 0, levelgen::IsIntroLevel(r.level));
        double step = std::exp((Logit(rate) - Logit(target)) / kSteepness);
        const double skilled = r.skilledRuns > 0 ? static_cast<double>(r.skilledClears) / r.skilledRuns : 1.0;
        if (skilled < SkilledTarget(r.hard != 0)) {
            step = std::min(step, skilled < 0.5 ? 0.8 : 0.92);
        }
        step = std::clamp(step, 0.7, 1.4);
        const float next = std::clamp(static_cast<float>(hpScale[at] * step), 0.1f, 10.0f);
        // Four places, as the tuning file keeps them.
        const float kept = static_cast<float>(std::round(next * 10000.0f) / 10000.0);
        changed += kept != hpScale[at] ? 1 : 0;
        hpScale[at] = kept;
    }
    return changed;
}

}  // namespace levelstats
