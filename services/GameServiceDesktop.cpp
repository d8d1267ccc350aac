/*
 * Connects the game to the platform object: sign-in state, score and achievement reports, and one
 * saved game. Reports made before sign-in wait in bounded lists that a successful Login flushes.
 * That Login also opens the save, and the handle kept in saveGameData is what SaveData and
 * LoadData work on, so neither succeeds until an open has. Several lambdas capture parameters by
 * reference, which holds only because the platform calls back before its methods return.
 */
#include "services/GameServiceDesktop.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

// The platform copies the options while the clock is still in them. Members initialise in
// declaration order, so m_platform has to be declared before m_clock, or the copy would get a
// moved-from clock.
GameServiceDesktop::GameServiceDesktop(DesktopGamesOptions options)
    : m_platform(options), m_clock(std::move(options.clock)) {}

void GameServiceDesktop::Init() {
    m_isLogin = false;
    m_platform.Activate();
    SetSaveDataValid(false, NowOf(m_clock));
}

void GameServiceDesktop::SetSaveDataValid(bool isValid, WallTime dateTime) {
    m_saveDataValid = SaveDataValid{isValid, dateTime};
    eventChangeSaveFile.Fire(m_saveDataValid);
}

GameServiceDesktop::Token GameServiceDesktop::AddEventChangeLogin(std::function<void(bool)> listener) {
    return eventChangeLogin.Add(std::move(listener));
}
bool GameServiceDesktop::RemoveEventChangeLogin(Token token) {
    return eventChangeLogin.Remove(token);
}
GameServiceDesktop::Token GameServiceDesktop::AddEventChangeSaveFile(
    std::function<void(const SaveDataValid&)> listener) {
    return eventChangeSaveFile.Add(std::move(listener));
}
bool GameServiceDesktop::RemoveEventChangeSaveFile(Token token) {
    return eventChangeSaveFile.Remove(token);
}

// Logout clears only m_isLogin and leaves the platform authenticated, so both flags are needed.
bool GameServiceDesktop::IsLogin() const {
    return m_platform.IsAuthenticated() && m_isLogin;
}

void GameServiceDesktop::Login(std::function<void(bool)> actionLoginResult,
                               std::function<void()> onCompleteSaveFile) {
    m_platform.Authenticate([this, actionLoginResult = std::move(actionLoginResult),
                             onCompleteSaveFile = std::move(onCompleteSaveFile)](bool success) {
        // Set before any callback runs, so a callback that asks IsLogin gets the new answer.
        m_isLogin = success;
        if (success) {
            SendPending();
        }
        if (actionLoginResult) {
            actionLoginResult(success);
        }
        eventChangeLogin.Fire(success);
        if (success) {
            OpenSaveFile([&onCompleteSaveFile] {
                if (onCompleteSaveFile) {
                    onCompleteSaveFile();
                }
            });
        } else if (onCompleteSaveFile) {
            onCompleteSaveFile();
        }
    });
}

void GameServiceDesktop::Logout() {
    m_isLogin = false;
    SetSaveDataValid(false, NowOf(m_clock));
    eventChangeLogin.Fire(false);
}

void GameServiceDesktop::ReportAchievemnet(const std::string& id) {
    if (id.empty()) {
        return;
    }
    if (!IsLogin()) {
        // Each id waits once, and when kMaxPending ids are waiting a new one is dropped.
        const bool known = std::find(m_pendingAchievements.begin(), m_pendingAchievements.end(), id) !=
                           m_pendingAchievements.end();
        if (!known && m_pendingAchievements.size() < kMaxPending) {
            m_pendingAchievements.push_back(id);
        }
        return;
    }
    m_platform.ReportProgress(id, 100.0, {});
}

