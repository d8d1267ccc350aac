#include "progress/ControllerRank.h"

#include "progress/ProgressRecords.h"
#include "tables/DataLoad.h"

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
