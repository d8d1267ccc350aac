/*
 * Runs the built game as a child process and checks its exit code, its stderr and what it leaves
 * on disk. A shell command points the child's temporary folder at one the test owns, so leftovers
 * can be counted there. The first test goes through a table of rejected command lines. The second
 * compares scenario runs with and without a data folder of their own, starting from a planted
 * leftover folder.
 */
#include "tests/support/TestWorld.h"

#include "engine/io/FolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The code stays -1 when the child did not exit by itself, for instance when a signal ended it, so
// it cannot be mistaken for a real exit code.
struct Outcome {
    int code = -1;
    std::string err;
};

// The game's executable with these arguments, headless, with its temporary folder at `tmp`.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& tmp) {
    // Paths and arguments go in single quotes so that the shell passes spaces and empty strings
    // through; an empty --data-dir value reaches the game as ''. An argument holding a single
    // quote would end the quoting early.
    std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TMPDIR='" + tmp.string() + "' '" +
                          std::string(PLINKORA_GAME_BINARY) + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    const fs::path errFile = tmp / "stderr.txt";
    command += " >/dev/null 2>'" + errFile.string() + "'";
    Outcome run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    // The capture file lies in the same temporary folder whose entries the callers count, so it
    // has to be gone before returning.
    fs::remove(errFile);
    return run;
}

// Counts newline characters, so a message without a final newline gives 0 and fails a check for
// one line.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every bad command line or unusable folder gets one line on stderr and exit code 2, before
// anything of the player's is touched.
TEST(CommandLine, EachBadCaseIsOneLineAndExitTwo) {
    TempDir dir;
    const fs::path tmp = dir.path / "tmp";
    fs::create_directories(tmp);
    const fs::path fileData = dir.path / "fileData";
    fs::create_directories(fileData);
    // A plain file takes the name "data", so the player folder holds a file where the game wants a
    // folder.
    std::ofstream(fileData / "data") << "not a folder";
    const fs::path held = dir.path / "held";
    fs::create_directories(held);
    engine::FolderLock lock;
    // This process keeps the lock for the whole test, which is why the last case expects the
    // test's own process id in the message.
    ASSERT_TRUE(lock.Acquire(held));
    const std::string file = (dir.path / "a.txt").string();
    std::ofstream(file) << "x";
    const std::string script = (dir.path / "s.json").string();
    std::ofstream(script) << R"({"level": 1, "seed": 7, "maxTurns": 1})";

    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "-1"}, "whole number"},
        {{"--headless", "--frames", "abc"}, "whole number"},
        {{"--headless", "--data-dir", ""}, "--data-dir"},
        {{"sim", "--script", script, "--data-dir", ""}, "--data-dir"},
        {{"levels", "validate", (dir.path / "nowhere").string()}, "not a folder"},
        {{"levels", "validate", file}, "not a folder"},
        {{"--headless", "--frames", "2", "--data-dir", fileData.string()}, "should be a folder"},
        {{"--headless", "--frames", "2", "--data-dir", held.string()}, std::to_string(::getpid())},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) {
            shown += "'" + a + "' ";
        }
        // Adds the quoted arguments to a failure message, since the checks below are the same for
        // each case.
        SCOPED_TRACE(shown);
        const Outcome run = RunGame(c.args, tmp);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // One entry is the planted "data" file itself; a second would mean the refused run had created
    // something.
    EXPECT_EQ(std::distance(fs::directory_iterator(fileData), fs::directory_iterator()), 1) << "nothing made";
}

// The scenario runner makes a temporary folder only when it has no --data-dir, and removes those
// that killed runs left behind.
TEST(CommandLine, SimMakesNoFolderItDoesNotUse) {
    TempDir dir;
    const fs::path tmp = dir.path / "tmp";
    fs::create_directories(tmp);
    const fs::path script = dir.path / "s.json";
    std::ofstream(script) << R"({"level": 1, "seed": 7, "maxTurns": 1})";
    // The child exits at once and is reaped below, which yields a process id that belonged to a
    // real process and is now dead. The folder name built from it looks like the remains of a
    // killed run.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const fs::path orphan = tmp / ("plinkora-sim-" + std::to_string(gone) + "-1");
    fs::create_directories(orphan / "data");

    // This run comes first because the next one is expected to remove the planted folder.
    const Outcome withFolder =
        RunGame({"sim", "--script", script.string(), "--data-dir", (dir.path / "p").string()}, tmp);
    EXPECT_EQ(withFolder.code, 0) << withFolder.err;
    EXPECT_TRUE(fs::exists(orphan))
        << "a run with --data-dir makes and sweeps nothing in the temporary folder";
    // The one entry is the planted folder, so this run added nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 1);

    const Outcome scratch = RunGame({"sim", "--script", script.string()}, tmp);
    EXPECT_EQ(scratch.code, 0) << scratch.err;
    // Zero covers both halves: the planted folder was swept, and the run removed the folder it
    // made for itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 0) << "left behind";
}

}  // namespace
