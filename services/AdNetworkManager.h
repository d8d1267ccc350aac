#pragma once

#include "services/AdNetworkReward.h"
#include "services/IAdsManager.h"
#include "services/IRewardedAdNetwork.h"
#include "services/ListenerList.h"
#include "services/ServicesSettings.h"

#include <memory>
#include <vector>

class IAdPlaceholderView;

// The ads front's implementation: one rewarded wrapper per configured reward unit over one ad
// network. Banners and interstitials are never loaded (ads are removed for every player).
class AdNetworkManager : public IAdsManager {
public:
    AdNetworkManager(AdsSetting setting, std::unique_ptr<IRewardedAdNetwork> network);
    ~AdNetworkManager() override;

    // The desktop build: the simulated network with the setting's numbers, showing its ads in
    // `placeholderView` (null: every shown ad completes at once, as in headless runs).
    static std::unique_ptr<AdNetworkManager> CreateDesktop(const AdsSetting& setting,
                                                           IAdPlaceholderView* placeholderView = nullptr);

    void Init(AdsCallbacks callbacks) override;
    void Release() override;
    void ShowBanner(BANNER_TYPE type) override;
    void HideBanner(BANNER_TYPE type) override;
    bool GetBannerState(BANNER_TYPE type) override;
    void ShowInterstitial(INTERSTITIAL_TYPE type) override;
    Token AddChangeInterstitialState(INTERSTITIAL_TYPE type, InterstitialStateListener listener) override;
    bool RemoveChangeInterstitialState(INTERSTITIAL_TYPE type, Token token) override;
    INTERSTITIAL_STATE GetInterstitialState(INTERSTITIAL_TYPE type) override;
    void ShowReward(REWARD_AD_TYPE type) override;
    Token AddChangeRewardState(REWARD_AD_TYPE type, RewardStateListener listener) override;
    bool RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) override;
    REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type) override;
    void Tick() override;

    IRewardedAdNetwork& network() { return *m_network; }
    // The wrapper of a reward type, or null when none is configured.
    AdNetworkReward* reward(REWARD_AD_TYPE type) const;

private:
    AdsSetting m_setting;
    // Declared before the wrappers: they release their ads into it when destroyed.
    std::unique_ptr<IRewardedAdNetwork> m_network;
    AdsCallbacks m_callbacks;
    std::vector<std::unique_ptr<AdNetworkReward>> m_rewards;
    ListenerList<INTERSTITIAL_STATE> m_interstitialListeners;
    std::shared_ptr<AdNetworkManager*> m_alive;
};
