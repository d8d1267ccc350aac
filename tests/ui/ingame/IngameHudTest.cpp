/*
 * Checks the display rules of the in-game HUD with tables of inputs and expected results: gauge
 * width, item badges, frame-rate colour, digit grouping and the texts behind the HUD's keys. The
 * rules are called directly, without building a scene. The gauge reads its star thresholds from
 * the static Data::Ingame, so that test sets them first and clears them when done. The text check
 * parses the shipped table itself rather than going through the translation manager.
 */
#include "data/DataRecords.h"
#include "ingame/IngameData.h"

#include "save/SaveRecords.h"
#include "ui/ingame/FPSDisplay.h"
#include "ui/ingame/IngameKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/UIIngameItem.h"
#include "ui/ingame/UIIngameTop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace {

TEST(UIIngameTop, GaugeFollowsTheStarScores) {
    Data::Ingame::secondStarScore = 1000;
    Data::Ingame::maxStarScore = 2000;
    UIIngameTop top;
    // Two straight pieces joined at the second star: 0 to 220 wide up to 1000, then 126 more up to
    // 2000. So 1500 gives 220 + 126 * 0.5 = 283, and scores past the maximum stay at 346.
    struct Case {
        int score;
        float width;
    } cases[] = {{0, 0.0f},        {500, 110.0f},  {1000, 220.0f}, {1500, 283.0f},
                 {1999, 345.874f}, {2000, 346.0f}, {99999, 346.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(top.GaugeWidth(c.score), c.width, 0.01f) << c.score;
    }
    Data::Ingame::Clear();
}

TEST(UIIngameItem, BadgesFollowLockCountFreeAndBombLevels) {
    auto item = std::make_shared<ItemData>();
    item->type = ITEM_TYPE::ADD_BALL;
    item->saveData = std::make_shared<SaveItem>();
    using Look = UIIngameItem::Look;
    struct Case {
        const char* what;
        LOCK_STATE state;
        int count;
        bool bomb;
        std::optional<FreeItemInfo> free;
        Look look;
    };
    const FreeItemInfo enable{ITEM_TYPE::ADD_BALL, FREE_ITEM_STATE::ENABLE_FREE, 1};
    const FreeItemInfo infinite{ITEM_TYPE::ADD_BALL, FREE_ITEM_STATE::INFINITE_FREE, 1};
    const FreeItemInfo other{ITEM_TYPE::REMOVE_LASTLINE, FREE_ITEM_STATE::INFINITE_FREE, 1};
    // The rows also fix precedence. Owning none looks the same as a free use, a free offer for
    // another item type changes nothing, and a bomb level overrides an offer that would otherwise
    // apply.
    const Case cases[] = {
        {"owned", LOCK_STATE::OPEN, 3, false, std::nullopt, {true, true, false, false, false, false, false}},
        {"none owned",
         LOCK_STATE::OPEN,
         0,
         false,
         std::nullopt,
         {true, false, true, false, false, false, false}},
        {"free here", LOCK_STATE::OPEN, 3, false, enable, {true, false, true, false, false, false, false}},
        {"infinite", LOCK_STATE::OPEN, 3, false, infinite, {true, false, false, true, false, false, false}},
        {"other item free",
         LOCK_STATE::OPEN,
         3,
         false,
         other,
         {true, true, false, false, false, false, false}},
        {"locked", LOCK_STATE::CLOSE, 3, false, std::nullopt, {false, false, false, false, true, true, true}},
        {"bomb level", LOCK_STATE::OPEN, 3, true, enable, {false, false, false, false, true, false, false}},
    };
    // All rows share one item, so state and count are both rewritten before each look is taken.
    for (const Case& c : cases) {
        item->saveData->state = c.state;
        item->saveData->count = c.count;
        const Look l = UIIngameItem::LookFor(*item, c.bomb, c.free);
        EXPECT_EQ(l.icon, c.look.icon) << c.what;
        EXPECT_EQ(l.count, c.look.count) << c.what;
        EXPECT_EQ(l.free, c.look.free) << c.what;
        EXPECT_EQ(l.infinite, c.look.infinite) << c.what;
        EXPECT_EQ(l.lock, c.look.lock) << c.what;
        EXPECT_EQ(l.lockPad, c.look.lockPad) << c.what;
        EXPECT_EQ(l.openLevel, c.look.openLevel) << c.what;
    }
}

// The limits belong to the lower band: exactly 40 is already yellow and exactly 20 already red,
// while 40.5 and 20.5 keep the better colour.
TEST(FPSDisplay, ColourByFrameRate) {
    struct Case {
        float fps;
        float r, g;
    } cases[] = {{60.0f, 0, 1},           {40.5f, 0, 1}, {40.0f, 1, 0.92156863f},
                 {20.5f, 1, 0.92156863f}, {20.0f, 1, 0}, {5, 1, 0}};
    for (const Case& c : cases) {
        const engine::Color colour = FPSDisplay::ColorFor(c.fps);
        EXPECT_FLOAT_EQ(colour.r, c.r) << c.fps;
        EXPECT_FLOAT_EQ(colour.g, c.g) << c.fps;
    }
}

TEST(IngameLayout, ThousandsSeparators) {
    // One string serves all values, so FormatThousands has to replace its contents; appending
    // would fail from the second value on.
    std::string out;
    for (auto [value, text] :
         {std::pair{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4200, "-4,200"}}) {
        IngameLayout::FormatThousands(value, out);
        EXPECT_EQ(out, text);
    }
}

TEST(IngameKeys, EveryHudKeyHasATextInEveryLanguage) {
    std::ifstream in(std::string(PLINKORA_SOURCE_ASSETS) + "/Table/translate.json");
    const auto rows = nlohmann::json::parse(in);
    const char* languages[] = {"KO", "EN", "TC", "SC", "JA", "DE", "ES", "FR",
                               "RU", "ID", "AR", "MS", "TH", "PT", "TR", "IT"};
    std::set<std::string_view> found;
    for (const auto& row : rows) {
        const std::string key = row.value("Item", "");
        for (std::string_view k : IngameKeys::kAll) {
            if (k == key) {
                // Stores the view from kAll, not one of `key`, which dies with each row. The set
                // also counts a key once if several rows carry it.
                found.insert(k);
                for (const char* language : languages) {
                    // A missing column reads as an empty string, so it fails just like a blank
                    // translation.
                    EXPECT_FALSE(row.value(language, "").empty()) << key << " " << language;
                }
            }
        }
    }
    // Catches keys with no row at all, which the loop above would pass over silently.
    EXPECT_EQ(found.size(), IngameKeys::kAll.size());
}

}  // namespace
