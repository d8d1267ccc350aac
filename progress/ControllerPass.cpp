/*
 * Pays out pass step rewards and keeps the alert flag matched to what is still uncollected. The
 * index overload of GetReward looks the step up and hands over to the other one, which marks the
 * reward collected, adds its gems to the pending amount and rechecks the alert.
 */
#include "progress/ControllerPass.h"

#include "data/DataLoad.h"

#include "progress/ControllerLevel.h"
#include "progress/ControllerUser.h"
#include "tables/ConstData.h"

namespace Controller {

bool Pass::GetReward(const PassData& step, bool isFree) {
    if (!step.saveData || Level::GetLastClearLevel() < step.level) {
        return false;
    }
    bool& collected = isFree ? step.saveData->getFree : step.saveData->getPremium;
    if (collected) {
        return false;
    }
    collected = true;
    User::AddPrevGem(isFree ? ConstData::passFreeGem : ConstData::passPayGem);
    // Runs after the flag is set, so taking the last open reward turns the alert off. SetAlert
    // fires m_eventChangePass as well, so one collection fires it twice.
    CheckAnyEnableReward();
    m_eventChangePass.Fire();
    return true;
}

bool Pass::GetReward(int index, bool isFree) {
    const std::shared_ptr<PassData> step = Data::Pass::GetPassData(index);
    return step ? GetReward(*step, isFree) : false;
}

void Pass::CheckAnyEnableReward() {
    const int last = Level::GetLastClearLevel();
    for (const auto& step : Data::Pass::passDatas) {
        if (step && step->saveData && last >= step->level &&
            (!step->saveData->getFree || !step->saveData->getPremium)) {
            SetAlert(true);
            return;
        }
    }
    SetAlert(false);
}

void Pass::SetAlert(bool isAlert) {
    Data::Pass::m_enableAlert = isAlert;
    m_eventChangePass.Fire();
}

}  // namespace Controller
