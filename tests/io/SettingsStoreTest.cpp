/*
 * Checks the key-value settings store and the atomic file write it relies on, using real files in
 * a temporary folder. Set values stay in memory and leave the store dirty until Flush writes them,
 * so the tests open a second store on the same path to see what reached the disk. The failure
 * tests damage the content, interrupt the write or lock the folder, and expect the failure to be
 * reported and the old data kept.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testing_support::TempDir;

namespace {
// The stream is a temporary, closed at the end of the statement, so the bytes are on disk before a
// store opens the file.
void WriteRaw(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST(SettingsStore, TextAndIntegersSurviveAFlushAndReload) {
    TempDir dir;
    auto file = dir.path / "settings.json";
    {
        SettingsStore s(file);
        s.SetString("userData", "{\"gem\":5}");
        s.SetInt("TermKR", 1);
        // 2^40 does not fit in 32 bits, so this catches any narrowing on the way to the file and
        // back.
        s.SetInt("big", 1LL << 40);
        EXPECT_TRUE(s.Flush());
    }
    SettingsStore s(file);
    EXPECT_EQ(s.GetString("userData"), "{\"gem\":5}");
    EXPECT_EQ(s.GetInt("TermKR"), 1);
    EXPECT_EQ(s.GetInt("big"), 1LL << 40);
    EXPECT_EQ(s.GetInt("userData", -1), -1);  // wrong kind gives the fallback
    EXPECT_FALSE(s.HasKey("missing"));
    s.DeleteKey("TermKR");
    EXPECT_TRUE(s.dirty());
}

TEST(SettingsStore, DamagedFileLoadsEmptyWithOneLogLineAndIsRewrittenWhole) {
    // The cases are an empty file, an object cut off in the middle, plain text, and valid JSON
    // that is not an object. An empty file thus counts as damaged, not as new.
    for (const std::string damaged : {"", "{\"a\": 1, \"b\": \"tex", "not json at all", "[1,2,3]"}) {
        SCOPED_TRACE(damaged);
        TempDir dir;
        auto file = dir.path / "settings.json";
        WriteRaw(file, damaged);
        // Must exist before the store, which reads the file and logs in its constructor.
        LogCapture capture;
        SettingsStore s(file);
        EXPECT_EQ(capture.Lines(), 1);
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_TRUE(std::filesystem::exists(dir.path / "settings.json.damaged"));  // kept aside, not lost
        EXPECT_TRUE(s.Flush());
        SettingsStore again(file);
        EXPECT_EQ(capture.Lines(), 1);  // the rewrite is valid JSON
    }
}

TEST(AtomicWrite, ACrashBeforeTheRenameLeavesThePreviousFileReadable) {
    TempDir dir;
    auto file = dir.path / "settings.json";
    {
        SettingsStore s(file);
        s.SetString("k", "old");
        ASSERT_TRUE(s.Flush());
    }
    for (auto fault :
         {io::WriteFault::BeforeWrite, io::WriteFault::AfterTempWritten, io::WriteFault::BeforeRename}) {
        LogCapture capture;
        // Each round opens a new store that loads "old" again, since the flush of the round before
        // never replaced the file.
        SettingsStore s(file);
        s.SetString("k", "new");
        io::SetWriteFaultForTesting(fault);
        EXPECT_FALSE(s.Flush());  // reported, not hidden
        // The fault is a global switch and would also stop later writes, so it is cleared right
        // after the flush.
        io::SetWriteFaultForTesting(io::WriteFault::None);
        // The unsaved value stays marked, so a later Flush can still write it.
        EXPECT_TRUE(s.dirty());
        SettingsStore reread(file);
        EXPECT_EQ(reread.GetString("k"), "old");
    }
    SettingsStore s(file);
    s.SetString("k", "new");
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(SettingsStore(file).GetString("k"), "new");
}

TEST(AtomicWrite, UnwritableFolderIsReportedAndOldFileKept) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    TempDir dir;
    auto file = dir.path / "f.txt";
    ASSERT_TRUE(io::WriteFileAtomic(file, "old"));
    // Without the write right no file can be created or renamed in the folder, though the existing
    // one can still be read.
    std::filesystem::permissions(dir.path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogCapture capture;
    std::string error;
    EXPECT_FALSE(io::WriteFileAtomic(file, "new", &error));
    EXPECT_FALSE(error.empty());
    // Restored before the end of the test so that the temporary folder can be cleared away.
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(io::ReadFile(file).value_or(""), "old");
}
