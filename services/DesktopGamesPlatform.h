#pragma once

#include "services/WallClock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// How the desktop game-services stand-in is set up.
struct DesktopGamesOptions {
    std::filesystem::path folder;       // its files; empty: "<data dir>/gameservices"
    bool signInFails = false;           // every sign-in fails (to try the signed-out paths)
    std::string playerName = "Player";  // the local player's name
    WallClock clock;                    // saved-game times; empty: the system clock
    // Where the leaderboard and achievement screens go; empty: the log.
    std::function<void(const std::string& screen)> showScreen;

    // The data dir and the services settings of this run.
    static DesktopGamesOptions Defaults();
};

enum class SavedGameStatus {
    Success,
    NotAuthenticated,
    BadName,
    InternalError,
};

// What the platform knows of a saved game.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    WallTime lastModifiedTimestamp{};
    bool isOpen = false;
};

// The desktop's game-services platform: a signed-in local player, leaderboards (best score per
// id), achievements and saved games, all kept in files in the data dir and written atomically.
// Results are reported through the callbacks before the call returns.
class DesktopGamesPlatform {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit DesktopGamesPlatform(DesktopGamesOptions options);

    // Game services on: reads the stored player, leaderboards and achievements.
    void Activate();
    void Authenticate(const std::function<void(bool success)>& onResult);
    bool IsAuthenticated() const { return m_authenticated; }
    // The stored player record says the player signed in at some point and did not sign out.
    bool rememberedSignIn() const { return m_signedIn; }
    void SignOut();
    const std::string& playerName() const { return m_playerName; }

    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     const std::function<void(bool)>& onResult);
    // The best score on a board; -1 when none.
    std::int64_t BestScore(const std::string& leaderboardId) const;
    // progress 0..100; 100 unlocks.
    void ReportProgress(const std::string& achievementId, double progress,
                        const std::function<void(bool)>& onResult);
    bool IsUnlocked(const std::string& achievementId) const;
    void ShowLeaderboardUI(const std::string& leaderboardId);  // empty id: every board
    void ShowAchievementsUI();

    // Opens (creating when needed) a saved game. There is one copy on this machine, so there is
    // never a conflict to resolve. A damaged file is kept aside and the game opens empty.
    void Open(const std::string& name,
              const std::function<void(SavedGameStatus, const SavedGameMetadata&)>& onOpened);
    void CommitUpdate(const SavedGameMetadata& game, const std::string& description, const Bytes& data,
                      const std::function<void(SavedGameStatus, const SavedGameMetadata&)>& onCommitted);
    void ReadBinaryData(const SavedGameMetadata& game,
                        const std::function<void(SavedGameStatus, const Bytes&)>& onRead);

    // Test hook: the next `count` opens fail with InternalError.
    void FailNextOpensForTesting(int count) { m_failOpens = count; }

    const std::filesystem::path& folder() const { return m_options.folder; }
    // Saved-game names stay a plain file name: letters, digits, '_' and '-', at most 64.
    static bool IsSafeName(std::string_view name);

private:
    struct Achievement {
        double progress = 0.0;
        long long unlockedAt = 0;  // unix ms, 0: locked
        template <class V>
        void Visit(V& v) {
            v("progress", progress);
            v("unlockedAt", unlockedAt);
        }
    };

    std::filesystem::path SavePath(const std::string& name) const;
    void WritePlayer();
    void WriteLeaderboards();
    void WriteAchievements();

    DesktopGamesOptions m_options;
    bool m_authenticated = false;
    bool m_signedIn = false;
    std::string m_playerName;
    std::map<std::string, std::int64_t> m_scores;
    std::map<std::string, Achievement> m_achievements;
    int m_failOpens = 0;
};
