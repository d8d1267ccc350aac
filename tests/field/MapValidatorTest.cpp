/*
 * Runs the level checker over deliberately broken content and compares what it reports. The first
 * two tests lay out an asset folder in a temporary directory and call ValidateLevels, which
 * returns the problem count and prints a line per problem and, at the end, a summary. The third
 * hands map text straight to a MapValidator and reads its problem list instead. Expected texts
 * mostly hold just the start of a message, so wording after that part may change freely. The brick
 * tables come from the shipped assets, so an edit there can move these results too.
 */
#include "tests/support/TestWorld.h"

#include "field/MapValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests copy from this folder or read it in place; what they write goes to temporary folders.
const fs::path kShippedAssets = PLINKORA_SOURCE_ASSETS;

// A small asset folder: the shipped brick tables, a one-level table, then the case's own files
// on top (tests/field/broken/<name>/Table/...).
void BuildCase(const fs::path& root, const std::string& name) {
    // Makes Table on the way to Table/Output. The copies below need both, since copy_file does not
    // create parent folders.
    fs::create_directories(root / "Table" / "Output");
    for (const char* table : {"brick.json", "brickShape.json", "brickHpPosi.json"}) {
        // Without options copy_file throws when the target exists, so a root can be filled only
        // once.
        fs::copy_file(kShippedAssets / "Table" / table, root / "Table" / table);
    }
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // case's files are laid over it. A case that needs more rows brings its own level.json, as
    // no_map must to have a row [1].
    std::ofstream(root / "Table" / "level.json") << "[{\"lv\":1,\"hard\":0}]\n";
    // Has to come last: the case's files replace the defaults, for example a brickShape.json with
    // one outline taken out. Without overwrite_existing the copy would throw on the first such
    // file.
    fs::copy(testing_support::TestSourceDir() / "field" / "broken" / name, root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The listed problems are the complete result: one more or one fewer fails the case.
struct BrokenCase {
    // Names the folder under tests/field/broken and labels the case in failure output.
    const char* name;
    // Each expected problem is the start of exactly one output line: file, field, message.
    std::vector<std::string> problems;
};

}  // namespace

TEST(ContentLevelsValidate, BrokenMapsNameFileAndField) {
    // In the case outside, a brick two cells wide at column 10 covers 10 and 10 + 2 - 1 = 11, one
    // past the last column. The case missing_outline expects two problems from one gap: the table
    // lacks the outline, and the map has a brick that needs it.
    const BrokenCase cases[] = {
        {"bad_json", {"Table/Output/level_0001.json: (json): parse error"}},
        {"outside",
         {"Table/Output/level_0001.json: br[0].w: the 2x2 brick at column 10 reaches column 11, outside the "
          "map's 0..10"}},
        {"event_on_triangle",
         {"Table/Output/level_0001.json: br[0].e: event bomb (0) on a 1x1 triangle (1) brick; events belong "
          "on "
          "one-cell square bricks"}},
        {"gate_without_exit",
         {"Table/Output/level_0001.json: bu[0].buff: GATE_02_ENTER has no GATE_02_EXIT in the map"}},
        {"missing_outline",
         {"Table/brickShape.json: type: no outline for diamond (3) rotation 2",
          "Table/Output/level_0001.json: br[0].r: no outline for diamond (3) rotation 2 in "
          "Table/brickShape.json"}},
        {"shared_cell", {"Table/Output/level_0001.json: bu[0]: cell (4, 6) already holds br[0]"}},
        {"missing_key", {"Table/Output/level_0001.json: br[0].hp: missing"}},
        {"lock_without_key",
         {"Table/Output/level_0001.json: br[2].e: locked brick with no key brick at or above its row"}},
        {"walled_in", {"Table/Output/level_0001.json: br[3]: walled in by unbreakable bricks"}},
        {"wrong_level", {"Table/Output/level_0001.json: l: 2, but the file is the map of level 1"}},
        {"no_map", {"Table/level.json: [1].lv: level 2 has no map Table/Output/level_0002.json"}},
        {"orphan", {"Table/Output/level_0002.json: (file): no row of Table/level.json names this level"}},
    };
    for (const BrokenCase& c : cases) {
        // A new folder for each case, since a file left by one, such as an extra map, would turn
        // up as a problem in the next.
        testing_support::TempDir dir;
        BuildCase(dir.path, c.name);
        std::ostringstream out;
        // With these options a short level table is no problem: no case lists one for the row
        // count, though the default table has a single row.
        const int problems = ValidateLevels(dir.path, out, MapValidatorOptions{0});
        // Set after the run so that it can carry the whole output along with the case name.
        SCOPED_TRACE(std::string(c.name) + ":\n" + out.str());

        EXPECT_EQ(problems, static_cast<int>(c.problems.size()));
        std::vector<std::string> lines = Lines(out.str());
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // printed.
        ASSERT_FALSE(lines.empty());
        const std::string summary = lines.back();
        lines.pop_back();
        EXPECT_EQ(lines.size(), c.problems.size());
        for (const std::string& expected : c.problems) {
            // Counts all matches instead of stopping at the first, so a problem printed twice
            // fails. With the equal line count above, this also leaves no room for an unexpected
            // line, as long as no expected text is the start of another.
            int matches = 0;
            for (const std::string& line : lines) {
                // Searching backwards from position 0 can only match at the start of the line;
                // find would also accept the text further along.
                matches += line.rfind(expected, 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(matches, 1) << "expected a line starting with: " << expected;
        }
        EXPECT_EQ(summary.rfind("levels validate: ", 0), 0u);
        // Leaves the word open at its end, so that "1 problem" and "2 problems" both match.
        EXPECT_NE(summary.find(std::to_string(problems) + " problem"), std::string::npos);
    }
}

TEST(ContentLevelsValidate, MissingFolderAndShortTableAreProblems) {
    testing_support::TempDir dir;
    std::ostringstream out;
    // Nothing there: each table that should exist is one problem, and the level table's count.
    EXPECT_EQ(ValidateLevels(dir.path / "nowhere", out), 4) << out.str();
    // Searched in the whole output, because the order of the four problems is not part of the
    // test.
    EXPECT_NE(out.str().find("Table/level.json: (file): missing or unreadable"), std::string::npos);

    BuildCase(dir.path, "wrong_level");
    std::ostringstream shortTable;
    MapValidatorOptions options;
    options.expectedLevelCount = 3;
    // One row against three expected levels is the first problem, and the map that calls itself
    // level 2 is the second.
    EXPECT_EQ(ValidateLevels(dir.path, shortTable, options), 2) << shortTable.str();
    EXPECT_NE(shortTable.str().find("Table/level.json: (rows): 1 rows; the game has 3 levels"),
              std::string::npos);
}

TEST(ContentLevelsValidate, RulesOfTheFieldOnOneMap) {
    // In-memory maps against the shipped brick tables, one broken rule each.
    struct Case {
        // Parsed as it stands, so a case may also be something that is no map object, like
        // [1,2,3].
        const char* map;
        const char* problem;  // field and message; empty when the map is fine
    };
    // The second case sits on the limits and must pass: column 8 of 9, row 14 of 15, colour 8,
    // rotation 3. Of the two huge numbers, 1e400 is past the largest double (about 1.8e308) and
    // fails in the parser, while 1e19 parses and is refused at its field. The last two pairs
    // differ chiefly in the start row of the unbreakable brick, 12 or 11 against 6, which decides
    // whether it blocks its column.
    const Case cases[] = {
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":5}],"bu":[]})",
         ""},
        {R"({"l":7,"h":15,"w":9,"br":[{"x":8,"y":14,"hp":3,"w":1,"h":1,"t":2,"c":8,"r":3,"e":-1}],"bu":[]})",
         ""},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":0,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[0].y: a brick on row 0 at the start"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":6,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br: no brick to destroy"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":2,"h":1,"t":0,"c":0,"r":0,"e":8}],"bu":[]})",
         "br[0].e: event fix (8) on a 2x1 square (0) brick"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":2,"t":4,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[0].h: circle (4) brick of 1x2; only square and bomb bricks cover several cells"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":4,"c":0,"r":1,"e":-1}],"bu":[]})",
         "br[0].r: rotation 1 on circle (4), which does not turn"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":0,"c":9,"r":0,"e":-1}],"bu":[]})",
         "br[0].c: 9 is not a colour 0..8"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":9,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[0].t: 9 is not a brick shape 0..8"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[{"x":1,"y":15,"buff":0}]})",
         "bu[0].y: row 15 is outside the map's 0..14"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1,"rot":1}],"bu":[]})",
         "br[0].rot: unknown key"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":"3","w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[0].hp: \"3\" is not a whole number"},
        {R"({"l":7,"h":15,"w":1,"br":[],"bu":[]})", "w: 1 columns; maps have 2 to 64"},
        {R"([1,2,3])", "(json): not a JSON object"},
        // A number no double holds is a JSON error like any other, not an abort.
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":1e400,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         "(json): number overflow"},
        {R"({"l":7,"h":15,"w":11,"br":[{"x":4,"y":5,"hp":1e19,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[0].hp: 1e+19 is not a whole number"},
        // An unbreakable brick that ends up in the top row holds its column out of the field.
        {R"({"l":7,"h":20,"w":11,"br":[{"x":4,"y":12,"hp":1,"w":1,"h":1,"t":6,"c":0,"r":0,"e":-1},{"x":4,"y":16,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         "br[1].y: unbreakable br[0] stops at the top row"},
        // A brick in the same column above a low unbreakable one sinks onto it and stays reachable.
        {R"({"l":7,"h":20,"w":11,"br":[{"x":4,"y":6,"hp":1,"w":1,"h":1,"t":6,"c":0,"r":0,"e":-1},{"x":4,"y":16,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[]})",
         ""},
        // An arrow stays when hit: above an unbreakable brick just under the top row it comes to
        // rest in the top row and holds the column; above a low one it only fills a cell.
        {R"({"l":7,"h":20,"w":11,"br":[{"x":4,"y":11,"hp":1,"w":1,"h":1,"t":6,"c":0,"r":0,"e":-1},{"x":5,"y":16,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[{"x":4,"y":15,"buff":20}]})",
         "bu[0].y: comes to rest on unbreakable br[0]"},
        {R"({"l":7,"h":20,"w":11,"br":[{"x":4,"y":6,"hp":1,"w":1,"h":1,"t":6,"c":0,"r":0,"e":-1},{"x":5,"y":16,"hp":3,"w":1,"h":1,"t":0,"c":0,"r":0,"e":-1}],"bu":[{"x":4,"y":15,"buff":20}]})",
         ""},
    };
    for (const Case& c : cases) {
        // A new validator for each case, so that problems of one map cannot be counted for the
        // next.
        MapValidator validator(kShippedAssets);
        validator.CheckBrickTables();
        // A problem in the shipped tables would sit in the same list and be taken for the map's,
        // so the test ends before blaming a case.
        ASSERT_TRUE(validator.Problems().empty());
        // Each map object above says "l":7, so the expected level 7 adds no problem of its own.
        validator.CheckMapText("m.json", 7, c.map);
        std::string lines;
        for (const MapProblem& p : validator.Problems()) {
            lines += p.ToString() + "\n";
        }
        SCOPED_TRACE(std::string(c.map) + "\n" + lines);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(validator.Problems().empty());
            continue;
        }
        // One broken rule must not set off follow-up messages: the map with one column has no
        // bricks either, yet only its width is reported. The assertion also guards the access to
        // element 0.
        ASSERT_EQ(validator.Problems().size(), 1u);
        EXPECT_EQ(validator.Problems()[0].ToString().rfind(std::string("m.json: ") + c.problem, 0), 0u);
    }
}
