// The long game's screens end to end: the real binary played by the UI driver from the pause
// popup (or a screen opened for the run), read back from its trace.
#include "tests/app/DriverRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MetaRun = testing_support::DriverRun;

// A player who cleared levels 1-11 (level 12 open), playing `steps` after the round is ready.
MetaRun PlayMeta(const std::string& steps, const std::string& extra = "") {
    // The steps are pasted into a JSON list after a comma, so they must be non-empty and carry
    // neither brackets nor a trailing comma.
    return testing_support::RunDriver("[{\"waitFor\":\"READY\",\"max\":1200}," + steps + "]",
                                      "--test-stage --test-open-stage 12 " + extra);
}

// From the pause popup to one of its screens.
std::string FromPause(const std::string& control, const std::string& popup) {
    // The text ends in a comma, so a caller has to append at least one more step. The click, the
    // wait for the pause popup, the second click and the wait for the target keep this order
    // because a control can be clicked only once its popup is there.
    return "{\"click\":\"UIIngameTop/"
           "pause\"},{\"waitFor\":\"UIPopupPause\",\"max\":120},{\"click\":\"UIPopupPause/" +
           control + "\"},{\"waitFor\":\"" + popup + "\",\"max\":120},{\"wait\":2},";
}

// Level 20 lies beyond the open level 12, while level 7 is among the cleared ones. Both are tapped
// in one run, so the trace shows which tap closed the list.
TEST(MetaDriver, LevelListReplaysAClearedLevelAndIgnoresAClosedOne) {
    const MetaRun run =
        PlayMeta(FromPause("level", "UIPopupLevelList") +
                 "{\"click\":\"UIPopupLevelList/level20\"},{\"wait\":5},"
                 "{\"click\":\"UIPopupLevelList/level7\"},{\"waitFor\":\"READY\",\"max\":900}");
    ASSERT_EQ(run.code, 0) << run.out;
    const int list = run.Find("\"name\":\"UIPopupLevelList\",\"open\":true");
    ASSERT_GE(list, 0);
    // Searched from the line where the list opened, so that nothing printed earlier can match.
    const int seven = run.Find("\"level\":7", list);
    ASSERT_GE(seven, 0);
    EXPECT_GT(run.Find("\"name\":\"UIPopupLevelList\",\"open\":false", list), seven)
        << "level 20 is closed: the list stayed until level 7 was tapped";
    EXPECT_GE(run.Find("\"state\":\"FIRST\",\"level\":7", seven), 0) << "level 7 starts from its first turn";
    // Starting from the level 7 line, READY shows that the round became playable and was not just
    // loaded.
    EXPECT_GE(run.Find("\"state\":\"READY\",\"level\":7", seven), 0);
}

TEST(MetaDriver, ShopSelectsAnOwnedBallAndTheFieldShowsIt) {
    const MetaRun run =
        PlayMeta(FromPause("shop", "UIPopupShop") +
                 "{\"click\":\"UIPopupShop/ball3\"},{\"wait\":2},{\"click\":\"UIPopupShop/close\"},"
                 "{\"wait\":30}");
    ASSERT_EQ(run.code, 0) << run.out;
    // The selection event and the sprite are checked apart: the first shows the choice was taken,
    // the second that the field draws it.
    EXPECT_GE(run.Find("\"event\":\"ball\",\"frame\""), 0);
    EXPECT_GE(run.Find("\"sprite\":\"balls/ball_03\""), 0) << "the ball waiting on the field is ball 3";
}

