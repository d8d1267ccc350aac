#include "tests/support/TestWorld.h"

#include "engine/io/FileIO.h"
#include "engine/io/FolderLock.h"
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;

// One folder, one holder: a second copy (in this process or another) is refused and told who
// holds it; once the holder is gone, in any way, the folder is free again.
TEST(FolderLock, ASecondHolderIsRefusedAndToldWhoHoldsIt) {
    TempDir dir;
    engine::FolderLock first;
    ASSERT_TRUE(first.Acquire(dir.path)) << first.error();

    engine::FolderLock second;
    EXPECT_FALSE(second.Acquire(dir.path));
    EXPECT_EQ(second.holderPid(), static_cast<long>(::getpid()));
    EXPECT_NE(second.error().find(std::to_string(::getpid())), std::string::npos) << second.error();

    // Another process: refused with this process's id, exit code 0 means "refused as wanted".
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::FolderLock other;
        ::_exit(!other.Acquire(dir.path) && other.holderPid() == static_cast<long>(::getppid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.Release();
    EXPECT_TRUE(second.Acquire(dir.path)) << second.error();

    // A holder killed outright leaves no stale lock behind.
    second.Release();
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        engine::FolderLock lock;
        const char ok = lock.Acquire(dir.path) ? 1 : 0;
        if (::write(held[1], &ok, 1) == 1 && ok) {
            ::pause();
        }
        ::_exit(1);
    }
    char ok = 0;
    ASSERT_EQ(::read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_FALSE(second.Acquire(dir.path));
    EXPECT_EQ(second.holderPid(), static_cast<long>(killed));
    ::kill(killed, SIGKILL);
    ::waitpid(killed, &status, 0);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_TRUE(first.Acquire(dir.path)) << first.error();
}

// A settings file that is there but cannot be read is not an empty one: it is never written over.
TEST(SettingsStore, UnreadableFileIsNeverWrittenOver) {
    TempDir dir;
    const auto file = dir.path / "settings.json";
    std::ofstream(file) << R"({"gem": 5})";
    for (const int error : {EACCES, EIO}) {
        SCOPED_TRACE(error);
        engine::io::SetIoFaultHookForTesting([&](engine::io::IoStep step, const std::filesystem::path& p) {
            return step == engine::io::IoStep::Read && p == file ? error : 0;
        });
        engine::SettingsStore store(file);
        engine::io::SetIoFaultHookForTesting({});
        EXPECT_FALSE(store.readError().empty());
        store.SetInt("gem", 0);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(engine::io::ReadFile(file).value_or(""), R"({"gem": 5})");
    }
    if (::geteuid() != 0) {  // the real thing, where permissions hold
        ::chmod(file.c_str(), 0);
        engine::SettingsStore store(file);
        EXPECT_FALSE(store.readError().empty());
        EXPECT_FALSE(store.Flush() && store.dirty());
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(engine::io::ReadFile(file).value_or(""), R"({"gem": 5})");
    }
}

}  // namespace
