#include "art/ArtPaths.h"
#include "tests/support/TestWorld.h"
#include "tools/artgen/art/Art.h"
#include "tools/artgen/art/Palette.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "tables/Table.h"
#include "ui/SpriteManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tags nest and close, attributes are quoted, the root is <svg>. Empty when well formed.
std::string XmlProblem(const std::string& text) {
    std::vector<std::string> open;
    std::size_t i = 0;
    bool sawRoot = false;
    while ((i = text.find('<', i)) != std::string::npos) {
        const std::size_t end = text.find('>', i);
        if (end == std::string::npos) {
            return "unclosed tag";
        }
        std::string tag = text.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty()) {
            return "empty tag";
        }
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1)) {
                return "mismatched </" + tag.substr(1) + ">";
            }
            open.pop_back();
            continue;
        }
        const bool selfClosing = tag.back() == '/';
        if (selfClosing) {
            tag.pop_back();
        }
        const std::size_t space = tag.find(' ');
        const std::string name = tag.substr(0, space);
        if (!sawRoot && name != "svg") {
            return "root is <" + name + ">";
        }
        if (sawRoot && open.empty()) {
            return "content after the root";
        }
        sawRoot = true;
        // Every attribute is name="value".
        std::size_t quotes = 0;
        for (char c : tag) {
            quotes += c == '"';
        }
        const std::size_t equals = static_cast<std::size_t>(std::count(tag.begin(), tag.end(), '='));
        if (quotes % 2 != 0 || quotes != equals * 2) {
            return "bad attributes in <" + name + ">";
        }
        if (!selfClosing) {
            open.push_back(name);
        }
    }
    if (!sawRoot) {
        return "no root";
    }
    return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

// Every picture path SpriteManager gives for the values the game uses and the rows of the shipped
// tables (or, where a table is not there, the ranges the art is drawn for).
std::set<std::string> GamePaths() {
    std::set<std::string> paths;
    auto add = [&](const std::string& p) {
        if (!p.empty()) {
            paths.insert(p);
        }
    };
    for (int set = 1; set <= 3; ++set) {
        for (int shape = 0; shape <= 8; ++shape) {
            for (int color = 0; color < 9; ++color) {
                add(SpriteManager::GetBrickPath(set, static_cast<BRICK_SHAPE>(shape),
                                                static_cast<BRICK_COLOR_TYPE>(color)));
            }
        }
    }
    for (int shape = 0; shape <= 8; ++shape) {
        add(SpriteManager::GetSplashPath(static_cast<BRICK_SHAPE>(shape)));
    }
    for (int type = -1; type <= 24; ++type) {
        add(SpriteManager::GetBuffPath(static_cast<BUFF_TYPE>(type)));
        add(SpriteManager::GetReadyBuffPath(static_cast<BUFF_TYPE>(type)));
    }
    for (int type = -1; type <= 16; ++type) {
        add(SpriteManager::GetBrickEventPath(static_cast<BRICK_EVENT_TYPE>(type)));
        add(SpriteManager::GetReadyEventBrickPath(static_cast<BRICK_EVENT_TYPE>(type)));
    }
    add(SpriteManager::GetItemPath(ITEM_TYPE::ADD_BALL));
    add(SpriteManager::GetItemPath(ITEM_TYPE::REMOVE_LASTLINE));
    for (int i = 0; i <= 2; ++i) {
        add(SpriteManager::GetStartItemPath(static_cast<START_ITEM_TYPE>(i)));
        add(SpriteManager::GetInhouseIconPath(static_cast<INHOUSE_TYPE>(i)));
    }
    for (int i = 0; i <= 3; ++i) {
        add(SpriteManager::GetCoinIconPath(i));
    }
    for (int i = 0; i < 24; ++i) {
        add(SpriteManager::GetBallIconPath(i));
    }
    for (int i = 0; i < 10; ++i) {
        add(SpriteManager::GetBGPath(i));
        add(SpriteManager::GetBGIconPath(i));
    }
    for (int i = 0; i < 8; ++i) {
        add(SpriteManager::GetHelpIconPath(i));
    }
    for (const char* code : ArtPaths::kFlagCodes) {
        add(SpriteManager::GetFlagPath(code));
    }
    add(SpriteManager::GetFlagPath("KR"));  // the player's own row of the placeholder rank

    // The shipped tables, when they are there.
    {
        engine::LogCapture quiet;
        engine::Resources::SetRoots({PLINKORA_SOURCE_ASSETS});
        Table::LoadAll();
        engine::Resources::UseDefaultRoots();
    }
    for (const auto& row : Table::Ball::tableBalls) {
        add(SpriteManager::GetBallIconPath(row.index));
    }
    for (const auto& row : Table::Background::tableBackgrounds) {
        add(SpriteManager::GetBGPath(row.index));
        add(SpriteManager::GetBGIconPath(row.index));
    }
    for (const auto& row : Table::Help::tableHelps) {
        add(SpriteManager::GetHelpIconPath(row.index));
    }
    for (const auto& row : Table::Inhouse::tableInhouses) {
        add(SpriteManager::GetInhouseIconPath(static_cast<INHOUSE_TYPE>(row.index)));
    }
    Table::Clear();
    return paths;
}

