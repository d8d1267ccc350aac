#include "tests/save/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Rng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace save_test {
namespace {

// PLINKORA_KILL_TRIALS runs a longer loop by hand.
const int kKills = [] {
    const char* n = std::getenv("PLINKORA_KILL_TRIALS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 100;
}();
constexpr int kEntries = 60;

// A child saves generation after generation and reports each finished save through a pipe; it is
// killed at a random moment. The next load must give one whole save, never older than what an
// earlier load gave: the last one reported, or the one it was writing (its settings copy lands
// first, and the kill can fall between a save and its report).
TEST_F(SaveTest, SaveStoreKilledMidSaveLoadsOneWholeSave) {
    // A kill is not a power cut: what matters is the order of renames, not how long fsync takes,
    // so a memory-backed folder keeps the test quick.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec)) {
        UseFolder(shm / ("plinkora-kill-" + std::to_string(::getpid())));
    }
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code ec;
            if (path.string().starts_with("/dev/shm/")) {
                std::filesystem::remove_all(path, ec);
            }
        }
    } cleanup{m_root};
    Snapshot::Make(kEntries, 1).Apply();
    // Kill moments spread over a few saves, so some land between saves and some saves finish.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        Save::SaveData();
    }
    const auto saveMicros = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count() /
        3);
    engine::Rng rng(0x5a7e);
    int last = 1;
    int cutShort = 0;
    int storeAhead = 0;
    int finished = 0;
    // A kill inside a save's short window after its settings copy is a matter of timing; on a busy
    // machine a run can miss it, so the loop goes on (up to five times as long) until both kinds
    // of kill have happened.
    int kills = 0;
    auto bothKinds = [&] { return storeAhead > 0 && storeAhead < kills; };
    for (int kill = 0; kill < kKills || (!bothKinds() && kill < 5 * kKills); ++kill, kills = kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            for (int g = last + 1;; ++g) {
                Snapshot::Make(kEntries, g).Apply();
                Save::SaveData();
                if (::write(pipeFds[1], &g, sizeof g) != sizeof g) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 3 * saveMicros)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int reported = last;
        for (int g = 0; ::read(pipeFds[0], &g, sizeof g) == sizeof g;) {
            reported = g;
        }
        ::close(pipeFds[0]);

        {
            engine::LogCapture log;
            Restart();
            EXPECT_FALSE(log.Contains("are not the last whole save"))
                << "kill " << kill << ": " << log.Text();
            storeAhead += log.Contains("the settings copy is newer") ? 1 : 0;
            finished += log.Contains("finishing the last save") ? 1 : 0;
        }
        const Snapshot loaded = Snapshot::Take();
        if (loaded == Snapshot::Make(kEntries, reported)) {
            last = reported;
        } else if (loaded == Snapshot::Make(kEntries, reported + 1)) {
            last = reported + 1;
        } else {
            FAIL() << "kill " << kill << ": the load is neither save " << reported << " nor " << reported + 1
                   << ": " << ::testing::PrintToString(loaded);
        }
        cutShort += WIFSIGNALED(status) ? 1 : 0;
    }
    RecordProperty("storeAhead", storeAhead);
    RecordProperty("finishedAtLoad", finished);
    RecordProperty("lastSave", last);
    EXPECT_EQ(cutShort, kills);
    // Both kinds of kill happened: between two saves, and inside one after its settings copy.
    EXPECT_GT(storeAhead, 0);
    EXPECT_LT(storeAhead, kills);
}

}  // namespace
}  // namespace save_test
