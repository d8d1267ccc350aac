#pragma once

#include "data/DataRecords.h"

#include "engine/core/Event.h"

namespace Controller {

// The level pass: each step reached by clearing its level pays a free reward (10 gems) and a
// premium one (100 gems), collected separately.
struct Pass {
    // Fired after a reward is collected and after every change of the alert.
    static inline engine::Event m_eventChangePass;

    // Collects one reward of a reached step into the pending gems. False when the reward was
    // already collected, the step is not reached yet or there is no such step.
    static bool GetReward(const PassData& step, bool isFree);
    static bool GetReward(int index, bool isFree);
    // Alert on when any reached step still has a reward to collect.
    static void CheckAnyEnableReward();
    static void SetAlert(bool isAlert);
};

}  // namespace Controller
