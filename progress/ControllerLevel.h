#pragma once

#include "engine/core/Event.h"

namespace Controller {

// Turns a won level into progress and keeps the per-level splash offer.
struct Level {
    // Fired after every change of a level's splash offer flag.
    static inline engine::Event m_eventChangeEnableSplashAds;

    // The level being played (Data::Ingame::level) was won. A first clear completes it, counts
    // it, reports it, unlocks what the new progress opens and opens the next level; every clear
    // keeps the best stars, disarms the splash offer and writes the whole save.
    static void ClearLevel();
    // Stars a won attempt earns for a score: 3 above maxStarScore, 2 from secondStarScore, else 1.
    static int GetStarCount(int score, int secondStarScore, int maxStarScore);
    // Number of Data::Level::GetLastClearLevelData(): the first level while none is cleared, 0
    // without levels.
    static int GetLastClearLevel();
    // Arms or disarms the rewarded splash offer of the level being played.
    static void SetEnableAdsSplash(bool isEnable);
};

// The level bonus: gems for every five first-time clears.
struct Reward {
    static constexpr int kClearsPerReward = 5;

    // Fired after a level bonus is paid.
    static inline engine::Event m_eventChangeRewardClearCount;

    // First clears not yet paid for: clearLevel - 5 x rewardClearLevel (the result popup's gauge).
    static int GetClearRewardGauge();
    // Pays one bonus into the pending gems when the gauge holds five clears; false otherwise.
    static bool GetClearReward();
};

}  // namespace Controller
