/*
 * Checks when a running game writes its save and that the files then hold what was in memory. The
 * tests start a Launch over a temporary folder, fire platform events or finish the run by hand,
 * and count the saves through the launch's main. Where the content matters, the state is copied
 * before the event, the launch is destroyed, and only then is the folder read back, because
 * ReadSave clears the save roots a live launch uses. The last test does the same with a forked
 * child and a real signal.
 */
#include "data/DataLoad.h"
#include "tests/app/StartupWorld.h"

#include "engine/platform/Platform.h"
#include "progress/ControllerUser.h"
#include "save/Save.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using startup_test::CurrentState;
using startup_test::Launch;
using startup_test::ReadSave;
using startup_test::SavedState;
using testing_support::TempDir;

namespace {

// The player is mid-level with changes that no save has written yet.
SavedState PlayMidLevel(Launch& launch) {
    // An ASSERT macro needs a void function, so a launch that never gets ready is recorded as a
    // failure and the helper goes on.
    EXPECT_TRUE(launch.StepUntilReady());
    launch.Step(30);
    Controller::User::AddGem(321);
    if (auto level = Data::Level::GetLevelData(1); level && level->saveData) {
        level->saveData->star = 2;
    }
    return CurrentState();
}

// Only got.hasFiles is tested, since want comes from CurrentState, which leaves that flag false.
// The language is not compared.
void ExpectSameSave(const SavedState& want, const SavedState& got) {
    EXPECT_TRUE(got.hasFiles);
    EXPECT_EQ(got.gem, want.gem);
    EXPECT_EQ(got.levels, want.levels);
}

}  // namespace

TEST(SaveMoments, EachWayOfLeavingSavesTheLevelInProgress) {
    using engine::Platform;
    struct Case {
        const char* name;
        std::function<void(Launch&)> leave;
    };
    const Case cases[] = {
        {"focus lost", [](Launch&) { Platform::Instance().onFocusLost.Fire(); }},
        {"minimised", [](Launch&) { Platform::Instance().onMinimised.Fire(); }},
        {"will enter background", [](Launch&) { Platform::Instance().onWillEnterBackground.Fire(); }},
        {"close button", [](Launch&) { Platform::Instance().RequestQuit(); }},
        {"SIGTERM",
         [](Launch& launch) {
             std::raise(SIGTERM);
             launch.Step();
             EXPECT_TRUE(Platform::Instance().quitRequested());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SavedState want;
        {
            Launch launch(dir.path);
            want = PlayMidLevel(launch);
            EXPECT_GT(want.gem, 0);
            c.leave(launch);
            // The first four cases step no frame after their event, so for them the count shows
            // that the save happened inside the event itself.
            EXPECT_EQ(launch.main->saveCount(), 1);
        }
        ExpectSameSave(want, ReadSave(dir.path));
    }
}

TEST(SaveMoments, OneTripToTheBackgroundSavesOnce) {
    TempDir dir;
    Launch launch(dir.path);
    ASSERT_TRUE(launch.StepUntilReady());
    engine::Platform& platform = engine::Platform::Instance();
    platform.onFocusLost.Fire();
    platform.onMinimised.Fire();
    platform.onWillEnterBackground.Fire();
    // Three events of the same departure count as one; the focus has to come back before another
    // loss saves again.
    EXPECT_EQ(launch.main->saveCount(), 1);
    platform.onFocusGained.Fire();
    platform.onFocusLost.Fire();
    EXPECT_EQ(launch.main->saveCount(), 2);
    platform.RequestQuit();
    platform.onQuitRequested.Fire();  // a second quit event changes nothing
    launch.startup.Finish();
    // RequestQuit, the repeated event and Finish together add one save to the two already made.
    EXPECT_EQ(launch.main->saveCount(), 3);
}

TEST(SaveMoments, TheEndOfARunSavesOnce) {
    TempDir dir;
    SavedState want;
    {
        Launch launch(dir.path);
        want = PlayMidLevel(launch);
        launch.startup.Finish();
        launch.startup.Finish();
        EXPECT_EQ(launch.main->saveCount(), 1);
    }
    ExpectSameSave(want, ReadSave(dir.path));
}

TEST(SaveMoments, NothingIsWrittenBeforeTheSaveWasRead) {
    TempDir dir;
    {
        Launch launch(dir.path);
        engine::Platform::Instance().onFocusLost.Fire();
        engine::Platform::Instance().RequestQuit();
        // No frame has been stepped, so the boot scene has not loaded the save yet.
        EXPECT_EQ(launch.main->saveCount(), 0);
    }
    EXPECT_FALSE(ReadSave(dir.path).hasFiles);
}

// A real process ended by SIGTERM, or by SIGHUP when its terminal closes, in the middle of a level
// leaves its save behind.
TEST(SaveMoments, SigtermEndsAChildProcessWithItsSave) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // Exit codes the parent sees: 0 for exactly one save, 3 when the gem count did not get
            // through the pipe, 4 for another number of saves.
            int code = 3;
            {
                Launch launch(dir.path);
                const SavedState want = PlayMidLevel(launch);
                if (write(ready[1], &want.gem, sizeof want.gem) == static_cast<ssize_t>(sizeof want.gem)) {
                    // The bound lets the child end by itself if no quit request ever comes, so the
                    // parent's waitpid does not wait forever.
                    for (int k = 0; k < 100000 && !engine::Platform::Instance().quitRequested(); ++k) {
                        launch.Step();
                    }
                    launch.startup.Finish();
                    code = launch.main->saveCount() == 1 ? 0 : 4;
                }
            }
            // _exit skips the exit handlers and static destructors copied from the test runner by
            // fork. The block above has already destroyed the launch.
            _exit(code);
        }
        // With the parent's write end closed, a child that dies early gives end of file, and the
        // read below fails instead of blocking.
        close(ready[1]);
        pollfd fd{ready[0], POLLIN, 0};
        ASSERT_EQ(poll(&fd, 1, 60000), 1) << "the child did not reach the level";
        int gem = 0;
        ASSERT_EQ(read(ready[0], &gem, sizeof gem), static_cast<ssize_t>(sizeof gem));
        close(ready[0]);
        ASSERT_EQ(kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A signal left at its default action would kill the child, and WIFEXITED would be false.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const SavedState saved = ReadSave(dir.path);
        EXPECT_TRUE(saved.hasFiles);
        EXPECT_EQ(saved.gem, gem);
    }
}
