/*
 * Plays the part of an online game service with JSON files in a local folder: one each for the
 * player, the scores and the achievements, and one per saved game. Activate loads the first three
 * into memory; later reports update the maps and rewrite the whole file, while saved games go to
 * and from disk on each call. Reports and saved-game calls are refused until Authenticate has
 * succeeded. Results are handed to callbacks that run before the method returns.
 */
#include "services/DesktopGamesPlatform.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"
#include "services/ServicesSettings.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into a 24-bit number and cuts it into four 6-bit indexes into the alphabet. A
// rest of one or two bytes is filled up with zero bits and '='. Example: the single byte 77 gives
// the indexes 19 and 16, so the text is "TQ==".
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += kBase64[(n >> 6) & 63];
        out += kBase64[n & 63];
    }
    if (i + 1 == bytes.size()) {
        const std::uint32_t n = bytes[i] << 16;
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += kBase64[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// False on any character outside the alphabet or a length that is not a multiple of 4.
bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    std::array<int, 256> value{};
    // -1 marks characters outside the alphabet; 0 would not do, since it is the value of 'A'.
    value.fill(-1);
    for (int k = 0; k < 64; ++k) {
        value[static_cast<unsigned char>(kBase64[k])] = k;
    }
    // An empty text passes and decodes to no bytes, which matches what EncodeBase64 makes of empty
    // data.
    if (text.size() % 4 != 0) {
        return false;
    }
    out.clear();
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // '=' is accepted only as the third or fourth character of the last group. Once one
            // has been seen, anything else in that group fails, so "TQ=A" is rejected. The lookup
            // in the next branch also stores v[k], and runs only while pad is 0.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
            } else if (pad > 0 || (v[k] = value[static_cast<unsigned char>(c)]) < 0) {
                return false;
            }
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // The casts keep the low 8 bits of each shifted value. For "TQ==" the number is 77 << 16,
        // and with pad at 2 only the byte 77 comes out.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(n));
        }
    }
    return true;
}

// The strings in Visit are the keys in the JSON file, so renaming one cuts the link to values
// already stored.
struct PlayerRecord {
    std::string displayName;
    bool signedIn = false;
    template <class V>
    void Visit(V& v) {
        v("displayName", displayName);
        v("signedIn", signedIn);
    }
};

struct SavedGameRecord {
    std::string name;
    std::string description;
    long long modifiedMillis = 0;
    std::string data;  // base64
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("description", description);
        v("modifiedMillis", modifiedMillis);
        v("data", data);
    }
};

// Removing the file after the copy means the next read finds it missing instead of meeting the
// same damage again. The error code keeps remove from throwing.
void KeepAside(const std::filesystem::path& file) {
    engine::io::KeepDamagedCopy(file);
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// Missing: false, quietly. Damaged: false with a log line, and the file is kept aside so the next
// write does not destroy what may still be recovered by hand.
template <class T>
bool ReadRecord(const std::filesystem::path& file, T& out) {
    auto text = engine::io::ReadFile(file);
    if (!text) {
        return false;
    }
    auto doc = engine::json::Parse(*text);
    // Text that parses but is not an object, such as an array, counts as damaged too.
    if (!doc || !doc->is_object()) {
        engine::Log::Warning("game services: " + file.string() + " is damaged; kept aside, starting afresh");
        KeepAside(file);
        return false;
    }
    engine::json::Read(*doc, out);
    return true;
}

template <class T>
bool WriteRecord(const std::filesystem::path& file, const T& record) {
    return engine::io::WriteFileAtomic(file, engine::json::ToText(record, 2));
}

struct ScoresRecord {
    std::map<std::string, std::int64_t> scores;
    template <class V>
    void Visit(V& v) {
        v("scores", scores);
    }
};

template <class A>
struct AchievementsRecord {
    std::map<std::string, A> achievements;
    template <class V>
    void Visit(V& v) {
        v("achievements", achievements);
    }
};

}  // namespace

DesktopGamesOptions DesktopGamesOptions::Defaults() {
    DesktopGamesOptions options;
    options.folder = engine::DataDir::Path() / "gameservices";
    const GameServicesSetting& setting = ServicesSettings::Get().gameServices;
    options.signInFails = setting.desktopSignInFails;
    // An empty name in the settings leaves the default name of the options in place.
    if (!setting.desktopPlayerName.empty()) {
        options.playerName = setting.desktopPlayerName;
    }
    return options;
}

DesktopGamesPlatform::DesktopGamesPlatform(DesktopGamesOptions options) : m_options(std::move(options)) {
    if (m_options.folder.empty()) {
        m_options.folder = engine::DataDir::Path() / "gameservices";
    }
    m_playerName = m_options.playerName;
}

