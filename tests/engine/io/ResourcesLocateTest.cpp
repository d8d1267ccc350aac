#include "tests/support/TestWorld.h"

#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Resources;
using testing_support::TempDir;

namespace {

// Puts back the roots a test found, defaults included, so later tests see the build tree's.
struct SavedRoots {
    std::vector<std::filesystem::path> roots = Resources::Roots();
    ~SavedRoots() { Resources::SetDefaultRoots(roots); }
};

}  // namespace

TEST(ResourcesLocate, TakesTheFirstCompleteLayoutAndKeepsOnlyItsExistingFolders) {
    SavedRoots saved;
    TempDir dir;
    std::filesystem::create_directories(dir.path / "empty");
    std::filesystem::create_directories(dir.path / "source" / "Table");
    std::filesystem::create_directories(dir.path / "generated");
    std::ofstream(dir.path / "source" / "Table" / "level.json") << "[]";

    // A folder that exists but lacks the probe does not count; a missing one is skipped.
    ASSERT_TRUE(Resources::Locate(
        {{dir.path / "empty"}, {dir.path / "generated", dir.path / "gone", dir.path / "source"}},
        "Table/level.json"));
    const std::vector<std::filesystem::path> found = {dir.path / "generated", dir.path / "source"};
    EXPECT_EQ(Resources::Roots(), found);
    Resources::SetRoots({dir.path / "empty"});
    Resources::UseDefaultRoots();
    EXPECT_EQ(Resources::Roots(), found);
    EXPECT_EQ(Resources::Tried().size(), 4u);

    // Relative folders are the executable's; nothing found leaves the roots alone and names all.
    EXPECT_FALSE(Resources::Locate({{"no-such-folder"}, {dir.path / "empty"}}, "Table/level.json"));
    EXPECT_EQ(Resources::Roots(), found);
    ASSERT_EQ(Resources::Tried().size(), 2u);
    EXPECT_EQ(Resources::Tried()[0], (Resources::ExecutableFolder() / "no-such-folder").lexically_normal());
    EXPECT_EQ(Resources::Tried()[1], dir.path / "empty");
}
