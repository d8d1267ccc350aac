#pragma once

#include "services/DesktopGamesPlatform.h"
#include "services/IGameService.h"
#include "services/ListenerList.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The game-services implementation of the desktop build, over the desktop platform stand-in. It
// keeps the sign-in result, the open saved game "saveFile" and its validity, and runs the sign-in,
// write and read sequences with their callbacks in order.
class GameServiceDesktop : public IGameService {
public:
    static constexpr const char* kSaveFileName = "saveFile";

    explicit GameServiceDesktop(DesktopGamesOptions options);

    SaveDataValid GetSaveDataValid() const override { return m_saveDataValid; }
    void Init() override;
    Token AddEventChangeLogin(std::function<void(bool isLogin)> listener) override;
    bool RemoveEventChangeLogin(Token token) override;
    Token AddEventChangeSaveFile(std::function<void(const SaveDataValid&)> listener) override;
    bool RemoveEventChangeSaveFile(Token token) override;
    bool IsLogin() const override;
    void Login(std::function<void(bool success)> actionLoginResult,
               std::function<void()> onCompleteSaveFile) override;
    void Logout() override;
    void ReportAchievemnet(const std::string& id) override;
    void ShowAchievement() override;
    void ReportLeaderboard(std::int64_t score, const std::string& id) override;
    void ShowLeaderboard() override;
    void ShowLeaderboard(const std::string& id) override;
    void SaveData(const Bytes& data, std::function<void(bool success)> actionSaveResult) override;
    void LoadData(std::function<void(bool success, const Bytes& bytes)> actionLoadResult) override;

    DesktopGamesPlatform& platform() { return m_platform; }

private:
    // Opens "saveFile"; on success keeps its metadata, sets validity and runs `then`. On any other
    // status nothing changes and `then` is not run.
    void OpenSaveFile(const std::function<void()>& then);
    void SetSaveDataValid(bool isValid, WallTime dateTime);
    void ReadHeld(const std::function<void(bool, const Bytes&)>& actionLoadResult);
    // Sends what was reported while signed out.
    void SendPending();

    // Reports made before sign-in, sent once it succeeds: achievements by id, the best score per
    // leaderboard. Bounded, as a player may stay signed out for good.
    static constexpr std::size_t kMaxPending = 256;
    std::vector<std::string> m_pendingAchievements;
    std::map<std::string, std::int64_t> m_pendingScores;

    DesktopGamesPlatform m_platform;
    WallClock m_clock;
    bool m_isLogin = false;
    SaveDataValid m_saveDataValid;
    std::optional<SavedGameMetadata> saveGameData;
    ListenerList<bool> eventChangeLogin;
    ListenerList<const SaveDataValid&> eventChangeSaveFile;
};
