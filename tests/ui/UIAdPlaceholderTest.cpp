/*
 * Plays a simulated reward ad on the placeholder screen and checks which callbacks run when it is
 * closed early or late. AdScreenWorld connects the ad manager, the simulated network and the view,
 * then steps until an ad is ready. The test shows the ad, lets time pass, presses the close button
 * and compares the results.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "services/AdManager.h"
#include "services/AdNetworkManager.h"
#include "services/SimulatedAdNetwork.h"
#include "ui/UIAdPlaceholder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The simulated network showing its ads on the real placeholder screen.
struct AdScreenWorld {
    AdScreenWorld() {
        AdsSetting setting;
        setting.rewardID = {AdsIds{"unit-aos", "unit"}};
        setting.simulated.fillRate = 1.0f;
        setting.simulated.initDelaySeconds = 0.0f;
        setting.simulated.loadDelaySeconds = 0.0f;
        setting.simulated.countdownSeconds = 5.0f;
        AdManager::Attach(world.loop);
        ads = &AdManager::Instance();
        ads->Init(AdNetworkManager::CreateDesktop(setting, UIAdPlaceholder::View()));
        // Even with both delays at zero the ad is not assumed ready at once: these two frames come
        // before the LOAD_SUCCESS check.
        world.Step(2);
    }
    testing_support::TestWorld world;
    AdManager* ads = nullptr;
};

}  // namespace

// The screen stays up until its close button is pressed; only a countdown run to its end pays.
TEST(UIAdPlaceholder, ClosePaysOnlyAfterTheCountdown) {
    for (const float closeAfter : {1.0f, 5.5f}) {
        SCOPED_TRACE(closeAfter);
        AdScreenWorld w;
        ASSERT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOAD_SUCCESS);
        bool rewarded = false;
        bool closed = false;
        w.ads->ShowReward(
            REWARD_AD_TYPE::NORMAL, {}, [&closed] { closed = true; }, [&rewarded] { rewarded = true; });
        w.world.Step(1);
        UIAdPlaceholder* view = UIAdPlaceholder::Instance();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isShowing());
        EXPECT_TRUE(view->m_objScreen->activeSelf());
        // Steps of 0.1 s against a 5 s countdown: 1.0 gives 10 steps and stops early, 5.5 gives 55
        // steps and runs past the end.
        w.world.Step(static_cast<int>(closeAfter * 10), 0.1f);
        EXPECT_TRUE(view->isShowing()) << "an ad never closes by itself";
        view->m_btnClose->Click();
        w.world.Step(4);
        EXPECT_FALSE(view->isShowing());
        EXPECT_FALSE(view->m_objScreen->activeSelf());
        EXPECT_TRUE(closed);
        EXPECT_EQ(rewarded, closeAfter > 5.0f);
    }
}
