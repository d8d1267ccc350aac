/*
 * Reports level achievements by filtering one table and passing the matching ids to the
 * game-services hook. The start pass takes a range of levels, a first clear takes one exact level.
 */
#include "progress/ControllerAchievement.h"

#include "data/DataLoad.h"

#include "progress/ProgressHooks.h"

namespace Controller {

namespace {

template <class Pred>
void Report(Pred&& pred) {
    const auto& hook = ProgressHooks::Get().reportAchievement;
    if (!hook) {
        return;
    }
    for (const auto& row : Data::Achievement::achievementGameServiceDatas) {
        if (row && pred(*row)) {
            hook(row->GetID());
        }
    }
}

}  // namespace

void Achievement::CheckAchievementGameService() {
    // With nothing cleared this is the first level (the lookup's fallback).
    const std::shared_ptr<LevelData> last = Data::Level::GetLastClearLevelData();
    if (!last) {
        return;
    }
    const int level = last->level;
    // With level 20 cleared last, rows for 10 and 20 are reported and 30 is not. Every start
    // repeats the earlier ids.
    Report([level](const AchievementGameServiceData& row) { return row.level <= level; });
}

void Achievement::AchieveGameservice(int clearLevel) {
    Report([clearLevel](const AchievementGameServiceData& row) { return row.level == clearLevel; });
}

}  // namespace Controller