// Generated once for the whole program: writing ~400 pictures is the slow part.
class SpritesArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new testing_support::TempDir();
        s_failed = art::WriteAll(s_dir->path);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static const fs::path& Dir() { return s_dir->path; }

    static inline testing_support::TempDir* s_dir = nullptr;
    static inline int s_failed = 0;
};

TEST_F(SpritesArt, EveryGamePathHasAPicture) {
    ASSERT_EQ(s_failed, 0);
    for (const std::string& path : GamePaths()) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / (path + ".svg"))) << path;
    }
    std::vector<std::string> own;
    for (const char* p : ArtPaths::Field::kAll) {
        own.push_back(p);
    }
    for (const char* p : ArtPaths::UI::kAll) {
        own.push_back(p);
    }
    for (const char* p : ArtPaths::Popup::kAll) {
        own.push_back(p);
    }
    for (const char* p : ArtPaths::UI::kExclamation) {
        own.push_back(p);
    }
    for (int set = 0; set <= 3; ++set) {
        for (int shape = 1; shape <= (set == 0 ? 1 : 5); ++shape) {
            own.push_back(ArtPaths::Field::BrickFlash(set, shape));
        }
    }
    for (const std::string& path : own) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / (path + ".svg"))) << path;
    }
}

TEST_F(SpritesArt, EveryPictureIsWellFormedAndDrawsSomething) {
    const std::vector<std::string> paths = art::ListPaths();
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size()) << "a path drawn twice";

    auto device = engine::CreateOffscreenRenderDevice(32, 32);
    engine::TextureCache& cache = engine::TextureCache::Instance();
    engine::Resources::SetRoots({Dir()});
    cache.SetDevice(device.get());
    cache.SetRasterScale(0.5f);
    const engine::Color clear{1, 0, 1, 1};
    for (const std::string& path : paths) {
        const std::string text = ReadAll(Dir() / (path + ".svg"));
        ASSERT_FALSE(text.empty()) << path;
        EXPECT_EQ(XmlProblem(text), "") << path;
        // Gradients in bounding-box units render flat here.
        std::size_t at = 0;
        while ((at = text.find("Gradient id=", at)) != std::string::npos) {
            EXPECT_EQ(text.compare(text.find('"', at + 13) + 2, 30, "gradientUnits=\"userSpaceOnUse\""), 0)
                << path;
            ++at;
        }
        const engine::Texture* texture = cache.Get(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_GT(texture->sourceSize().x, 0.0f) << path;
        device->BeginFrame(clear);
        device->DrawTexture(texture, {0, 0, 32, 32});
        device->EndFrame();
        const engine::Bitmap pixels = device->ReadPixels();
        bool drawn = false;
        for (int y = 0; y < pixels.height && !drawn; ++y) {
            for (int x = 0; x < pixels.width && !drawn; ++x) {
                drawn = !(pixels.At(x, y) == clear);
            }
        }
        EXPECT_TRUE(drawn) << path << " draws nothing";
        cache.Clear();
    }
    EXPECT_NE(SpriteManager::GetBrick(2, BRICK_SHAPE::diamond, BRICK_COLOR_TYPE::orange), nullptr);
    EXPECT_EQ(SpriteManager::GetSplash(BRICK_SHAPE::unbreakable), nullptr);
    cache.SetDevice(nullptr);
    cache.SetRasterScale(1.0f);
    engine::Resources::UseDefaultRoots();
}

TEST_F(SpritesArt, RewritingLeavesUnchangedFilesAlone) {
    const fs::path file = Dir() / "Bricks/Bricks1/brick_1_1.svg";
    const auto before = fs::last_write_time(file);
    std::ofstream(Dir() / "bg/bg03.svg", std::ios::trunc) << "<svg/>";
    EXPECT_EQ(art::WriteAll(Dir()), 0);
    EXPECT_EQ(fs::last_write_time(file), before);
    EXPECT_EQ(ReadAll(Dir() / "bg/bg03.svg"), art::Draw("bg/bg03").value_or(""));
}

// Bricks step through the colours as they lose hit points: each colour must stand apart from the
// next one, also on a greyscale screen.
TEST(SpritesPalette, NeighbouringBrickColoursDifferInBrightness) {
    const auto& bricks = art::palette::kBricks;
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const art::Rgb a = bricks[i].mid();
        const art::Rgb b = bricks[(i + 1) % bricks.size()].mid();
        EXPECT_GE(std::abs(a.Luma() - b.Luma()), 25.0)
            << "colours " << i << " and " << (i + 1) % bricks.size();
    }
}

}  // namespace
