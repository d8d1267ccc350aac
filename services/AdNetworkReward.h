#pragma once

#include "services/AdTypes.h"
#include "services/IRewardedAdNetwork.h"
#include "services/ListenerList.h"
#include "services/ServicesSettings.h"

#include <functional>
#include <memory>
#include <string>

// One rewarded ad unit: loads an ad, shows it, and tells listeners about every state change.
// A failed load is not retried by itself; the next ask for the state starts a new load.
class AdNetworkReward {
public:
    using Token = ListenerList<REWARD_AD_STATE>::Token;

    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void()> onClose;     // also when the ad could not be shown
        std::function<void()> onComplete;  // the reward was earned
    };

    AdNetworkReward(IRewardedAdNetwork& network, REWARD_AD_TYPE type, std::string id,
                    const AdsSetting& setting, Callbacks callbacks);
    ~AdNetworkReward();
    AdNetworkReward(const AdNetworkReward&) = delete;
    AdNetworkReward& operator=(const AdNetworkReward&) = delete;

    // Drops the held ad and asks for a new one (state LOADING, then LOAD_SUCCESS or LOAD_FAIL).
    void LoadReward();
    // Shows the held ad; without one, reports a close at once (no reward). A second Show while the
    // ad is on screen is ignored.
    void Show();
    bool isShowing() const { return m_isShowing; }
    // The state; asking while it is LOAD_FAIL starts a new load and answers LOADING.
    REWARD_AD_STATE GetState();
    // The state without the retry.
    REWARD_AD_STATE state() const { return m_state; }
    REWARD_AD_TYPE type() const { return m_type; }

    Token AddChangeState(std::function<void(REWARD_AD_STATE)> listener);
    bool RemoveChangeState(Token token);

private:
    void SetState(REWARD_AD_STATE state);
    void OnLoaded(std::uint64_t serial, IRewardedAdNetwork::AdId ad, const std::string& error);
    void OnShowEnded(const std::string& error);

    IRewardedAdNetwork& m_network;
    IRewardedAdNetwork::AdId m_rewardAds = 0;  // the loaded ad, 0: none
    REWARD_AD_TYPE m_type;
    REWARD_AD_STATE m_state = REWARD_AD_STATE::NONE;
    std::string m_id;
    std::string m_testId;
    bool m_isTestAds = false;
    bool m_isEnableLog = false;
    bool m_isShowing = false;
    std::function<void()> m_onOpen;
    std::function<void()> m_onClose;
    std::function<void()> m_onComplete;
    ListenerList<REWARD_AD_STATE> m_onChangeState;
    // Network callbacks hold a weak copy, so a result that arrives after this wrapper is gone is
    // dropped. The serial tells a stale load result from the current one.
    std::shared_ptr<AdNetworkReward*> m_alive;
    std::uint64_t m_loadSerial = 0;
};
