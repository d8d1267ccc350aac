/*
 * Stores a country code in the player's ranking row and fires the event, or logs when that row is
 * null.
 */
#include "progress/ControllerRank.h"

#include "data/DataLoad.h"

#include "progress/ProgressRecords.h"

namespace Controller {

void Rank::ChangeMyContry(const std::string& code) {
    if (!Data::Rank::myRankData) {
        progress::LogMissing("ranking");
        return;
    }
    Data::Rank::myRankData->contry = code;
    m_eventChangeMyContry.Fire();
}

}  // namespace Controller
