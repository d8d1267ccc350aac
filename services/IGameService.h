#pragma once

#include "services/WallClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether a saved game is open, and its last-modified time (or the moment validity was reset).
struct SaveDataValid {
    bool isValid = false;
    WallTime dateTime{};
};

// The game-services platform: sign-in, leaderboards, achievements and one saved game. Results
// arrive as callbacks; the game's continuations run inside them.
class IGameService {
public:
    using Token = std::uint64_t;
    using Bytes = std::vector<std::uint8_t>;

    virtual ~IGameService() = default;

    virtual SaveDataValid GetSaveDataValid() const = 0;
    // Signed out, validity reset. Once at start-up.
    virtual void Init() = 0;
    virtual Token AddEventChangeLogin(std::function<void(bool isLogin)> listener) = 0;
    virtual bool RemoveEventChangeLogin(Token token) = 0;
    virtual Token AddEventChangeSaveFile(std::function<void(const SaveDataValid&)> listener) = 0;
    virtual bool RemoveEventChangeSaveFile(Token token) = 0;
    virtual bool IsLogin() const = 0;
    // Signs in: `actionLoginResult(success)`, then the sign-in listeners; on success the saved game is
    // opened and `onCompleteSaveFile` runs once it is, on failure `onCompleteSaveFile` runs at once.
    virtual void Login(std::function<void(bool success)> actionLoginResult,
                       std::function<void()> onCompleteSaveFile) = 0;
    virtual void Logout() = 0;
    // Unlocks the achievement; the result is not inspected.
    virtual void ReportAchievemnet(const std::string& id) = 0;
    virtual void ShowAchievement() = 0;
    // Submits a score when the player is signed in; skipped otherwise.
    virtual void ReportLeaderboard(std::int64_t score, const std::string& id) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ShowLeaderboard(const std::string& id) = 0;
    // Writes the open saved game. `actionSaveResult(true)` after the saved game was opened again,
    // false when the write failed; nothing at all when the re-open fails.
    virtual void SaveData(const Bytes& data, std::function<void(bool success)> actionSaveResult) = 0;
    // Reads the saved game: `actionLoadResult(true, bytes)` or `(false, {})`.
    virtual void LoadData(std::function<void(bool success, const Bytes& bytes)> actionLoadResult) = 0;
};