void GameServiceDesktop::SendPending() {
    // The lists are emptied before the first report goes out. The clear calls follow the moves
    // because a moved-from container is only promised to be valid, not empty.
    std::vector<std::string> achievements = std::move(m_pendingAchievements);
    std::map<std::string, std::int64_t> scores = std::move(m_pendingScores);
    m_pendingAchievements.clear();
    m_pendingScores.clear();
    for (const std::string& id : achievements) {
        m_platform.ReportProgress(id, 100.0, {});
    }
    for (const auto& [id, score] : scores) {
        m_platform.ReportScore(score, id, {});
    }
}

void GameServiceDesktop::ShowAchievement() {
    m_platform.ShowAchievementsUI();
}

void GameServiceDesktop::ReportLeaderboard(std::int64_t score, const std::string& id) {
    if (id.empty()) {
        return;
    }
    if (!m_platform.IsAuthenticated()) {
        auto it = m_pendingScores.find(id);
        // A known id is updated even when the map is full; only new ids are turned away. With 300
        // waiting, a 200 leaves it alone and a 450 replaces it.
        if (it != m_pendingScores.end()) {
            it->second = std::max(it->second, score);
        } else if (m_pendingScores.size() < kMaxPending) {
            m_pendingScores.emplace(id, score);
        }
        return;
    }
    m_platform.ReportScore(score, id, {});
}

void GameServiceDesktop::ShowLeaderboard() {
    m_platform.ShowLeaderboardUI(std::string());
}

void GameServiceDesktop::ShowLeaderboard(const std::string& id) {
    m_platform.ShowLeaderboardUI(id);
}

// The then callback runs only after a successful open, once the fresh handle and validity are in
// place. Each successful open also fires the save-file event, including the ones made by SaveData
// and LoadData.
void GameServiceDesktop::OpenSaveFile(const std::function<void()>& then) {
    m_platform.Open(kSaveFileName, [this, &then](SavedGameStatus status, const SavedGameMetadata& game) {
        if (status != SavedGameStatus::Success) {
            engine::Log::Dev("game services: saved game did not open");
            return;
        }
        saveGameData = game;
        SetSaveDataValid(true, game.lastModifiedTimestamp);
        if (then) {
            then();
        }
    });
}

void GameServiceDesktop::SaveData(const Bytes& data, std::function<void(bool)> actionSaveResult) {
    // Without a held handle there is nothing to commit to, so the answer is an immediate false.
    if (!saveGameData) {
        if (actionSaveResult) {
            actionSaveResult(false);
        }
        return;
    }
    const std::string description = FormatLocal(NowOf(m_clock));
    m_platform.CommitUpdate(*saveGameData, description, data,
                            [this, &actionSaveResult](SavedGameStatus status, const SavedGameMetadata&) {
                                if (status != SavedGameStatus::Success) {
                                    if (actionSaveResult) {
                                        actionSaveResult(false);
                                    }
                                    return;
                                }
                                // Opened again for the new metadata and validity; only then is the
                                // write reported.
                                OpenSaveFile([&actionSaveResult] {
                                    if (actionSaveResult) {
                                        actionSaveResult(true);
                                    }
                                });
                            });
}

void GameServiceDesktop::ReadHeld(const std::function<void(bool, const Bytes&)>& actionLoadResult) {
    if (!saveGameData) {
        if (actionLoadResult) {
            actionLoadResult(false, Bytes{});
        }
        return;
    }
    // The bytes are passed on whatever the status, so the receiver has to check the flag first.
    m_platform.ReadBinaryData(*saveGameData, [&actionLoadResult](SavedGameStatus status, const Bytes& bytes) {
        if (actionLoadResult) {
            actionLoadResult(status == SavedGameStatus::Success, bytes);
        }
    });
}

void GameServiceDesktop::LoadData(std::function<void(bool, const Bytes&)> actionLoadResult) {
    // A valid save is opened again first, so ReadHeld reads through current metadata; otherwise it
    // uses whatever handle is held, or answers false with no bytes.
    if (m_saveDataValid.isValid) {
        OpenSaveFile([this, &actionLoadResult] { ReadHeld(actionLoadResult); });
    } else {
        ReadHeld(actionLoadResult);
    }
}
