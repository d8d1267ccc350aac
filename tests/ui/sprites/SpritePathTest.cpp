/*
 * Checks the rules that turn game values into sprite paths, by comparing strings and loading no
 * picture. Tables of calls and expected paths go through one helper, first for good values, then
 * for values out of range. The short brick form also depends on the current brick set in the
 * shared in-game data, which its test changes and puts back.
 */
#include "ingame/IngameData.h"

#include "engine/core/Log.h"
#include "ui/SpriteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SM = SpriteManager;

// `got` is computed while the table is being built, so anything that watches the calls must be in
// place before the table.
struct Case {
    std::string got;
    std::string want;
};

// Checks go on after a mismatch, so one run shows every wrong path. The index is reported because
// an empty or shared path does not tell which call gave it.
void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    }
}

// In brick_8_5 the 8 stands for red and the 5 for circle, while the folder carries the brick set;
// unbreakable, transparent and bomb bricks ignore set and colour. The same value is numbered
// differently in the game and in the preview: SPLASH_BALL is buff_25 in one and buff_24 in the
// other, saw_left event_17 and event_16. Ball numbers are padded to two digits and grow beyond
// that, as in ball_05 and ball_123, but backgrounds and gems are not padded.
TEST(SpritesPaths, EveryRuleOfTheTable) {
    ExpectAll({
        // Bricks: colour number first, then the shape number; open/close uses the square.
        {SM::GetBrickPath(3, BRICK_SHAPE::open_and_close, BRICK_COLOR_TYPE::blue),
         "Bricks/Bricks3/brick_1_1"},
        {SM::GetBrickPath(3, BRICK_SHAPE::circle, BRICK_COLOR_TYPE::red), "Bricks/Bricks3/brick_8_5"},
        {SM::GetBrickPath(1, BRICK_SHAPE::square, BRICK_COLOR_TYPE::blue), "Bricks/Bricks1/brick_1_1"},
        {SM::GetBrickPath(2, BRICK_SHAPE::triangle, BRICK_COLOR_TYPE::yellow), "Bricks/Bricks2/brick_9_2"},
        {SM::GetBrickPath(2, BRICK_SHAPE::regular_triangle, BRICK_COLOR_TYPE::green),
         "Bricks/Bricks2/brick_2_3"},
        {SM::GetBrickPath(1, BRICK_SHAPE::diamond, BRICK_COLOR_TYPE::mint), "Bricks/Bricks1/brick_4_4"},
        {SM::GetBrickPath(2, BRICK_SHAPE::unbreakable, BRICK_COLOR_TYPE::red), "Bricks/Common/Unbreakable"},
        {SM::GetBrickPath(3, BRICK_SHAPE::transparency, BRICK_COLOR_TYPE::blue),
         "Bricks/Common/Transparancy"},
        {SM::GetBrickPath(1, BRICK_SHAPE::bomb, BRICK_COLOR_TYPE::pink), "Bricks/Common/dynamite"},
        // Splash looks: none for unbreakable bricks.
        {SM::GetSplashPath(BRICK_SHAPE::square), "Bricks/Common/SkillEffect01"},
        {SM::GetSplashPath(BRICK_SHAPE::triangle), "Bricks/Common/SkillEffect02"},
        {SM::GetSplashPath(BRICK_SHAPE::circle), "Bricks/Common/SkillEffect05"},
        {SM::GetSplashPath(BRICK_SHAPE::open_and_close), "Bricks/Common/SkillEffect01"},
        {SM::GetSplashPath(BRICK_SHAPE::transparency), "Bricks/Common/SkillEffect08"},
        {SM::GetSplashPath(BRICK_SHAPE::bomb), "Bricks/Common/SkillEffect09"},
        {SM::GetSplashPath(BRICK_SHAPE::unbreakable), ""},
        // Items: the value plus one.
        {SM::GetBuffPath(BUFF_TYPE::ADD_BALL_1), "Bricks/BuffBricks/buff_01"},
        {SM::GetBuffPath(BUFF_TYPE::GATE_01_ENTER), "Bricks/BuffBricks/buff_15"},
        {SM::GetBuffPath(BUFF_TYPE::SPLASH_BALL), "Bricks/BuffBricks/buff_25"},
        {SM::GetBuffPath(BUFF_TYPE::NONE), ""},
        // Event marks: every bomb kind (and NONE) shares picture 1.
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::bomb_up_down), "Bricks/EventBricks/event_01"},
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::bomb_x), "Bricks/EventBricks/event_01"},
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::NONE), "Bricks/EventBricks/event_01"},
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::missile), "Bricks/EventBricks/event_05"},
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::locks), "Bricks/EventBricks/event_12"},
        {SM::GetBrickEventPath(BRICK_EVENT_TYPE::saw_left), "Bricks/EventBricks/event_17"},
        // Ready previews use the value itself; every extra-ball kind shares 0.
        {SM::GetReadyBuffPath(BUFF_TYPE::ADD_BALL_2), "ready/buff_00"},
        {SM::GetReadyBuffPath(BUFF_TYPE::ADD_BALL_5), "ready/buff_00"},
        {SM::GetReadyBuffPath(BUFF_TYPE::LASER_UPDOWN), "ready/buff_02"},
        {SM::GetReadyBuffPath(BUFF_TYPE::SPLASH_BALL), "ready/buff_24"},
        {SM::GetReadyBuffPath(BUFF_TYPE::NONE), ""},
        {SM::GetReadyEventBrickPath(BRICK_EVENT_TYPE::NONE), ""},
        {SM::GetReadyEventBrickPath(BRICK_EVENT_TYPE::bomb), "ready/event_00"},
        {SM::GetReadyEventBrickPath(BRICK_EVENT_TYPE::saw_left), "ready/event_16"},
        // Interface pictures by index.
        {SM::GetItemPath(ITEM_TYPE::ADD_BALL), "item/item_icon_01"},
        {SM::GetItemPath(ITEM_TYPE::REMOVE_LASTLINE), "item/item_icon_02"},
        {SM::GetStartItemPath(START_ITEM_TYPE::LASER), "item/starItem_icon_01"},
        {SM::GetStartItemPath(START_ITEM_TYPE::SPLASH), "item/starItem_icon_03"},
        {SM::GetBallIconPath(5), "balls/ball_05"},
        {SM::GetBallIconPath(123), "balls/ball_123"},
        {SM::GetCoinIconPath(0), "gems/gem0"},
        {SM::GetBGIconPath(3), "icon_bg/icon_03"},
        {SM::GetBGPath(12), "bg/bg12"},
        {SM::GetHelpIconPath(7), "help/07"},
        {SM::GetInhouseIconPath(INHOUSE_TYPE::PROMO_GAME_A), "inhouse/inhouse_01"},
        {SM::GetFlagPath("KR"), "flag/KR"},
    });
    // Sizes step down by two from 28, and both 1 and 0 give the smallest, 24.
    EXPECT_EQ(SM::GetBallSize(3), 28);
    EXPECT_EQ(SM::GetBallSize(2), 26);
    EXPECT_EQ(SM::GetBallSize(1), 24);
    EXPECT_EQ(SM::GetBallSize(0), 24);
}

