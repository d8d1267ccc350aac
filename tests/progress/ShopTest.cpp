/*
 * Checks which balls and backgrounds a player owns, which one is selected and how new ones are
 * announced. Ball tests write ownership and selection into the save records and let
 * Controller::Init put them right, while background tests open entries through a level clear or a
 * direct check. Event counters sit beside the state checks because a rejected or silent change
 * must not notify anyone.
 */
#include "ingame/IngameData.h"
#include "tests/progress/ProgressFixture.h"

#include <deque>

namespace progress_test {
namespace {

// Returning the list of indexes lets one comparison prove both which ball is selected and that it
// is the only one.
std::vector<int> SelectedBalls() {
    std::vector<int> out;
    for (const auto& ball : Data::Ball::ballDatas) {
        if (ball->saveData->isSelect) {
            out.push_back(ball->index);
        }
    }
    return out;
}

class ShopBall : public ProgressTest {};

// When several balls are selected the lowest index wins, so {1, 3} becomes 1; with none selected
// the choice falls to ball 0. A single valid selection is left alone.
TEST_F(ShopBall, StartPassOwnsEveryBallAndRepairsTheSelection) {
    struct Case {
        const char* name;
        std::vector<int> selected;  // balls saved as selected
        int expected;
    };
    const Case cases[] = {
        {"two selected", {1, 3}, 1},
        {"all selected", {0, 1, 2, 3}, 0},
        {"none selected", {}, 0},
        {"one selected", {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& ball : Data::Ball::ballDatas) {
            ball->saveData->state = ball->index == 0 ? BALL_STATE::GET : BALL_STATE::CLOSE;
            ball->saveData->isSelect = false;
        }
        for (int index : c.selected) {
            Data::Ball::GetBallData(index)->saveData->isSelect = true;
        }
        FireCount alert(Controller::Shop::m_eventChangeNewBallAlert);
        FireCount changed(Controller::Shop::m_eventChangeBall);
        Controller::Init();
        EXPECT_EQ(SelectedBalls(), std::vector<int>{c.expected});
        // Three balls become owned in this start, yet the alert fires once for all of them.
        EXPECT_EQ(alert.count(), 1);
        EXPECT_EQ(changed.count(), 0);  // the repair is silent
        for (const auto& ball : Data::Ball::ballDatas) {
            EXPECT_EQ(ball->saveData->state, BALL_STATE::GET);
        }
    }
    FireCount alert(Controller::Shop::m_eventChangeNewBallAlert);
    Controller::Shop::CheckOpenBall();  // nothing new to announce
    EXPECT_EQ(alert.count(), 0);
}

TEST_F(ShopBall, SelectBallKeepsExactlyOneSelected) {
    Controller::Init();
    FireCount changed(Controller::Shop::m_eventChangeBall);
    Controller::Shop::SelectBall(2);
    EXPECT_EQ(SelectedBalls(), std::vector<int>{2});
    // There is no ball 42, so the selection stays at 2 and the event count below remains 1.
    Controller::Shop::SelectBall(42);
    EXPECT_EQ(SelectedBalls(), std::vector<int>{2});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Data::Ball::GetSelectBall()->radius, 14.0f);
}

class ShopBackground : public ProgressTest {
protected:
    static std::vector<int> Announced() {
        std::vector<int> out;
        for (const auto& bg : Data::Background::listOpenBG) {
            out.push_back(bg->index);
        }
        return out;
    }
};

// Every background whose open level has been reached and that is still closed is opened, not just
// the one matching the cleared level. Both openings share one event, and background 3 needs level
// 40.
TEST_F(ShopBackground, FirstClearOfLevelThirtyAnnouncesInTableOrder) {
    // Background 1 (level 10) was never opened; the clear catches it up along with 2 (level 30).
    CompleteUpTo(29);
    LevelSave(30).state = LOCK_STATE::OPEN;
    FireCount changed(Controller::Background::m_eventChangeBackground);
    Data::Ingame::level = 30;
    Controller::Level::ClearLevel();
    EXPECT_EQ(Announced(), (std::vector<int>{1, 2}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(Data::Background::backgroundDatas[3]->saveData->isOpen);
    // Background 0 opens at level 0: open from the first start and never announced.
    EXPECT_TRUE(Data::Background::backgroundDatas[0]->saveData->isOpen);

    // Checking the same level again finds nothing closed, so the list does not grow and no event
    // fires.
    Controller::Background::CheckOpenBG(30);
    EXPECT_EQ(Announced(), (std::vector<int>{1, 2}));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ShopBackground, OnlyAnOpenBackgroundCanBeSelected) {
    FireCount changed(Controller::Background::m_eventChangeBackground);
    Controller::Background::ChangeBG(*Data::Background::backgroundDatas[2]);
    EXPECT_EQ(UserSave().selectBG, 0);
    EXPECT_EQ(changed.count(), 0);
    Controller::Background::CheckOpenBG(30);
    Controller::Background::ChangeBG(*Data::Background::backgroundDatas[2]);
    EXPECT_EQ(UserSave().selectBG, 2);
    // The refused selection fired nothing; opening the backgrounds counts as one fire and the
    // accepted selection as the second.
    EXPECT_EQ(changed.count(), 2);
}

}  // namespace
}  // namespace progress_test