// Accepts 1 to 64 ASCII letters, digits, '_' or '-'. The name becomes part of a file path, so dots
// and slashes are kept out to stop it from pointing to another folder.
bool DesktopGamesPlatform::IsSafeName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Does no check itself; callers run IsSafeName on the name first.
std::filesystem::path DesktopGamesPlatform::SavePath(const std::string& name) const {
    return m_options.folder / "saves" / (name + ".json");
}

// Has to run before sign-in and the first report: each write replaces a whole file from memory, so
// with nothing loaded it would wipe the stored entries. m_signedIn is only what was remembered
// from earlier; m_authenticated still has to come from Authenticate.
void DesktopGamesPlatform::Activate() {
    PlayerRecord player;
    if (ReadRecord(m_options.folder / "player.json", player)) {
        m_signedIn = player.signedIn;
        if (!player.displayName.empty()) {
            m_playerName = player.displayName;
        }
    }
    ScoresRecord scores;
    ReadRecord(m_options.folder / "leaderboards.json", scores);
    m_scores = std::move(scores.scores);
    AchievementsRecord<Achievement> achievements;
    ReadRecord(m_options.folder / "achievements.json", achievements);
    m_achievements = std::move(achievements.achievements);
}

void DesktopGamesPlatform::WritePlayer() {
    PlayerRecord player{m_playerName, m_signedIn};
    WriteRecord(m_options.folder / "player.json", player);
}

void DesktopGamesPlatform::WriteLeaderboards() {
    ScoresRecord record{m_scores};
    WriteRecord(m_options.folder / "leaderboards.json", record);
}

void DesktopGamesPlatform::WriteAchievements() {
    AchievementsRecord<Achievement> record{m_achievements};
    WriteRecord(m_options.folder / "achievements.json", record);
}

void DesktopGamesPlatform::Authenticate(const std::function<void(bool)>& onResult) {
    if (m_options.signInFails) {
        m_authenticated = false;
        engine::Log::Info("game services: sign-in refused (desktopSignInFails is set)");
    } else {
        m_authenticated = true;
        // Written only when the remembered flag changes, so repeated sign-ins don't touch the
        // file. A refused sign-in leaves the flag as it was.
        if (!m_signedIn) {
            m_signedIn = true;
            WritePlayer();
        }
    }
    if (onResult) {
        onResult(m_authenticated);
    }
}

void DesktopGamesPlatform::SignOut() {
    m_authenticated = false;
    if (m_signedIn) {
        m_signedIn = false;
        WritePlayer();
    }
}

void DesktopGamesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                       const std::function<void(bool)>& onResult) {
    bool ok = false;
    if (m_authenticated && !leaderboardId.empty()) {
        // try_emplace leaves an existing score alone, and inserted then doubles as "something
        // changed". With 500 stored, a report of 400 changes nothing, while 700 replaces it and
        // writes the file. Both answer true, because a lower score is still an accepted report.
        auto [it, inserted] = m_scores.try_emplace(leaderboardId, score);
        if (!inserted && score > it->second) {
            it->second = score;
            inserted = true;
        }
        if (inserted) {
            WriteLeaderboards();
        }
        ok = true;
    }
    if (onResult) {
        onResult(ok);
    }
}

std::int64_t DesktopGamesPlatform::BestScore(const std::string& leaderboardId) const {
    auto it = m_scores.find(leaderboardId);
    // -1 stands for "no score reported yet".
    return it == m_scores.end() ? -1 : it->second;
}

void DesktopGamesPlatform::ReportProgress(const std::string& achievementId, double progress,
                                          const std::function<void(bool)>& onResult) {
    bool ok = false;
    if (m_authenticated && !achievementId.empty()) {
        Achievement& a = m_achievements[achievementId];
        // Progress is a percentage that only rises. With 40 stored, a report of 30 is accepted
        // without a write, while 150 is cut to 100 and stamps the unlock time.
        const double clamped = std::clamp(progress, 0.0, 100.0);
        if (clamped > a.progress) {
            a.progress = clamped;
            if (a.progress >= 100.0 && a.unlockedAt == 0) {
                a.unlockedAt = ToUnixMillis(NowOf(m_options.clock));
            }
            WriteAchievements();
        }
        ok = true;
    }
    if (onResult) {
        onResult(ok);
    }
}

bool DesktopGamesPlatform::IsUnlocked(const std::string& achievementId) const {
    auto it = m_achievements.find(achievementId);
    return it != m_achievements.end() && it->second.progress >= 100.0;
}

void DesktopGamesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    std::string screen = "Leaderboards of " + m_playerName + ":";
    for (const auto& [id, best] : m_scores) {
        // An empty id lists every leaderboard; an unknown one leaves just the title.
        if (leaderboardId.empty() || id == leaderboardId) {
            screen += " " + id + " = " + std::to_string(best) + ";";
        }
    }
    if (m_options.showScreen) {
        m_options.showScreen(screen);
    } else {
        engine::Log::Info(screen);
    }
}

