/*
 * Holds the one game service that the forwarding calls reach, and keeps that pointer filled from
 * construction on.
 */
#include "services/GameServiceManager.h"

#include "services/GameServiceDesktop.h"
#include "services/ServicesSettings.h"

GameServiceManager::GameServiceManager() {
    SetGameService(nullptr);
}

GameServiceManager& GameServiceManager::Instance() {
    static GameServiceManager instance;
    return instance;
}

void GameServiceManager::SetGameService(std::unique_ptr<IGameService> service) {
    // Replacing the service destroys the old one, so listeners added to it and their tokens do not
    // carry over.
    m_gameService =
        service ? std::move(service) : std::make_unique<GameServiceDesktop>(DesktopGamesOptions::Defaults());
}

std::string GameServiceManager::LevelLeaderboardID() {
    return ServicesSettings::Get().gameServices.leaderboardID.GetID();
}
