/*
 * Stands between the game and an ad network: requests go down to m_adsManager, and its reports
 * come back through the callbacks that Init installs. Those put the game's stored actions into
 * m_queueCallbacks, and LateTick delivers them one per call, then runs the waits that are due and
 * pumps the network. LateTick runs from the hook that Attach adds, so without Attach on the
 * running loop no queued action is delivered. With no network set, reward state queries answer
 * NONE and a rewarded show goes straight to its close.
 */
#include "services/AdManager.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "services/AdNetworkManager.h"
#include "services/ServicesSettings.h"

#include <utility>

namespace {

AdManager* g_instance = nullptr;
// Used only when there is no scene tree to hang the node on.
std::unique_ptr<AdManager> g_detached;

// A function-local static is built on first use, so the hook can be set at any point of start-up,
// whatever the order in which globals are initialized.
std::function<void(bool)>& PauseHook() {
    static std::function<void(bool)> hook;
    return hook;
}

}  // namespace

AdManager::AdManager() {
    // The first object constructed becomes the instance, and only its own destructor clears the
    // pointer again.
    if (!g_instance) {
        g_instance = this;
    }
}

AdManager::~AdManager() {
    if (m_adsManager) {
        m_adsManager->Release();
    }
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

AdManager& AdManager::Instance() {
    if (g_instance) {
        return *g_instance;
    }
    if (engine::SceneTree* tree = engine::SceneTree::Current()) {
        engine::Node* node = tree->CreateNode("AdManager");
        tree->DontDestroyOnLoad(node);
        // The constructor run by AddBehaviour sets g_instance, so the next call returns at the
        // first test.
        return *node->AddBehaviour<AdManager>();
    }
    engine::Log::Warning("AdManager used before a scene tree exists; it lives off the tree");
    // This object registers itself too, so it remains the instance even when a scene tree appears
    // later.
    g_detached = std::make_unique<AdManager>();
    return *g_detached;
}

bool AdManager::HasInstance() {
    return g_instance != nullptr;
}

void AdManager::Attach(engine::FrameLoop& loop) {
    loop.AddLateHook([] {
        // g_instance is looked up every frame, so Attach may come before the first use of the
        // instance, and the hook does nothing once the instance is gone.
        if (g_instance) {
            g_instance->LateTick();
        }
    });
}

void AdManager::SetSystemPauseHook(std::function<void(bool isPause)> hook) {
    PauseHook() = std::move(hook);
}

void AdManager::SystemPause(bool isPause) {
    if (PauseHook()) {
        PauseHook()(isPause);
    }
}

void AdManager::Init(IAdPlaceholderView* placeholderView) {
    Init(AdNetworkManager::CreateDesktop(ServicesSettings::Get().ads, placeholderView));
}

void AdManager::Init(std::unique_ptr<IAdsManager> adsManager) {
    // A second Init releases the old network before replacing it. A null argument leaves the
    // manager without a network.
    if (m_adsManager) {
        m_adsManager->Release();
    }
    m_adsManager = std::move(adsManager);
    if (!m_adsManager) {
        return;
    }
    AdsCallbacks callbacks;
    callbacks.callbackWaitAction = [this](float seconds, Action action) {
        CallbackWaitAction(seconds, std::move(action));
    };
    callbacks.initComplete = [] {};
    callbacks.interstitialOpen = [this] {
        if (m_actionInterstitialOpen) {
            AddCallbackEvent(m_actionInterstitialOpen);
        }
    };
    callbacks.interstitialClose = [this] {
        if (m_actionInterstitialClose) {
            AddCallbackEvent(m_actionInterstitialClose);
        }
    };
    callbacks.rewardOpen = [this] { OnRewardOpen(); };
    callbacks.rewardClose = [this] { OnRewardClose(); };
    callbacks.rewardComplete = [this] { OnRewardComplete(); };
    callbacks.addCallbackEvent = [this](Action action) { AddCallbackEvent(std::move(action)); };
    m_adsManager->Init(std::move(callbacks));
}

void AdManager::OnRewardOpen() {
    // The pause takes effect at once, inside the network's report, while the game's own action
    // waits in the queue for LateTick.
    SystemPause(true);
    if (m_actionRewardOpen) {
        AddCallbackEvent(m_actionRewardOpen);
    }
}

void AdManager::OnRewardComplete() {
    if (m_actionRewardComplete) {
        AddCallbackEvent(m_actionRewardComplete);
    }
}

void AdManager::OnRewardClose() {
    SystemPause(false);
    if (m_actionRewardClose) {
        // The queue gets copies of the actions, so clearing the members below leaves the queued
        // ones intact. Completion has to be reported before the close, because afterwards
        // m_actionRewardComplete is empty and no reward would be queued.
        AddCallbackEvent(m_actionRewardClose);
    }
    // This show is over: a later ad must not run its callbacks.
    m_actionRewardOpen = nullptr;
    m_actionRewardClose = nullptr;
    m_actionRewardComplete = nullptr;
}

REWARD_AD_STATE AdManager::GetRewardState(REWARD_AD_TYPE type) {
    return m_adsManager ? m_adsManager->GetRewardState(type) : REWARD_AD_STATE::NONE;
}

void AdManager::ShowReward(REWARD_AD_TYPE type, Action onOpen, Action onClose, Action onRewarded) {
    // Stored before the network is asked to show, since it may report the open, or even the whole
    // ad, within that call.
    m_actionRewardOpen = std::move(onOpen);
    m_actionRewardClose = std::move(onClose);
    m_actionRewardComplete = std::move(onRewarded);
    if (m_adsManager) {
        m_adsManager->ShowReward(type);
    } else {
        // With no network the caller still gets onClose through the queue; onOpen and onRewarded
        // are dropped.
        OnRewardClose();
    }
}

AdManager::Token AdManager::AddEventChangeRewardState(std::function<void(REWARD_AD_STATE)> onChangeState,
                                                      REWARD_AD_TYPE type) {
    // Without a network nothing is registered and the token is 0.
    return m_adsManager ? m_adsManager->AddChangeRewardState(type, std::move(onChangeState)) : 0;
}

void AdManager::RemoveEventChangeRewardState(Token token, REWARD_AD_TYPE type) {
    if (m_adsManager) {
        m_adsManager->RemoveChangeRewardState(type, token);
    }
}

void AdManager::ShowInterstitial(INTERSTITIAL_TYPE type, Action onOpen, Action onClose) {
    // On this path both callbacks run inside the call and not through the queue, so a caller must
    // be ready for onClose before ShowInterstitial returns.
    if (m_isEnableRemoveAds || !m_adsManager) {
        if (onOpen) {
            onOpen();
        }
        if (onClose) {
            onClose();
        }
        return;
    }
    m_actionInterstitialOpen = std::move(onOpen);
    m_actionInterstitialClose = std::move(onClose);
    m_adsManager->ShowInterstitial(type);
}

INTERSTITIAL_STATE AdManager::GetInsterstitialState(INTERSTITIAL_TYPE) {
    return INTERSTITIAL_STATE::NONE;
}

void AdManager::ShowBanner(BANNER_TYPE type) {
    if (!m_isEnableRemoveAds && m_adsManager) {
        m_adsManager->ShowBanner(type);
    }
}

void AdManager::HideBanner(BANNER_TYPE type) {
    // Unlike ShowBanner, this ignores m_isEnableRemoveAds, so a banner shown before the flag was
    // set can still be taken down.
    if (m_adsManager) {
        m_adsManager->HideBanner(type);
    }
}

void AdManager::RequestConsent(Action onReady) {
    if (onReady) {
        AddCallbackEvent(std::move(onReady));
    }
}

void AdManager::AddCallbackEvent(Action action) {
    m_queueCallbacks.push_back(std::move(action));
    m_isCallEvent = true;
}

void AdManager::CallbackWaitAction(float seconds, Action action) {
    // Stores an absolute time: a wait of 0.5 added at 12.0 is due at 12.5 and runs in the first
    // LateTick at or after that.
    m_waits.push_back(Wait{engine::Time::time() + seconds, std::move(action)});
}

void AdManager::LateTick() {
    if (m_isCallEvent && !m_queueCallbacks.empty()) {
        // Taken out of the queue before it runs, so the action may queue more. With three actions
        // queued, delivery takes three calls of LateTick.
        Action action = std::move(m_queueCallbacks.front());
        m_queueCallbacks.pop_front();
        if (action) {
            action();
        }
    }
    // Worked out after the action ran, because the action may itself have added to the queue.
    m_isCallEvent = !m_queueCallbacks.empty();

    if (!m_waits.empty()) {
        const double now = engine::Time::time();
        // Due actions are collected first and run after the loop. An action that calls
        // CallbackWaitAction appends to m_waits, which would invalidate the iterator here; such a
        // new wait is looked at in the next LateTick at the earliest, even with 0 seconds.
        std::vector<Action> due;
        for (auto it = m_waits.begin(); it != m_waits.end();) {
            if (now >= it->due) {
                due.push_back(std::move(it->action));
                it = m_waits.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& action : due) {
            if (action) {
                action();
            }
        }
    }

    // Pumped after the delivery, so what the network raises now reaches the game from the next frame.
    if (m_adsManager) {
        m_adsManager->Tick();
    }
}
