/*
 * Pays the three kinds of daily reward: the daily bonus, the free gem steps and the play-time
 * ladder. Each SetNewDate arms its own feature again, and each collection checks the stored state,
 * parks the reward as a pending grant, moves the state on and fires the feature's event. Pending
 * grants reach the spendable balance only when a later pass credits them.
 */
#include "progress/ControllerDaily.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressRecords.h"

namespace Controller {

void DailyBonus::SetNewDate() {
    if (SaveDailyBonus* save = progress::DailyBonusSave()) {
        save->enableReward = true;
        m_eventChangeDailyBonus.Fire();
    }
}

bool DailyBonus::GetReard() {
    SaveDailyBonus* save = progress::DailyBonusSave();
    // The flag is the once-a-day lock: a collection clears it and only SetNewDate sets it again.
    if (!save || !save->enableReward) {
        return false;
    }
    std::shared_ptr<DailyBonusRewardData> step = Data::DailyBonus::GetDailyBonusReward(save->nextReward);
    if (!step) {
        // The cycle got shorter since the step was stored: start it again.
        engine::Log::Warning(
            engine::Format("progress: no daily bonus step {0}, cycle restarts", save->nextReward));
        save->nextReward = 0;
        step = Data::DailyBonus::GetDailyBonusReward(0);
        if (!step) {
            return false;
        }
    }
    if (step->type == REWARD_TYPE::GEM) {
        User::AddPrevGem(step->count);
    } else {
        // For every step that is not gems, rewardIndex is read as the start item type.
        Item::AddPreStartItem(static_cast<START_ITEM_TYPE>(step->rewardIndex), step->count);
    }
    save->enableReward = false;
    save->nextReward += 1;
    // The end of the cycle is found by looking up the step after this one. With steps 0 to 6,
    // collecting step 6 stores 7, finds nothing there and wraps to 0.
    if (!Data::DailyBonus::GetDailyBonusReward(save->nextReward)) {
        save->nextReward = 0;
    }
    m_eventChangeDailyBonus.Fire();
    return true;
}

void DailyFree::SetNewDate() {
    if (SaveDailyFree* save = progress::DailyFreeSave()) {
        save->rewardCount = 0;
    }
    SetDailyFreeAlert(true);
}

void DailyFree::SetDailyFreeAlert(bool isAlert) {
    Data::DailyFree::enableAlert = isAlert;
    m_eventChangeDailyFree.Fire();
}

bool DailyFree::GetReward() {
    SaveDailyFree* save = progress::DailyFreeSave();
    if (!save) {
        return false;
    }
    // The save's rewardCount is the number of steps collected today and so also the index of the
    // next one. The step's own rewardCount is an amount of gems.
    const std::shared_ptr<DailyFreeRewardData> step =
        Data::DailyFree::GetDailyFreeRewardData(save->rewardCount);
    if (!step) {
        return false;
    }
    Data::DailyFree::currentReward = step->rewardCount;
    User::AddPrevGem(step->rewardCount);
    save->rewardCount += 1;
    m_eventChangeDailyFree.Fire();
    return true;
}

int DailyFree::GetTotalDailyFreeReward() {
    int total = 0;
    for (const auto& step : Data::DailyFree::dailyFreeRewardDatas) {
        if (step) {
            total += step->rewardCount;
        }
    }
    return total;
}

void PlayTime::SetNewDate() {
    Data::User::playTime = 0.0f;
    for (const auto& step : Data::PlayTime::playTimeDatas) {
        if (step && step->saveData) {
            // A step that was reached but not collected goes back to waiting as well. The event
            // fires once per step reset, not once for the whole ladder.
            step->saveData->state = REWARD_STATE::WAIT;
            m_eventChangePlayTime.Fire();
        }
    }
}

// The negated comparison also turns NaN away, which would otherwise stay in the total and keep
// every later step from being reached.
void PlayTime::AddPlayTime(float seconds) {
    // Scaled time is never negative; a bad value must not take play time back.
    if (!(seconds > 0.0f)) {
        return;
    }
    Data::User::playTime += seconds;
    for (const auto& step : Data::PlayTime::playTimeDatas) {
        // completeTime is in minutes and playTime in seconds, so a step of 5 is reached at 300.
        // Only waiting steps move, which keeps collected ones from being offered again.
        if (step && step->saveData && step->saveData->state == REWARD_STATE::WAIT &&
            static_cast<float>(step->completeTime) * 60.0f <= Data::User::playTime) {
            step->saveData->state = REWARD_STATE::ENABLE_REWARD;
            m_eventChangePlayTime.Fire();
        }
    }
}

bool PlayTime::GetPlayTimeReward(int index) {
    const std::shared_ptr<PlayTimeData> step = Data::PlayTime::GetPlayTimeData(index);
    if (!step || !step->saveData || step->saveData->state != REWARD_STATE::ENABLE_REWARD) {
        return false;
    }
    step->saveData->state = REWARD_STATE::COMPLETE;
    User::AddPrevGem(step->reward);
    m_eventChangePlayTime.Fire();
    const auto& steps = Data::PlayTime::playTimeDatas;
    // Only the last step is looked at. Collecting it resets the counter and every step, whatever
    // state the earlier ones are in.
    if (!steps.empty() && steps.back() && steps.back()->saveData &&
        steps.back()->saveData->state == REWARD_STATE::COMPLETE) {
        SetNewDate();
    }
    return true;
}

bool PlayTime::IsAnyEnableReward() {
    for (const auto& step : Data::PlayTime::playTimeDatas) {
        if (step && step->saveData && step->saveData->state == REWARD_STATE::ENABLE_REWARD) {
            return true;
        }
    }
    return false;
}

}  // namespace Controller
