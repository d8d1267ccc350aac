/*
 * Reports the last cleared level and opens the leaderboard, signing in first when needed.
 */
#include "ui/ingame/LeaderboardAction.h"

#include "engine/io/SettingsStore.h"
#include "progress/ControllerLevel.h"
#include "services/GameServiceManager.h"

namespace {

void ReportAndShow() {
    GameServiceManager& service = GameServiceManager::Instance();
    // The report is sent before the leaderboard opens, so that the new level has a chance to
    // appear in it.
    service.ReportLeaderboard(Controller::Level::GetLastClearLevel(),
                              GameServiceManager::LevelLeaderboardID());
    service.ShowLeaderboard();
}

}  // namespace

namespace LeaderboardAction {

void Run() {
    GameServiceManager& service = GameServiceManager::Instance();
    if (service.IsLogin()) {
        ReportAndShow();
        return;
    }
    service.Login([](bool success) {
        // A failed sign-in is stored as well, as 0, and replaces an earlier 1.
        engine::SettingsStore::Instance().SetInt("IsLogin", success ? 1 : 0);
        engine::SettingsStore::Instance().Flush();
        if (success) {
            ReportAndShow();
        }
    });
}

}  // namespace LeaderboardAction
