#pragma once

#include "engine/core/Event.h"

namespace Controller {

// One reward per calendar day, walking a fixed cycle of steps.
struct DailyBonus {
    static inline engine::Event m_eventChangeDailyBonus;

    // Day change: today's bonus is waiting (the cycle step does not move without a collection).
    static void SetNewDate();
    // Pays today's step (gems, or start items as pending grants) and moves to the next step,
    // wrapping to 0 after the last. False when today's bonus is not waiting or the cycle is empty.
    static bool GetReard();
};

// Gem steps collectable one after the other, reset every day.
struct DailyFree {
    static inline engine::Event m_eventChangeDailyFree;

    // Day change: nothing collected today, alert on.
    static void SetNewDate();
    static void SetDailyFreeAlert(bool isAlert);
    // Pays the next step of today. False when every step was collected today.
    static bool GetReward();
    // Gems of all steps together.
    static int GetTotalDailyFreeReward();
};

// Gem steps reached by minutes of play on the same day.
struct PlayTime {
    static inline engine::Event m_eventChangePlayTime;

    // Day change (and a finished ladder): counter 0, every step waiting again.
    static void SetNewDate();
    // Every frame, with the frame's scaled seconds: steps whose time is reached become collectable.
    static void AddPlayTime(float seconds);
    // Collects a reached step. Collecting the last step of the ladder starts the ladder again.
    static bool GetPlayTimeReward(int index);
    static bool IsAnyEnableReward();
};

}  // namespace Controller
