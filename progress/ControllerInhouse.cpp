/*
 * Pays a fixed gem reward once per game, guarded by a flag in that game's save record.
 */
#include "progress/ControllerInhouse.h"

#include "progress/ControllerUser.h"

namespace Controller {

bool Inhouse::ClickInhouse(const InhouseData& game) {
    if (!game.saveData || game.saveData->getReward) {
        return false;
    }
    game.saveData->getReward = true;
    User::AddPrevGem(kRewardGem);
    m_eventChangeInhouse.Fire();
    return true;
}

}  // namespace Controller
