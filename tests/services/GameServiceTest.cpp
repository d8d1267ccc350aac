/*
 * Checks the desktop game service: sign-in, leaderboard and achievement reports, and the saved
 * game on disk. Its callbacks run before the call returns, so the tests look at the results
 * straight away, without waiting. ServiceWorld holds the folder and the clock outside the service,
 * so that a second Make acts as a new run over the same files. A sign-in has to come before saving
 * or loading, because it opens the save file.
 */
#include "tests/support/TestWorld.h"

#include "engine/io/FileIO.h"
#include "services/GameServiceDesktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testing_support::TempDir;
using Bytes = IGameService::Bytes;

namespace {

struct ServiceWorld {
    explicit ServiceWorld(bool signInFails = false) { service = Make(signInFails); }

    // The clock and the screen callback refer back to this object, so changes to now reach a
    // service that is already running.
    std::unique_ptr<GameServiceDesktop> Make(bool signInFails = false) {
        DesktopGamesOptions options;
        options.folder = dir.path;
        options.signInFails = signInFails;
        options.clock = [this] { return now; };
        options.showScreen = [this](const std::string& screen) { screens.push_back(screen); };
        auto s = std::make_unique<GameServiceDesktop>(std::move(options));
        s->Init();
        return s;
    }

    TempDir dir;
    WallTime now = FromUnixMillis(1714564800000LL);
    std::vector<std::string> screens;
    std::unique_ptr<GameServiceDesktop> service;
};

}  // namespace

TEST(GameServiceLogin, ReportsResultThenListenersThenTheOpenSaveFile) {
    ServiceWorld w;
    std::vector<std::string> calls;
    w.service->AddEventChangeLogin([&](bool ok) { calls.push_back(ok ? "login:true" : "login:false"); });
    w.service->AddEventChangeSaveFile(
        [&](const SaveDataValid& v) { calls.push_back(v.isValid ? "valid:true" : "valid:false"); });
    ASSERT_FALSE(w.service->IsLogin());

    w.service->Login([&](bool ok) { calls.push_back(ok ? "result:true" : "result:false"); },
                     [&] { calls.push_back("saveFile"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"result:true", "login:true", "valid:true", "saveFile"}));
    EXPECT_TRUE(w.service->IsLogin());
    EXPECT_TRUE(w.service->GetSaveDataValid().isValid);

    calls.clear();
    // Signing out goes the other way round: the save data turns invalid before the login listeners
    // hear of it.
    w.service->Logout();
    EXPECT_EQ(calls, (std::vector<std::string>{"valid:false", "login:false"}));
    EXPECT_FALSE(w.service->IsLogin());
}

TEST(GameServiceLogin, AFailedSignInSaysFalseAndStillFinishes) {
    ServiceWorld w(true);
    std::vector<std::string> calls;
    w.service->AddEventChangeLogin([&](bool ok) { calls.push_back(ok ? "login:true" : "login:false"); });
    w.service->AddEventChangeSaveFile([&](const SaveDataValid&) { calls.push_back("valid"); });
    w.service->Login([&](bool ok) { calls.push_back(ok ? "result:true" : "result:false"); },
                     [&] { calls.push_back("saveFile"); });
    // No save file was opened, so its validity listener stays silent, but the final callback still
    // runs and lets the caller go on.
    EXPECT_EQ(calls, (std::vector<std::string>{"result:false", "login:false", "saveFile"}));
    EXPECT_FALSE(w.service->IsLogin());
    EXPECT_FALSE(w.service->GetSaveDataValid().isValid);

    // Starts as true, so the check also fails if LoadData never calls back.
    bool loaded = true;
    w.service->LoadData([&](bool ok, const Bytes&) { loaded = ok; });
    EXPECT_FALSE(loaded);  // nothing was ever opened
}

TEST(GameServiceLeaderboard, SignedOutReportsAreSkippedAndTheBestScoreStays) {
    ServiceWorld w;
    w.service->ReportLeaderboard(30, "levels");
    EXPECT_EQ(w.service->platform().BestScore("levels"), -1);

    w.service->Login({}, {});
    w.service->ReportLeaderboard(30, "levels");
    w.service->ReportLeaderboard(12, "levels");
    EXPECT_EQ(w.service->platform().BestScore("levels"), 30);
    w.service->ShowLeaderboard("levels");
    ASSERT_EQ(w.screens.size(), 1u);
    EXPECT_NE(w.screens[0].find("levels = 30"), std::string::npos);
}

// The start-up catch-up of achievements runs before sign-in: reports made signed out wait and go
// out once a sign-in succeeds (the best score per board), never after a failed one.
TEST(GameServiceReports, ReportsMadeBeforeSignInAreSentOnSignIn) {
    struct Case {
        const char* name;
        bool signInFails;
        bool sent;
    };
    for (const Case c : {Case{"sign-in works", false, true}, Case{"sign-in fails", true, false}}) {
        SCOPED_TRACE(c.name);
        ServiceWorld w(c.signInFails);
        w.service->ReportAchievemnet("first_clear");
        w.service->ReportAchievemnet("first_clear");
        w.service->ReportLeaderboard(4, "levels");
        // The best of 4, 9 and 2 is in the middle, so keeping just the first or the last report
        // would not pass.
        w.service->ReportLeaderboard(9, "levels");
        w.service->ReportLeaderboard(2, "levels");
        EXPECT_FALSE(w.service->platform().IsUnlocked("first_clear"));
        w.service->Login({}, {});
        EXPECT_EQ(w.service->platform().IsUnlocked("first_clear"), c.sent);
        EXPECT_EQ(w.service->platform().BestScore("levels"), c.sent ? 9 : -1);
    }
}