// This overload takes no brick set and reads it from `Data::Ingame::brickType`, so with 2 stored
// there the path must name Bricks2.
TEST(SpritesPaths, ShortFormUsesTheAttemptsBrickSet) {
    const int saved = Data::Ingame::brickType;
    Data::Ingame::brickType = 2;
    EXPECT_EQ(SM::GetBrickPath(BRICK_SHAPE::circle, BRICK_COLOR_TYPE::purple), "Bricks/Bricks2/brick_7_5");
    // The value is shared with other tests. The check above does not stop the test when it fails,
    // so this line is reached either way.
    Data::Ingame::brickType = saved;
}

TEST(SpritesPaths, BadValuesFallBackOrGiveNoPicture) {
    // Must exist before the table below, whose calls run while it is built.
    engine::LogCapture log;
    ExpectAll({
        {SM::GetBrickPath(0, BRICK_SHAPE::square, BRICK_COLOR_TYPE::green), "Bricks/Bricks1/brick_2_1"},
        {SM::GetBrickPath(4, BRICK_SHAPE::square, BRICK_COLOR_TYPE::green), "Bricks/Bricks1/brick_2_1"},
        {SM::GetBrickPath(2, BRICK_SHAPE::square, BRICK_COLOR_TYPE::MAX), "Bricks/Bricks2/brick_1_1"},
        {SM::GetBrickPath(2, static_cast<BRICK_SHAPE>(12), BRICK_COLOR_TYPE::red),
         "Bricks/Bricks2/brick_8_1"},
        {SM::GetSplashPath(static_cast<BRICK_SHAPE>(-3)), ""},
        {SM::GetBuffPath(static_cast<BUFF_TYPE>(25)), ""},
        {SM::GetBrickEventPath(static_cast<BRICK_EVENT_TYPE>(17)), ""},
        {SM::GetItemPath(static_cast<ITEM_TYPE>(2)), ""},
        {SM::GetBallIconPath(-1), ""},
        {SM::GetBGPath(-1), ""},
    });
    // Ten bad calls give exactly four lines, so not every bad value is logged. The flag checks
    // come later and are not part of this count.
    EXPECT_EQ(log.Lines(), 4) << log.Text();
    // A country code from outside never reaches past the flag folder.
    for (const char* bad : {"", "K", "kr", "KOR", "..", "K/", "/KR"}) {
        // The right length is not enough: "kr", ".." and "K/" have two characters like the
        // accepted "KR" and are still refused.
        EXPECT_EQ(SM::GetFlagPath(bad), "") << bad;
    }
}

}  // namespace
