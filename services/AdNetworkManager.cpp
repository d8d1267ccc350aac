/*
 * Serves rewarded ads on top of an IRewardedAdNetwork, while banners and interstitials are empty
 * stubs. Init builds one AdNetworkReward per configured id and has them load once the network
 * reports that it is initialized. Shows, state queries and listeners then find their unit by type
 * in m_rewards, where the position in the list is the type's value. Tick has to be called
 * regularly to drive the network.
 */
#include "services/AdNetworkManager.h"

#include "engine/core/Log.h"
#include "services/SimulatedAdNetwork.h"

#include <utility>

// m_alive holds a pointer to this object and is owned by it alone. Callbacks given to the network
// keep a weak_ptr to it, which can no longer be locked once the manager is destroyed.
AdNetworkManager::AdNetworkManager(AdsSetting setting, std::unique_ptr<IRewardedAdNetwork> network)
    : m_setting(std::move(setting)),
      m_network(std::move(network)),
      m_alive(std::make_shared<AdNetworkManager*>(this)) {}

AdNetworkManager::~AdNetworkManager() {
    Release();
}

std::unique_ptr<AdNetworkManager> AdNetworkManager::CreateDesktop(const AdsSetting& setting,
                                                                  IAdPlaceholderView* placeholderView) {
    auto network = std::make_unique<SimulatedAdNetwork>(setting.simulated);
    network->SetView(placeholderView);
    return std::make_unique<AdNetworkManager>(setting, std::move(network));
}

void AdNetworkManager::Init(AdsCallbacks callbacks) {
    m_callbacks = std::move(callbacks);
    // Units from an earlier Init are dropped first; otherwise the new ones would land at shifted
    // positions and no longer match their type.
    m_rewards.clear();
    for (std::size_t i = 0; i < m_setting.rewardID.size(); ++i) {
        AdNetworkReward::Callbacks reward{m_callbacks.rewardOpen, m_callbacks.rewardClose,
                                          m_callbacks.rewardComplete};
        m_rewards.push_back(std::make_unique<AdNetworkReward>(*m_network, static_cast<REWARD_AD_TYPE>(i),
                                                              m_setting.rewardID[i].GetID(), m_setting,
                                                              std::move(reward)));
    }
    if (m_rewards.empty() && m_setting.IsEnableLog) {
        engine::Log::Info("ads: no rewarded unit is configured");
    }
    std::weak_ptr<AdNetworkManager*> alive = m_alive;
    // Start-up takes two steps: the network reports that it is initialized, then loadAll is queued
    // and loads the units when the queue delivers it.
    m_network->Initialize([alive] {
        auto self = alive.lock();
        if (!self) {
            return;
        }
        AdNetworkManager* manager = *self;
        // The first loads go through the callback queue, like every other network result.
        auto loadAll = [alive] {
            // Checked a second time, because loadAll can wait in the queue for some frames and the
            // manager may be destroyed meanwhile.
            auto me = alive.lock();
            if (!me) {
                return;
            }
            // The list is read at delivery, not when loadAll was queued. After a Release in
            // between it is empty, so nothing is loaded, yet initComplete is still called.
            for (auto& reward : (*me)->m_rewards) {
                reward->LoadReward();
            }
            if ((*me)->m_callbacks.initComplete) {
                (*me)->m_callbacks.initComplete();
            }
        };
        if (manager->m_callbacks.addCallbackEvent) {
            manager->m_callbacks.addCallbackEvent(std::move(loadAll));
        } else {
            // Without a queue in the callbacks, the loads start directly inside the network's
            // report.
            loadAll();
        }
    });
}

// Can run more than once, as the destructor calls it again after an explicit release; the second
// call finds both lists empty. From then on a lookup by type finds no unit, so states read NONE
// and a show only reports its close.
void AdNetworkManager::Release() {
    m_rewards.clear();
    m_interstitialListeners.Clear();
}

void AdNetworkManager::ShowBanner(BANNER_TYPE) {}
void AdNetworkManager::HideBanner(BANNER_TYPE) {}
bool AdNetworkManager::GetBannerState(BANNER_TYPE) {
    return false;
}
void AdNetworkManager::ShowInterstitial(INTERSTITIAL_TYPE) {}

AdNetworkManager::Token AdNetworkManager::AddChangeInterstitialState(INTERSTITIAL_TYPE,
                                                                     InterstitialStateListener listener) {
    // The type is ignored: a single list holds the listeners of every interstitial type.
    return m_interstitialListeners.Add(std::move(listener));
}

bool AdNetworkManager::RemoveChangeInterstitialState(INTERSTITIAL_TYPE, Token token) {
    return m_interstitialListeners.Remove(token);
}

INTERSTITIAL_STATE AdNetworkManager::GetInterstitialState(INTERSTITIAL_TYPE) {
    return INTERSTITIAL_STATE::NONE;
}

AdNetworkReward* AdNetworkManager::reward(REWARD_AD_TYPE type) const {
    const auto index = static_cast<std::size_t>(type);
    // With two configured ids, the values 0 and 1 find their unit and 2 gives null, so callers
    // must test the result.
    return index < m_rewards.size() ? m_rewards[index].get() : nullptr;
}

void AdNetworkManager::ShowReward(REWARD_AD_TYPE type) {
    if (AdNetworkReward* r = reward(type)) {
        r->Show();
        return;
    }
    // No such unit: the caller still hears the close, without a reward.
    if (m_callbacks.rewardClose) {
        m_callbacks.rewardClose();
    }
}

AdNetworkManager::Token AdNetworkManager::AddChangeRewardState(REWARD_AD_TYPE type,
                                                               RewardStateListener listener) {
    AdNetworkReward* r = reward(type);
    // A type without a unit gets token 0, and its listener is dropped.
    return r ? r->AddChangeState(std::move(listener)) : 0;
}

bool AdNetworkManager::RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) {
    AdNetworkReward* r = reward(type);
    // False when the type has no unit, as well as when the unit does not remove the token.
    return r && r->RemoveChangeState(token);
}

REWARD_AD_STATE AdNetworkManager::GetRewardState(REWARD_AD_TYPE type) {
    AdNetworkReward* r = reward(type);
    return r ? r->GetState() : REWARD_AD_STATE::NONE;
}

void AdNetworkManager::Tick() {
    m_network->Tick();
}
