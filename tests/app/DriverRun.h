#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What the real game printed when the UI driver played a list of steps headless.
struct DriverRun {
    int code = -1;
    std::string out;
    std::vector<std::string> lines;

    bool Has(const std::string& part) const { return out.find(part) != std::string::npos; }
    // Index of the first line holding `part` at or after `from`; -1 when none.
    int Find(const std::string& part, int from = 0) const;
    int Count(const std::string& part, int from = 0) const;
};

// Runs the game headless at 540x1170, seed 3, in a fresh data folder, playing `steps` (a JSON list)
// with the UI trace on; `extra` are further command-line arguments.
DriverRun RunDriver(const std::string& steps, const std::string& extra = "");
// The same in the player folder `data`, which is kept for a later run; the steps file goes beside it.
DriverRun RunDriverIn(const std::filesystem::path& data, const std::string& steps,
                      const std::string& extra = "");

}  // namespace testing_support
