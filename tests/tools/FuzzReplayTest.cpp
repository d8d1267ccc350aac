// The fuzz targets' entry functions, built with this compiler so the regression corpus runs in
// every test run, clang or not.
#include "tests/fuzz/FuzzEntries.cpp"  // NOLINT(bugprone-suspicious-include)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(PLINKORA_SOURCE_ASSETS).parent_path() / "tests" / "fuzz" / "corpus";

// Every file kept under tests/fuzz/corpus/<target>/ (each a crash once found, or a seed) goes
// through its target's entry; a regression aborts the test program.
TEST(FuzzCorpus, EveryKeptInputRunsCleanly) {
    for (const fuzz::Target& target : fuzz::kTargets) {
        const fs::path folder = kCorpus / target.name;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }
}

}  // namespace
