/*
 * Starts the game with a list of UI steps and turns its printed trace into text and lines that
 * tests can search. The steps are written to a file beside the data folder, the game reads them,
 * and its stdout is collected until it closes. The exit code is taken after that, and the lines
 * are split last.
 */
#include "tests/app/DriverRun.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace testing_support {

// A negative start counts as 0, so the -1 of an earlier failed search can be passed on and
// searches from the top.
int DriverRun::Find(const std::string& part, int from) const {
    for (int k = std::max(from, 0); k < static_cast<int>(lines.size()); ++k) {
        if (lines[static_cast<std::size_t>(k)].find(part) != std::string::npos) {
            return k;
        }
    }
    return -1;
}

// Counts lines that hold the text, not occurrences: two hits on one line add 1, because the search
// resumes on the next line.
int DriverRun::Count(const std::string& part, int from) const {
    int n = 0;
    for (int k = Find(part, from); k >= 0; k = Find(part, k + 1)) {
        ++n;
    }
    return n;
}

DriverRun RunDriver(const std::string& steps, const std::string& extra) {
    TempDir dir;
    return RunDriverIn(dir.path / "data", steps, extra);
}

DriverRun RunDriverIn(const std::filesystem::path& data, const std::string& steps, const std::string& extra) {
    // Only the parent is created here, so on a first run the game finds no data folder and has to
    // make it.
    std::filesystem::create_directories(data.parent_path());
    const std::filesystem::path input = data.parent_path() / "steps.json";
    std::ofstream(input) << steps;
    const std::string command = std::string(PLINKORA_BINARY) +
                                " --headless --ui-trace --window 540x1170 --seed 3 --data-dir " +
                                data.string() + " --input " + input.string() + " " + extra + " 2>/dev/null";
    DriverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::array<char, 8192> buffer{};
    // A line longer than the buffer arrives in several pieces; appending them to one string joins
    // it again before the split into lines.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        run.lines.push_back(line);
    }
    return run;
}

}  // namespace testing_support
