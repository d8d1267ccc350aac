#pragma once

namespace Controller {

// Level achievements on the game-services platform.
struct Achievement {
    // Start pass catch-up: unlocks every achievement whose level is at most the last cleared level.
    static void CheckAchievementGameService();
    // First clear of a level: unlocks the achievements of exactly that level.
    static void AchieveGameservice(int clearLevel);
};

}  // namespace Controller
