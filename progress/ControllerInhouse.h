#pragma once

#include "data/DataRecords.h"

#include "engine/core/Event.h"

namespace Controller {

// The one-time reward for visiting a promoted sibling game.
struct Inhouse {
    static constexpr int kRewardGem = 500;

    static inline engine::Event m_eventChangeInhouse;

    // Pays the reward into the pending gems the first time for each game; false afterwards.
    static bool ClickInhouse(const InhouseData& game);
};

}  // namespace Controller
