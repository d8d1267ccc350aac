#pragma once

#include "services/IGameService.h"

#include <memory>
#include <string>

// The game's front over the game-services platform; every call goes to one implementation.
class GameServiceManager {
public:
    using SaveDataValid = ::SaveDataValid;
    using Token = IGameService::Token;
    using Bytes = IGameService::Bytes;

    // Created on first use, over the desktop implementation in the data dir.
    static GameServiceManager& Instance();
    // Replaces the implementation (tests, other platforms); null restores the desktop one.
    void SetGameService(std::unique_ptr<IGameService> service);
    IGameService& gameService() { return *m_gameService; }

    // The level leaderboard of the running platform, from the services settings.
    static std::string LevelLeaderboardID();

    SaveDataValid GetSaveDataValid() const { return m_gameService->GetSaveDataValid(); }
    void Init() { m_gameService->Init(); }
    Token AddEventChangeLogin(std::function<void(bool)> listener) {
        return m_gameService->AddEventChangeLogin(std::move(listener));
    }
    bool RemoveEventChangeLogin(Token token) { return m_gameService->RemoveEventChangeLogin(token); }
    Token AddEventChangeSaveFile(std::function<void(const SaveDataValid&)> listener) {
        return m_gameService->AddEventChangeSaveFile(std::move(listener));
    }
    bool RemoveEventChangeSaveFile(Token token) { return m_gameService->RemoveEventChangeSaveFile(token); }
    bool IsLogin() const { return m_gameService->IsLogin(); }
    void Login(std::function<void(bool)> actionLoginResult = {},
               std::function<void()> onCompleteSaveFile = {}) {
        m_gameService->Login(std::move(actionLoginResult), std::move(onCompleteSaveFile));
    }
    void Logout() { m_gameService->Logout(); }
    void ReportAchievemnet(const std::string& id) { m_gameService->ReportAchievemnet(id); }
    void ShowAchievement() { m_gameService->ShowAchievement(); }
    void ReportLeaderboard(std::int64_t score, const std::string& id) {
        m_gameService->ReportLeaderboard(score, id);
    }
    void ShowLeaderboard() { m_gameService->ShowLeaderboard(); }
    void ShowLeaderboard(const std::string& id) { m_gameService->ShowLeaderboard(id); }
    void SaveData(const Bytes& data, std::function<void(bool)> actionSaveResult = {}) {
        m_gameService->SaveData(data, std::move(actionSaveResult));
    }
    void LoadData(std::function<void(bool, const Bytes&)> actionLoadResult) {
        m_gameService->LoadData(std::move(actionLoadResult));
    }

private:
    GameServiceManager();

    std::unique_ptr<IGameService> m_gameService;
};
