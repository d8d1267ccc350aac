/*
 * Books a won level and runs the bonus gauge that fills with cleared levels. ClearLevel takes the
 * level and scores from Data::Ingame, so these must still describe the finished level when it is
 * called. A first clear updates the other controllers and opens the next level, a replay can only
 * raise the stars, and both end in a save. Level writes the states, while Reward derives its gauge
 * from two counters in the user record.
 */
#include "progress/ControllerLevel.h"

#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "progress/ControllerAchievement.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerPass.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressHooks.h"
#include "progress/ProgressRecords.h"
#include "save/Save.h"
#include "tables/ConstData.h"

namespace Controller {

void Level::ClearLevel() {
    const int level = Data::Ingame::level;
    const std::shared_ptr<LevelData> data = Data::Level::GetLevelData(level);
    // Without a record only the progress part is skipped; the splash flag and the save below still
    // run.
    if (!data || !data->saveData) {
        engine::Log::Warning(engine::Format("progress: cleared level {0} has no level record", level));
    } else {
        SaveLevel& save = *data->saveData;
        // OPEN marks a first clear. The state changes before the other controllers are called, so
        // they already see this level as complete, and replays skip the whole block.
        if (save.state == LOCK_STATE::OPEN) {
            save.state = LOCK_STATE::COMPLETE;
            User::ClearLevel();
            Achievement::AchieveGameservice(level);
            Pass::CheckAnyEnableReward();
            Background::CheckOpenBG(level);
            const ProgressHooks& hooks = ProgressHooks::Get();
            if (hooks.analytics) {
                hooks.analytics->LevelComplete(level);
            }
            if (hooks.reportLeaderboard) {
                hooks.reportLeaderboard(level, Data::Achievement::GetLeaderboardID());
            }
            // After the last level there is no next record, so no item unlocks are checked either.
            if (const std::shared_ptr<LevelData> next = Data::Level::GetLevelData(level + 1)) {
                Item::CheckOpenItem(level + 1);
                Item::CheckOpenStartItem(level + 1);
                // Only a closed level is opened; one already completed keeps its state.
                if (next->saveData && next->saveData->state == LOCK_STATE::CLOSE) {
                    next->saveData->state = LOCK_STATE::OPEN;
                }
            }
            Shop::CheckOpenBall();
        }
        const int stars =
            GetStarCount(Data::Ingame::score, Data::Ingame::secondStarScore, Data::Ingame::maxStarScore);
        // Taken before the stars are overwritten: going from 1 to 3 stars leaves 1 here and 3 in
        // the save.
        data->prevStarCount = save.star;
        if (stars > save.star) {
            save.star = stars;
        }
    }
    SetEnableAdsSplash(false);
    // Saving comes last so that the file holds all changes above. A failure is only logged and the
    // changes stay in memory.
    if (const Save::SaveResult saved = Save::SaveData(); !saved.ok) {
        engine::Log::Warning("save after the clear of level " + std::to_string(level) +
                             " failed: " + saved.failures.front());
    }
}

int Level::GetStarCount(int score, int secondStarScore, int maxStarScore) {
    // With thresholds 100 and 200, a score of 99 gives 1 star, 100 and 200 give 2, and 201 gives
    // 3.
    if (score > maxStarScore) {
        return 3;
    }
    if (score >= secondStarScore) {
        return 2;
    }
    return 1;
}

int Level::GetLastClearLevel() {
    const std::shared_ptr<LevelData> last = Data::Level::GetLastClearLevelData();
    // With nothing cleared the lookup falls back to the first level, so 0 appears only when it
    // finds no record at all.
    return last ? last->level : 0;
}

void Level::SetEnableAdsSplash(bool isEnable) {
    const std::shared_ptr<LevelData> data = Data::Level::GetLevelData(Data::Ingame::level);
    if (data && data->saveData) {
        data->saveData->enableAdsSplash = isEnable;
    }
    // Fires even when the level in play has no record.
    m_eventChangeEnableSplashAds.Fire();
}

int Reward::GetClearRewardGauge() {
    const SaveUserData* save = progress::UserSave();
    // If a reward took 10 clears, 23 clears with one reward collected would give 13, so the gauge
    // can run past full.
    return save ? save->clearLevel - kClearsPerReward * save->rewardClearLevel : 0;
}

bool Reward::GetClearReward() {
    SaveUserData* save = progress::UserSave();
    // The popup only offers a full gauge; a second tap must not pay a bonus that was not earned.
    if (!save || GetClearRewardGauge() < kClearsPerReward) {
        return false;
    }
    User::AddPrevGem(ConstData::lvBonusGem);
    // Takes one full gauge off and keeps the surplus, so two earned bonuses are collected by two
    // calls.
    save->rewardClearLevel += 1;
    m_eventChangeRewardClearCount.Fire();
    return true;
}

}  // namespace Controller
