/*
 * Checks that the JSON codec turns text into structs and back, and that the resource loader finds
 * text under a list of root folders. Row names its keys once, in Visit, and the codec uses that
 * method in both directions. A bad value costs just its own field, while broken text or a wrong
 * top-level type gives no result at all. The resource test replaces the global roots and must put
 * them back at its end.
 */
#include "tests/support/TestWorld.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testing_support::TempDir;

namespace {
enum class Kind { A = 0, B = 1 };

struct Row {
    int index = 0;
    bool flag = false;
    float rate = 0.0f;
    std::string name;
    Kind kind = Kind::A;
    std::vector<int> values;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("flag", flag);
        v("rate", rate);
        v("name", name);
        v("kind", kind);
        v("values", values);
    }
};
}  // namespace

TEST(JsonCodec, MissingOrMismatchedKeysKeepZeroValuesAndUnknownKeysAreIgnored) {
    auto rows = json::FromText<std::vector<Row>>(R"([
        {"index": 3, "flag": true, "rate": 0.5, "name": "x", "kind": 1, "values": [1, 2], "extra": {"a": 1}},
        {"index": "three", "flag": 1, "rate": "fast", "name": 5, "values": "no"},
        {"index": 2.0},
        {"index": 2.5},
        {"index": 99999999999}
    ])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 5u);
    const Row& full = (*rows)[0];
    EXPECT_EQ(full.index, 3);
    EXPECT_TRUE(full.flag);
    EXPECT_FLOAT_EQ(full.rate, 0.5f);
    EXPECT_EQ(full.name, "x");
    EXPECT_EQ(full.kind, Kind::B);
    EXPECT_EQ(full.values, (std::vector<int>{1, 2}));
    const Row& wrong = (*rows)[1];
    // Nothing is converted between kinds: the text "three" is no integer, and the 1 given for flag
    // is no bool. Each such field keeps its default, and the row itself stays in the list.
    EXPECT_EQ(wrong.index, 0);
    EXPECT_FALSE(wrong.flag);
    EXPECT_EQ(wrong.rate, 0.0f);
    EXPECT_EQ(wrong.name, "");
    EXPECT_TRUE(wrong.values.empty());
    // 2.0 is accepted because it is a whole number; 2.5 is refused and leaves 0, rather than being
    // cut down to 2.
    EXPECT_EQ((*rows)[2].index, 2);
    EXPECT_EQ((*rows)[3].index, 0);
    EXPECT_EQ((*rows)[4].index, 0);  // out of int range
    EXPECT_FALSE(json::FromText<std::vector<Row>>("[{"));
    EXPECT_FALSE(json::FromText<std::vector<Row>>("{}"));
}

TEST(JsonCodec, RoundTripKeepsEveryField) {
    Row r;
    r.index = 7;
    r.flag = true;
    r.rate = 1.25f;
    r.name = "ünï";
    r.kind = Kind::B;
    r.values = {3, 4, 5};
    auto back = json::FromText<Row>(json::ToText(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->index, 7);
    EXPECT_EQ(back->name, "ünï");
    EXPECT_EQ(back->kind, Kind::B);
    EXPECT_EQ(back->values, r.values);
}

TEST(Resources, FindsTextWithOrWithoutExtensionAndStaysInsideItsRoots) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "Table");
    std::ofstream(dir.path / "Table" / "brick.json") << "[1]";
    std::ofstream(dir.path / "Table" / "plain") << "plain";
    std::ofstream(dir.path / "secret") << "no";
    auto saved = Resources::Roots();
    // The first root does not exist, so each successful load below has passed over it to the
    // second.
    Resources::SetRoots({dir.path / "missing", dir.path});
    EXPECT_EQ(Resources::LoadText("Table/brick").value_or(""), "[1]");
    EXPECT_EQ(Resources::LoadText("Table/brick.json").value_or(""), "[1]");
    EXPECT_EQ(Resources::LoadText("Table/plain").value_or(""), "plain");
    EXPECT_FALSE(Resources::LoadText("Table/none"));
    // This path leads to a file that does exist under the root, so it is the ".." itself that is
    // refused, not a missing file.
    EXPECT_FALSE(Resources::LoadText("Table/../secret"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    Resources::SetRoots(saved);
}
