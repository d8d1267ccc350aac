#pragma once

#include "services/AdTypes.h"

#include <cstdint>
#include <functional>

// What the ads front hands its implementation at Init.
struct AdsCallbacks {
    // Runs an action after a number of scaled game seconds.
    std::function<void(float seconds, std::function<void()> action)> callbackWaitAction;
    std::function<void()> initComplete;
    std::function<void()> interstitialOpen;
    std::function<void()> interstitialClose;
    std::function<void()> rewardOpen;
    std::function<void()> rewardClose;
    std::function<void()> rewardComplete;
    // Queues an action for the main loop's ad callback queue (one per frame).
    std::function<void(std::function<void()> action)> addCallbackEvent;
};

// One ad network behind the ads front.
class IAdsManager {
public:
    using Token = std::uint64_t;
    using RewardStateListener = std::function<void(REWARD_AD_STATE)>;
    using InterstitialStateListener = std::function<void(INTERSTITIAL_STATE)>;

    virtual ~IAdsManager() = default;

    virtual void Init(AdsCallbacks callbacks) = 0;
    virtual void Release() = 0;
    virtual void ShowBanner(BANNER_TYPE type) = 0;
    virtual void HideBanner(BANNER_TYPE type) = 0;
    // True while a banner is on screen.
    virtual bool GetBannerState(BANNER_TYPE type) = 0;
    virtual void ShowInterstitial(INTERSTITIAL_TYPE type) = 0;
    virtual Token AddChangeInterstitialState(INTERSTITIAL_TYPE type, InterstitialStateListener listener) = 0;
    virtual bool RemoveChangeInterstitialState(INTERSTITIAL_TYPE type, Token token) = 0;
    virtual INTERSTITIAL_STATE GetInterstitialState(INTERSTITIAL_TYPE type) = 0;
    virtual void ShowReward(REWARD_AD_TYPE type) = 0;
    virtual Token AddChangeRewardState(REWARD_AD_TYPE type, RewardStateListener listener) = 0;
    virtual bool RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) = 0;
    // Asking while the last load failed starts a new load and answers LOADING.
    virtual REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type) = 0;
    // The network's main-thread pump, once per frame.
    virtual void Tick() = 0;
};
