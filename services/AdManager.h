#pragma once

#include "engine/core/Behaviour.h"
#include "services/AdTypes.h"
#include "services/IAdsManager.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class FrameLoop;
}
class IAdPlaceholderView;

// The game's single front over the ad network. Rewarded ads are the only ads shown; banners and
// interstitials do nothing visible. Network events reach the game through a queue that delivers
// one callback per frame in the loop's late phase, so game state never changes inside a network
// callback.
class AdManager : public engine::Behaviour {
public:
    using Token = IAdsManager::Token;
    using Action = std::function<void()>;

    // The instance; the first use creates a node "AdManager" in the current scene tree that
    // survives scene loads.
    static AdManager& Instance();
    static bool HasInstance();
    // Adds the late hook that delivers the queue and pumps the network. Once per frame loop.
    static void Attach(engine::FrameLoop& loop);
    // Mutes (true) or restores (false) every sound while a full-screen ad is up; the progression
    // layer installs Controller::User::SystemPause here. Empty: sound is left alone.
    static void SetSystemPauseHook(std::function<void(bool isPause)> hook);

    AdManager();
    ~AdManager() override;

    // The desktop network from the services settings, its ads shown in `placeholderView` (null:
    // headless, a shown ad completes at once). Called once at start-up; the view must outlive it.
    void Init(IAdPlaceholderView* placeholderView = nullptr);
    // Any other implementation (tests, other platforms).
    void Init(std::unique_ptr<IAdsManager> adsManager);
    IAdsManager* adsManager() const { return m_adsManager.get(); }

    REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type = REWARD_AD_TYPE::NORMAL);
    // Shows the loaded rewarded ad. The callbacks arrive through the queue on later frames, in the
    // order open, rewarded, close; `onRewarded` only when the ad was watched to its end.
    void ShowReward(REWARD_AD_TYPE type = REWARD_AD_TYPE::NORMAL, Action onOpen = {}, Action onClose = {},
                    Action onRewarded = {});
    // Listeners of the rewarded unit's state; Remove takes out exactly the one its token names.
    Token AddEventChangeRewardState(std::function<void(REWARD_AD_STATE)> onChangeState,
                                    REWARD_AD_TYPE type = REWARD_AD_TYPE::NORMAL);
    void RemoveEventChangeRewardState(Token token, REWARD_AD_TYPE type = REWARD_AD_TYPE::NORMAL);

    // Ads are removed: calls onOpen then onClose at once and shows nothing.
    void ShowInterstitial(INTERSTITIAL_TYPE type, Action onOpen = {}, Action onClose = {});
    // Always NONE: no interstitial is ever loaded.
    INTERSTITIAL_STATE GetInsterstitialState(INTERSTITIAL_TYPE type);
    void ShowBanner(BANNER_TYPE type);
    void HideBanner(BANNER_TYPE type);

    // The consent step: on the desktop no consent form is needed, so `onReady` is queued at once.
    // Start-up does not run it.
    void RequestConsent(Action onReady);

    // Appends to the callback queue.
    void AddCallbackEvent(Action action);
    // Runs an action after `seconds` of scaled game time (in the late phase).
    void CallbackWaitAction(float seconds, Action action);
    // The late phase: at most one queued callback, due waits, then the network's pump.
    void LateTick();

    // Ads removed for the player: true for everyone.
    bool m_isEnableRemoveAds = true;

private:
    void OnRewardOpen();
    void OnRewardClose();
    void OnRewardComplete();
    static void SystemPause(bool isPause);

    struct Wait {
        double due = 0.0;
        Action action;
    };

    std::deque<Action> m_queueCallbacks;
    bool m_isCallEvent = false;
    std::vector<Wait> m_waits;
    Action m_actionRewardOpen;
    Action m_actionRewardClose;
    Action m_actionRewardComplete;
    Action m_actionInterstitialOpen;
    Action m_actionInterstitialClose;
    std::unique_ptr<IAdsManager> m_adsManager;
};