TEST(GameServiceSave, AWriteWhoseReopenFailsNeverCallsItsResult) {
    ServiceWorld w;
    w.service->Login({}, {});
    const SaveDataValid before = w.service->GetSaveDataValid();
    ASSERT_TRUE(before.isValid);

    // An hour later, so that a validity wrongly renewed by the save would show a different time.
    w.now += std::chrono::hours(1);
    // Just one open fails, the one that follows the commit, so the LoadData below works again.
    w.service->platform().FailNextOpensForTesting(1);
    int results = 0;
    w.service->SaveData(Bytes{1, 2, 3}, [&](bool) { ++results; });
    // The caller hears nothing at all, neither true nor false, so silence must not be read as a
    // failed write.
    EXPECT_EQ(results, 0);
    EXPECT_EQ(w.service->GetSaveDataValid().dateTime, before.dateTime);  // validity as it was

    // The bytes themselves were committed.
    Bytes read;
    w.service->LoadData([&](bool ok, const Bytes& bytes) {
        EXPECT_TRUE(ok);
        read = bytes;
    });
    EXPECT_EQ(read, (Bytes{1, 2, 3}));
}

TEST(GameServiceSave, AFailedCommitReportsFalse) {
    ServiceWorld w;
    w.service->Login({}, {});
    std::vector<bool> results;
    engine::io::SetWriteFaultForTesting(engine::io::WriteFault::BeforeRename);
    w.service->SaveData(Bytes{9}, [&](bool ok) { results.push_back(ok); });
    // Reset before the check, because the fault is not tied to this service and would make later
    // writes fail too.
    engine::io::SetWriteFaultForTesting(engine::io::WriteFault::None);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST(GameServiceSave, TheSavedGameSurvivesARestart) {
    // Base64 works in groups of three bytes, so 0 to 4 cover no, two and one padding characters
    // and the step into a second group.
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 300u}) {
        SCOPED_TRACE(size);
        ServiceWorld w;
        Bytes data(size);
        for (std::size_t i = 0; i < size; ++i) {
            // Wraps to a byte: 255, then 292 - 256 = 36, and so on. As 37 is odd, 300 bytes take
            // in all 256 values.
            data[i] = static_cast<std::uint8_t>(i * 37 + 255);
        }
        w.service->Login({}, {});
        w.now += std::chrono::minutes(5);
        const WallTime written = w.now;
        std::vector<bool> results;
        w.service->SaveData(data, [&](bool ok) { results.push_back(ok); });
        ASSERT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(w.service->GetSaveDataValid().dateTime, written);
        w.service->ReportAchievemnet("clear_10");

        w.now += std::chrono::hours(24);
        // The new service is built and started before the assignment destroys the old one, so it
        // sees only what was already written to the folder.
        w.service = w.Make();  // a new run
        EXPECT_FALSE(w.service->GetSaveDataValid().isValid);
        w.service->Login({}, {});
        EXPECT_EQ(w.service->GetSaveDataValid().dateTime, written);
        EXPECT_TRUE(w.service->platform().IsUnlocked("clear_10"));
        // Starts non-empty, so that with size 0 the match proves the callback replaced it.
        Bytes read{42};
        bool ok = false;
        w.service->LoadData([&](bool success, const Bytes& bytes) {
            ok = success;
            read = bytes;
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(read, data);
        w.service->platform().Open(GameServiceDesktop::kSaveFileName,
                                   [&](SavedGameStatus, const SavedGameMetadata& game) {
                                       EXPECT_EQ(game.description, FormatLocal(written));
                                   });
    }
}

TEST(GameServiceSave, ADamagedSavedGameIsKeptAsideAndOpensEmpty) {
    ServiceWorld w;
    std::filesystem::create_directories(w.dir.path / "saves");
    // In turn: valid JSON with bad base64, JSON cut off in the middle, and an empty file.
    for (const std::string damaged : {"{\"data\": \"not base64!\"}", "{\"data\": \"AQID", ""}) {
        SCOPED_TRACE(damaged);
        std::ofstream(w.dir.path / "saves" / "saveFile.json", std::ios::binary) << damaged;
        w.service = w.Make();
        w.service->Login({}, {});
        // A damaged file does not block sign-in; the save counts as valid and loads as zero bytes.
        ASSERT_TRUE(w.service->GetSaveDataValid().isValid);
        Bytes read{42};
        w.service->LoadData([&](bool ok, const Bytes& bytes) {
            EXPECT_TRUE(ok);
            read = bytes;
        });
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(std::filesystem::exists(w.dir.path / "saves" / "saveFile.json.damaged"));
    }
}
