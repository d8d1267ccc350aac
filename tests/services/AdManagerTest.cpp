/*
 * Runs the ad manager frame by frame against a simulated network and checks when the callbacks of
 * an ad reach the game. AdWorld builds the network, hands it to the manager and records the pause
 * calls, while Deliveries notes the order and frame of the callbacks. Rewarded callbacks arrive on
 * later frames, one per frame, so the tests step the world before they look at the results. Asking
 * the manager for the reward state can itself start a load.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "services/AdManager.h"
#include "services/AdNetworkManager.h"
#include "services/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

// A placeholder view that only remembers what it was given.
struct RecordingView : IAdPlaceholderView {
    AdPlaceholder* ad = nullptr;
    int shows = 0;
    int hides = 0;
    void Show(AdPlaceholder& a) override {
        ad = &a;
        ++shows;
    }
    void Hide() override {
        ad = nullptr;
        ++hides;
    }
};

// One rewarded unit on the simulated network; no delays unless asked, so a load answers on the
// frame it is made.
struct AdWorld {
    explicit AdWorld(float fillRate = 1.0f, float countdown = 5.0f) {
        AdsSetting setting;
        setting.rewardID = {AdsIds{"unit-aos", "unit"}};
        setting.simulated.fillRate = fillRate;
        setting.simulated.initDelaySeconds = 0.0f;
        setting.simulated.loadDelaySeconds = 0.0f;
        setting.simulated.countdownSeconds = countdown;
        auto sim = std::make_unique<SimulatedAdNetwork>(setting.simulated);
        // Taken before the move below gives the network away; from then on this pointer only
        // observes it.
        network = sim.get();
        AdManager::Attach(world.loop);
        AdManager::SetSystemPauseHook([this](bool isPause) { pauses.push_back(isPause); });
        ads = &AdManager::Instance();
        ads->Init(std::make_unique<AdNetworkManager>(setting, std::move(sim)));
    }
    // The hook captures this object, so it has to be replaced before pauses goes away.
    ~AdWorld() { AdManager::SetSystemPauseHook({}); }

    // Network ready on frame 1, the queued first load runs on frame 2.
    void StartUp() { world.Step(2); }

    TestWorld world;
    SimulatedAdNetwork* network = nullptr;
    AdManager* ads = nullptr;
    std::vector<bool> pauses;
};

struct Deliveries {
    std::int64_t open = -1, rewarded = -1, close = -1;
    std::vector<std::string> order;
    // The returned action writes to the frame and to this object by reference, so both must
    // outlive the queued call; the name is copied into it.
    AdManager::Action Record(std::string name, std::int64_t& frame) {
        return [this, name, &frame] {
            frame = engine::Time::frameCount();
            order.push_back(name);
        };
    }
};

}  // namespace

TEST(AdsRewarded, WatchedAdDeliversRewardBeforeCloseOnSeparateLaterFrames) {
    AdWorld w;
    w.StartUp();
    ASSERT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOAD_SUCCESS);

    Deliveries d;
    const std::int64_t shown = engine::Time::frameCount();
    w.ads->ShowReward(REWARD_AD_TYPE::NORMAL, d.Record("open", d.open), d.Record("close", d.close),
                      d.Record("rewarded", d.rewarded));
    w.world.Step(6);

    EXPECT_EQ(d.order, (std::vector<std::string>{"open", "rewarded", "close"}));
    EXPECT_GT(d.open, shown);  // never inside the call, never in the frame of the network event
    // With open on frame 4, for example, the reward must come on frame 5 and the close on frame 6.
    EXPECT_EQ(d.rewarded, d.open + 1);
    EXPECT_EQ(d.close, d.rewarded + 1);
    EXPECT_EQ(w.pauses, (std::vector<bool>{true, false}));  // muted while it showed
    // The close asked for the next ad.
    EXPECT_EQ(w.network->loadRequests(), 2);
    EXPECT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOAD_SUCCESS);
}

TEST(AdsRewarded, PlaceholderRewardsOnlyACountdownRunToItsEnd) {
    struct Case {
        float closeAfterSeconds;
        bool rewarded;
    };
    // With a five second countdown, closing after 1 or 4.5 seconds earns nothing and closing after
    // 5.5 does; the half second on either side keeps rounding of the steps from deciding the
    // result.
    for (const Case c : {Case{1.0f, false}, Case{4.5f, false}, Case{5.5f, true}}) {
        SCOPED_TRACE(c.closeAfterSeconds);
        AdWorld w(1.0f, 5.0f);
        RecordingView view;
        w.network->SetView(&view);
        w.StartUp();

        Deliveries d;
        w.ads->ShowReward(REWARD_AD_TYPE::NORMAL, {}, d.Record("close", d.close),
                          d.Record("rewarded", d.rewarded));
        w.world.Step(1);
        ASSERT_NE(view.ad, nullptr);
        EXPECT_EQ(w.pauses, std::vector<bool>{true});

        // The countdown runs on real time: a paused game does not hold it back.
        engine::Time::SetTimeScale(0.0f);
        // Steps of a tenth of a second: 4.5 becomes 45 steps and 5.5 becomes 55.
        w.world.Step(static_cast<int>(c.closeAfterSeconds * 10), 0.1f);
        // Restored before the next assertion, because a failing ASSERT leaves the test at once and
        // would keep the scale at zero.
        engine::Time::SetTimeScale(1.0f);
        ASSERT_NE(view.ad, nullptr);
        EXPECT_EQ(view.ad->IsRewardEarned(), c.rewarded);
        view.ad->Close();
        w.world.Step(4);

        EXPECT_EQ(view.hides, 1);
        EXPECT_EQ(w.pauses, (std::vector<bool>{true, false}));
        const std::vector<std::string> expected =
            c.rewarded ? std::vector<std::string>{"rewarded", "close"} : std::vector<std::string>{"close"};
        EXPECT_EQ(d.order, expected);
    }
}

TEST(AdsRewarded, TwoAsksAfterAFailedLoadStartOneLoad) {
    AdWorld w(0.0f);
    std::vector<REWARD_AD_STATE> seen;
    w.ads->AddEventChangeRewardState([&](REWARD_AD_STATE s) { seen.push_back(s); });
    w.StartUp();
    ASSERT_EQ(w.network->loadRequests(), 1);
    // Read from the network manager, because AdManager's own GetRewardState would start a new load
    // here and spoil the count.
    ASSERT_EQ(w.ads->adsManager()->GetRewardState(REWARD_AD_TYPE::MAX), REWARD_AD_STATE::NONE);

    // Nothing retries on its own.
    w.world.Step(30);
    EXPECT_EQ(w.network->loadRequests(), 1);

    // The first ask starts request 2; the second finds that load under way and must not start
    // another.
    EXPECT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOADING);
    EXPECT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOADING);
    EXPECT_EQ(w.network->loadRequests(), 2);

    w.world.Step(1);
    // Changed only after request 2 has failed, so that the next ask, request 3, is the one that
    // succeeds.
    w.network->SetFillRate(1.0f);
    EXPECT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOADING);
    w.world.Step(1);
    EXPECT_EQ(w.ads->GetRewardState(), REWARD_AD_STATE::LOAD_SUCCESS);
    EXPECT_EQ(w.network->loadRequests(), 3);
    EXPECT_EQ(seen, (std::vector<REWARD_AD_STATE>{REWARD_AD_STATE::LOADING, REWARD_AD_STATE::LOAD_FAIL,
                                                  REWARD_AD_STATE::LOADING, REWARD_AD_STATE::LOAD_FAIL,
                                                  REWARD_AD_STATE::LOADING, REWARD_AD_STATE::LOAD_SUCCESS}));
}

TEST(AdsRewarded, RemovingOneListenerKeepsTheOthers) {
    AdWorld w(0.0f);
    int a = 0, b = 0, c = 0;
    w.ads->AddEventChangeRewardState([&](REWARD_AD_STATE) { ++a; });
    const auto tokenB = w.ads->AddEventChangeRewardState([&](REWARD_AD_STATE) { ++b; });
    w.ads->AddEventChangeRewardState([&](REWARD_AD_STATE) { ++c; });
    w.StartUp();  // LOADING, LOAD_FAIL
    ASSERT_EQ(b, 2);

    w.ads->RemoveEventChangeRewardState(tokenB);
    w.ads->GetRewardState();  // LOADING
    w.world.Step(1);          // LOAD_FAIL
    // Two changes from the start-up load and two from the second load make 4; the removed listener
    // stays at its first 2.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 4);
}

TEST(AdsRewarded, ShowingWithoutALoadedAdOnlyCloses) {
    AdWorld w(0.0f);
    w.StartUp();
    Deliveries d;
    // With no ad to show, open and rewarded never run, but close still does, so code that waits
    // for the close can go on.
    w.ads->ShowReward(REWARD_AD_TYPE::NORMAL, d.Record("open", d.open), d.Record("close", d.close),
                      d.Record("rewarded", d.rewarded));
    w.world.Step(3);
    EXPECT_EQ(d.order, std::vector<std::string>{"close"});
}

TEST(AdsQueue, DeliversOneCallbackPerFrameInOrder) {
    TestWorld world;
    AdManager::Attach(world.loop);
    AdManager& ads = AdManager::Instance();
    std::vector<std::pair<int, std::int64_t>> runs;
    auto record = [&](int id) { return [&runs, id] { runs.emplace_back(id, engine::Time::frameCount()); }; };
    ads.AddCallbackEvent(record(1));
    // Adding from inside a running callback must neither run the new one at once nor put it ahead
    // of 3.
    ads.AddCallbackEvent([&] {
        record(2)();
        ads.AddCallbackEvent(record(4));  // queued behind 3
    });
    ads.AddCallbackEvent(record(3));
    world.Step(5);
    ASSERT_EQ(runs.size(), 4u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(runs[i].second, runs[0].second + static_cast<std::int64_t>(i));
    }
}

TEST(AdsInterstitial, RemovedAdsCallOpenThenCloseAtOnceAndShowNothing) {
    TestWorld world;
    AdManager& ads = AdManager::Instance();
    ads.Init(AdNetworkManager::CreateDesktop(AdsSetting{}));
    std::vector<std::string> calls;
    ads.ShowInterstitial(
        INTERSTITIAL_TYPE::NORMAL, [&] { calls.push_back("a"); }, [&] { calls.push_back("b"); });
    // No frame has been stepped, so both callbacks must have run before ShowInterstitial returned,
    // unlike the rewarded ones.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ads.GetInsterstitialState(INTERSTITIAL_TYPE::NORMAL), INTERSTITIAL_STATE::NONE);
    ads.ShowBanner(BANNER_TYPE::NORMAL);
    EXPECT_FALSE(ads.adsManager()->GetBannerState(BANNER_TYPE::NORMAL));
}

TEST(AdsManagerNode, LivesOnANamedNodeThatSurvivesSceneLoads) {
    engine::Registry::RegisterScene("SceneAdsTestEmpty", [](engine::SceneTree&) {});
    TestWorld world;
    AdManager* ads = &AdManager::Instance();
    ASSERT_NE(world.tree.Find("AdManager"), nullptr);
    world.tree.LoadSceneNow("SceneAdsTestEmpty");
    world.Step(1);
    // Callers may hold on to this pointer, as AdWorld does, so a scene load must neither destroy
    // the manager nor make a second one.
    EXPECT_EQ(&AdManager::Instance(), ads);
    EXPECT_EQ(world.tree.Find("AdManager")->GetBehaviour<AdManager>(), ads);
}
