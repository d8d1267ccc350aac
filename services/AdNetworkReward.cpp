/*
 * Runs one rewarded ad unit through a repeating cycle: load, hold, show, then load again once the
 * show ends. LoadReward starts a request and OnLoaded takes its answer, hooks up the ad's events
 * and announces the new state. A close and a failed show both end in OnShowEnded, which is why the
 * close callback alone does not mean that a reward was earned. State changes reach listeners
 * through SetState.
 */
#include "services/AdNetworkReward.h"

#include "engine/core/Log.h"

#include <utility>

AdNetworkReward::AdNetworkReward(IRewardedAdNetwork& network, REWARD_AD_TYPE type, std::string id,
                                 const AdsSetting& setting, Callbacks callbacks)
    : m_network(network),
      m_type(type),
      m_id(std::move(id)),
      m_testId(setting.testRewardID.GetID()),
      m_isTestAds(setting.IsTestAds),
      m_isEnableLog(setting.IsEnableLog),
      m_onOpen(std::move(callbacks.onOpen)),
      m_onClose(std::move(callbacks.onClose)),
      m_onComplete(std::move(callbacks.onComplete)),
      m_alive(std::make_shared<AdNetworkReward*>(this)) {}

AdNetworkReward::~AdNetworkReward() {
    // The pointer goes first, so a callback fired from inside Destroy finds it expired and cannot
    // reach a wrapper that is being torn down.
    m_alive.reset();
    if (m_rewardAds != 0) {
        m_network.Destroy(m_rewardAds);
    }
}

void AdNetworkReward::SetState(REWARD_AD_STATE state) {
    m_state = state;
    m_onChangeState.Fire(state);
}

void AdNetworkReward::LoadReward() {
    if (m_rewardAds != 0) {
        m_network.Destroy(m_rewardAds);
        m_rewardAds = 0;
    }
    // Example: load 1 is still pending when LoadReward runs again and makes the serial 2. Answer 1
    // then fails the comparison in OnLoaded and its ad is given back, while answer 2 is kept.
    const std::uint64_t serial = ++m_loadSerial;
    // Set before the request goes out: a network that answers inside LoadRewarded would otherwise
    // have its result overwritten by LOADING.
    SetState(REWARD_AD_STATE::LOADING);
    const std::string& unit = m_isTestAds ? m_testId : m_id;
    std::weak_ptr<AdNetworkReward*> alive = m_alive;
    m_network.LoadRewarded(unit, [alive, serial](IRewardedAdNetwork::AdId ad, const std::string& error) {
        if (auto self = alive.lock()) {
            (*self)->OnLoaded(serial, ad, error);
        }
    });
}

void AdNetworkReward::OnLoaded(std::uint64_t serial, IRewardedAdNetwork::AdId ad, const std::string& error) {
    if (serial != m_loadSerial) {
        // A newer load is on its way; this answer is of no use any more.
        if (ad != 0) {
            m_network.Destroy(ad);
        }
        return;
    }
    // An ad that comes with an error text counts as failed too, so it is destroyed rather than
    // kept.
    if (ad == 0 || !error.empty()) {
        if (ad != 0) {
            m_network.Destroy(ad);
        }
        if (m_isEnableLog) {
            engine::Log::Info("ads: rewarded " + std::to_string(static_cast<int>(m_type)) +
                              " failed to load: " + (error.empty() ? std::string("no ad") : error));
        }
        SetState(REWARD_AD_STATE::LOAD_FAIL);
        return;
    }
    m_rewardAds = ad;
    std::weak_ptr<AdNetworkReward*> alive = m_alive;
    IRewardedAdNetwork::AdEvents events;
    events.onOpened = [alive] {
        if (auto self = alive.lock()) {
            if ((*self)->m_onOpen) {
                (*self)->m_onOpen();
            }
        }
    };
    events.onClosed = [alive] {
        if (auto self = alive.lock()) {
            (*self)->OnShowEnded(std::string());
        }
    };
    events.onFailedToShow = [alive](const std::string& showError) {
        if (auto self = alive.lock()) {
            (*self)->OnShowEnded(showError.empty() ? std::string("unknown error") : showError);
        }
    };
    // The events are in place before LOAD_SUCCESS is announced, since a listener may call Show
    // straight from that notification.
    m_network.SetEvents(ad, std::move(events));
    if (m_isEnableLog) {
        engine::Log::Info("ads: rewarded " + std::to_string(static_cast<int>(m_type)) + " loaded");
    }
    SetState(REWARD_AD_STATE::LOAD_SUCCESS);
}

void AdNetworkReward::OnShowEnded(const std::string& error) {
    if (!error.empty() && m_isEnableLog) {
        engine::Log::Info("ads: rewarded " + std::to_string(static_cast<int>(m_type)) +
                          " failed to show: " + error);
    }
    m_isShowing = false;
    // The next ad is asked for first, so the state is LOADING by the time the game hears of the close.
    LoadReward();
    if (m_onClose) {
        m_onClose();
    }
}

void AdNetworkReward::Show() {
    if (m_isShowing) {
        return;
    }
    if (m_rewardAds == 0) {
        if (m_isEnableLog) {
            engine::Log::Info("ads: rewarded " + std::to_string(static_cast<int>(m_type)) +
                              " shown without an ad");
        }
        if (m_onClose) {
            m_onClose();
        }
        return;
    }
    // Set before the network call: if the show ended inside it, setting the flag afterwards would
    // leave it true and block later shows.
    m_isShowing = true;
    std::weak_ptr<AdNetworkReward*> alive = m_alive;
    m_network.Show(m_rewardAds, [alive] {
        if (auto self = alive.lock()) {
            if ((*self)->m_onComplete) {
                (*self)->m_onComplete();
            }
        }
    });
}

// Polling this is what drives the retry after a failure. m_state is read after LoadReward, so a
// network that answers at once has its result returned here.
REWARD_AD_STATE AdNetworkReward::GetState() {
    if (m_state == REWARD_AD_STATE::LOAD_FAIL) {
        LoadReward();
    }
    return m_state;
}

AdNetworkReward::Token AdNetworkReward::AddChangeState(std::function<void(REWARD_AD_STATE)> listener) {
    return m_onChangeState.Add(std::move(listener));
}

bool AdNetworkReward::RemoveChangeState(Token token) {
    return m_onChangeState.Remove(token);
}
