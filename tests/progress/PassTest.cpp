#include "ingame/IngameData.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

class PassReward : public ProgressTest {};

TEST_F(PassReward, CollectsEachRewardOfAReachedStepOnce) {
    CompleteUpTo(6);  // steps at 3 and 6 reached, 9 not
    struct Case {
        int step;
        bool isFree;
        bool paid;
        int prevGem;  // pending gems after the try
    };
    const Case cases[] = {
        {1, true, true, 10},                           // level exactly the last cleared one
        {1, true, false, 10},                          // the same reward twice pays once
        {1, false, true, 110},                         // the premium track is separate
        {2, true, false, 110},                         // beyond the last cleared level
        {0, false, true, 210}, {7, true, false, 210},  // no such step
    };
    FireCount changed(Controller::Pass::m_eventChangePass);
    int fires = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << (c.isFree ? " free" : " premium"));
        EXPECT_EQ(Controller::Pass::GetReward(c.step, c.isFree), c.paid);
        EXPECT_EQ(UserSave().prevGem, c.prevGem);
        fires += c.paid ? 2 : 0;  // the alert, then the collection
        EXPECT_EQ(changed.count(), fires);
    }
    EXPECT_TRUE(Data::Pass::m_enableAlert);  // step 0 still has its free reward
    EXPECT_TRUE(Controller::Pass::GetReward(0, true));
    EXPECT_FALSE(Data::Pass::m_enableAlert);
    EXPECT_TRUE(Data::Pass::passDatas[1]->saveData->getFree);
    EXPECT_FALSE(Data::Pass::passDatas[2]->saveData->getFree);
}

TEST_F(PassReward, AlertTurnsOnWhenAClearReachesANewStep) {
    CompleteUpTo(7);
    for (int step : {0, 1}) {
        Controller::Pass::GetReward(step, true);
        Controller::Pass::GetReward(step, false);
    }
    EXPECT_FALSE(Data::Pass::m_enableAlert);
    for (int level = 8; level <= 9; ++level) {
        Data::Ingame::level = level;
        Controller::Level::ClearLevel();
        EXPECT_EQ(Data::Pass::m_enableAlert, level == 9);
    }
}

}  // namespace
}  // namespace progress_test
