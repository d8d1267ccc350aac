#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/WriteBatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TempDir;

// Files written over longer ones read back exactly what the batch wrote, once it has synced.
TEST(WriteBatch, WritesEveryFileWholeAndSyncsThem) {
    TempDir dir;
    ASSERT_TRUE(io::WriteFileAtomic(dir.path / "a", std::string(5000, 'x')));
    {
        io::WriteBatch batch;
        ASSERT_TRUE(batch.Write(dir.path / "a", "short"));
        ASSERT_TRUE(batch.Write(dir.path / "b", ""));
        ASSERT_TRUE(batch.Write(dir.path / "c", std::string(70000, 'c')));
        EXPECT_TRUE(batch.Sync());
    }
    EXPECT_EQ(io::ReadFile(dir.path / "a").value_or("?"), "short");
    EXPECT_EQ(io::ReadFile(dir.path / "b").value_or("?"), "");
    EXPECT_EQ(io::ReadFile(dir.path / "c").value_or("?"), std::string(70000, 'c'));
    EXPECT_TRUE(io::SyncFolder(dir.path));
}

// Each step that fails is reported with the file's path, never taken for a success; a write cut
// short leaves no half file behind.
TEST(WriteBatch, EveryFailedStepIsReported) {
    struct Case {
        io::IoStep step;
        bool fileStays;  // the step fails after the file was written whole
    };
    for (const Case c : {Case{io::IoStep::Open, false}, Case{io::IoStep::Write, false},
                         Case{io::IoStep::Sync, true}, Case{io::IoStep::Close, true}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempDir dir;
        const auto target = dir.path / "b";
        io::SetIoFaultHookForTesting([&](io::IoStep step, const std::filesystem::path& path) {
            return step == c.step && path == target ? EIO : 0;
        });
        LogCapture log;
        std::string error;
        bool ok = false;
        {
            io::WriteBatch batch;
            ok = batch.Write(dir.path / "a", "first", &error) && batch.Write(target, "second", &error) &&
                 batch.Sync(&error);
        }
        io::SetIoFaultHookForTesting({});
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(target.string())) << log.Text();
        EXPECT_EQ(std::filesystem::exists(target), c.fileStays);
    }
    // A folder sync that fails is reported too.
    TempDir dir;
    io::SetIoFaultHookForTesting(
        [](io::IoStep step, const std::filesystem::path&) { return step == io::IoStep::Sync ? EIO : 0; });
    LogCapture log;
    EXPECT_FALSE(io::SyncFolder(dir.path));
    io::SetIoFaultHookForTesting({});
}

// The stop points of a crash: before anything is written, or after the files are written and
// synced (they stay, as a crash would leave them, and the batch says it did not finish).
TEST(WriteBatch, TestStopPointsActAsACrashWould) {
    for (const auto fault : {io::WriteFault::BeforeWrite, io::WriteFault::BeforeRename}) {
        TempDir dir;
        LogCapture log;
        io::SetWriteFaultForTesting(fault);
        bool ok = false;
        {
            io::WriteBatch batch;
            ok = batch.Write(dir.path / "a", "new") && batch.Sync();
        }
        io::SetWriteFaultForTesting(io::WriteFault::None);
        EXPECT_FALSE(ok);
        EXPECT_EQ(std::filesystem::exists(dir.path / "a"), fault == io::WriteFault::BeforeRename);
    }
}