TEST(MetaDriver, ThaiRedrawsThePausePopupAtOnce) {
    const MetaRun run = PlayMeta(FromPause("language", "UIPopupChangeLanguage") +
                                 "{\"click\":\"UIPopupChangeLanguage/TH\"},{\"wait\":2}");
    ASSERT_EQ(run.code, 0) << run.out;
    const int click = run.Find("\"name\":\"UIPopupChangeLanguage\",\"open\":true");
    // The search starts at the opening of the language popup. The pause popup had already opened
    // once before it, and that earlier line would otherwise satisfy the check without any redraw.
    const int pause = run.Find("\"name\":\"UIPopupPause\",\"open\":true", click);
    ASSERT_GE(pause, 0) << "the pause popup was drawn again";
    const std::string& line = run.lines[static_cast<std::size_t>(pause)];
    // These two bytes begin the UTF-8 form of the Thai characters U+0E00 to U+0E3F, so finding
    // them shows Thai text without tying the test to a wording.
    EXPECT_NE(line.find("\xE0\xB8"), std::string::npos) << "its texts are Thai: " << line;
}

TEST(MetaDriver, BackgroundListSelectsAnOpenBackgroundOnly) {
    const MetaRun run = PlayMeta(FromPause("background", "UIPopupBG") +
                                 "{\"click\":\"UIPopupBG/bg2\"},{\"wait\":2},"
                                 "{\"click\":\"UIPopupBG/bg1\"},{\"wait\":2}");
    ASSERT_EQ(run.code, 0) << run.out;
    const int list = run.Find("\"name\":\"UIPopupBG\",\"open\":true");
    ASSERT_GE(list, 0);
    // Two taps have to give one event. With level 12 open the tap on background 2 is refused, and
    // the tap on background 1 is the one that counts.
    EXPECT_EQ(run.Count("\"event\":\"background\"", list), 1) << "background 2 opens at level 30";
    EXPECT_GE(run.Find("\"selected\":1", list), 0);
}

TEST(MetaDriver, PassPaysAReachedStepOnceThroughThePendingGems) {
    // The same step is tapped twice with 60 frames after each tap, which leaves time for the
    // payment to appear in the trace before the next action.
    const MetaRun run = PlayMeta(
        "{\"waitFor\":\"UIPopupPass\",\"max\":120},{\"wait\":2},"
        "{\"click\":\"UIPopupPass/free2\"},{\"wait\":60},"
        "{\"click\":\"UIPopupPass/free2\"},{\"wait\":60}",
        "--dev-popup UIPopupPass");
    ASSERT_EQ(run.code, 0) << run.out;
    const int pass = run.Find("\"name\":\"UIPopupPass\",\"open\":true");
    ASSERT_GE(pass, 0);
    // The closing brace is part of the search text, so 10 matches but 100 does not.
    EXPECT_GE(run.Find("\"gems\":10}", pass), 0);
    EXPECT_EQ(run.Count("\"event\":\"gems\"", pass), 1) << "the second tap pays nothing";
}

TEST(MetaDriver, ItemShopBuysWithGemsAndSendsAShortBalanceToTheShop) {
    // The first attempt is one gem short and the second exact, so both sides of the price of 50
    // are tried in one run. The shop is closed in between to get back to the item popup.
    const MetaRun run = PlayMeta(
        "{\"waitFor\":\"UIPopupItemShop\",\"max\":120},{\"gems\":49},"
        "{\"click\":\"UIPopupItemShop/buy0\"},{\"waitFor\":\"UIPopupShop\",\"max\":60},"
        "{\"click\":\"UIPopupShop/close\"},{\"wait\":30},{\"gems\":50},"
        "{\"click\":\"UIPopupItemShop/buy0\"},{\"wait\":30}",
        "--dev-popup UIPopupItemShop");
    ASSERT_EQ(run.code, 0) << run.out;
    const int shop = run.Find("\"name\":\"UIPopupShop\",\"open\":true");
    ASSERT_GE(shop, 0) << "49 gems against 50 opens the shop";
    // Searched over the whole trace: a purchase let through at 49 would leave 49 - 50 = -1.
    EXPECT_LT(run.Find("\"gems\":-1"), 0);
    // Searched after the shop opened, so a zero balance printed earlier does not count; 50 - 50
    // leaves 0.
    EXPECT_GE(run.Find("\"gems\":0}", shop), 0) << "50 gems buy the item";
}

}  // namespace