void DesktopGamesPlatform::ShowAchievementsUI() {
    int unlocked = 0;
    for (const auto& [id, a] : m_achievements) {
        unlocked += a.progress >= 100.0 ? 1 : 0;
    }
    const std::string screen =
        "Achievements of " + m_playerName + ": " + std::to_string(unlocked) + " unlocked";
    if (m_options.showScreen) {
        m_options.showScreen(screen);
    } else {
        engine::Log::Info(screen);
    }
}

void DesktopGamesPlatform::Open(
    const std::string& name, const std::function<void(SavedGameStatus, const SavedGameMetadata&)>& onOpened) {
    SavedGameMetadata game;
    game.name = name;
    // Captures by reference, so it sees the fields of game as they are at the time of the call.
    // That works because it is used only before Open returns.
    auto report = [&](SavedGameStatus status) {
        if (onOpened) {
            onOpened(status, game);
        }
    };
    if (!m_authenticated) {
        return report(SavedGameStatus::NotAuthenticated);
    }
    if (!IsSafeName(name)) {
        return report(SavedGameStatus::BadName);
    }
    // Forced failures are counted after the sign-in and name checks, so an open refused by those
    // does not use one up.
    if (m_failOpens > 0) {
        --m_failOpens;
        return report(SavedGameStatus::InternalError);
    }
    SavedGameRecord record;
    std::vector<std::uint8_t> bytes;
    const std::filesystem::path file = SavePath(name);
    if (ReadRecord(file, record)) {
        // The decoded bytes are not used here. Decoding at open finds damaged data early, so the
        // save is kept aside and starts afresh instead of failing later in ReadBinaryData.
        if (DecodeBase64(record.data, bytes)) {
            game.description = record.description;
            game.lastModifiedTimestamp = FromUnixMillis(record.modifiedMillis);
        } else {
            engine::Log::Warning("game services: saved game " + file.string() + " is damaged; kept aside");
            KeepAside(file);
            game.lastModifiedTimestamp = NowOf(m_options.clock);
        }
    } else {
        // A new saved game exists from its first open; it is written with the first commit.
        game.lastModifiedTimestamp = NowOf(m_options.clock);
    }
    // CommitUpdate and ReadBinaryData refuse metadata without this flag, so they depend on a
    // successful Open.
    game.isOpen = true;
    report(SavedGameStatus::Success);
}

void DesktopGamesPlatform::CommitUpdate(
    const SavedGameMetadata& game, const std::string& description, const Bytes& data,
    const std::function<void(SavedGameStatus, const SavedGameMetadata&)>& onCommitted) {
    // A copy of the caller's metadata, so isOpen stays true and the result can be used for a
    // further commit. On failure it is reported with its old description and time.
    SavedGameMetadata updated = game;
    auto report = [&](SavedGameStatus status) {
        if (onCommitted) {
            onCommitted(status, updated);
        }
    };
    if (!m_authenticated) {
        return report(SavedGameStatus::NotAuthenticated);
    }
    if (!game.isOpen || !IsSafeName(game.name)) {
        return report(SavedGameStatus::BadName);
    }
    const WallTime now = NowOf(m_options.clock);
    SavedGameRecord record{game.name, description, ToUnixMillis(now), EncodeBase64(data)};
    if (!WriteRecord(SavePath(game.name), record)) {
        return report(SavedGameStatus::InternalError);
    }
    updated.description = description;
    // Taken from the stored milliseconds and not from now, so the caller gets the same time that a
    // later Open reads back from the file.
    updated.lastModifiedTimestamp = FromUnixMillis(record.modifiedMillis);
    report(SavedGameStatus::Success);
}

void DesktopGamesPlatform::ReadBinaryData(const SavedGameMetadata& game,
                                          const std::function<void(SavedGameStatus, const Bytes&)>& onRead) {
    Bytes bytes;
    auto report = [&](SavedGameStatus status) {
        if (onRead) {
            // A decode that fails halfway can leave some bytes in the buffer, so they are passed
            // on only with Success.
            onRead(status, status == SavedGameStatus::Success ? bytes : Bytes{});
        }
    };
    if (!m_authenticated) {
        return report(SavedGameStatus::NotAuthenticated);
    }
    if (!game.isOpen || !IsSafeName(game.name)) {
        return report(SavedGameStatus::BadName);
    }
    const std::filesystem::path file = SavePath(game.name);
    std::error_code ec;
    // Checked separately because ReadRecord answers false for a missing file as well as a damaged
    // one, and only the damaged one is an error here.
    if (!std::filesystem::exists(file, ec)) {
        return report(SavedGameStatus::Success);  // opened but never written: no bytes yet
    }
    SavedGameRecord record;
    // Unlike Open, bad base64 is only reported here and the file stays where it is; the next Open
    // moves it aside.
    if (!ReadRecord(file, record) || !DecodeBase64(record.data, bytes)) {
        return report(SavedGameStatus::InternalError);
    }
    report(SavedGameStatus::Success);
}
