#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The rewarded-video ad network as the ad wrappers see it. Results and ad events are raised on the
// main thread from `Tick`, never from inside the call that asked for them, so a caller is never
// re-entered.
class IRewardedAdNetwork {
public:
    using AdId = std::uint32_t;  // 0: no ad

    // Events of one loaded ad while it is on screen.
    struct AdEvents {
        std::function<void()> onOpened;
        std::function<void()> onClosed;
        std::function<void(const std::string& error)> onFailedToShow;
    };

    virtual ~IRewardedAdNetwork() = default;

    // `onComplete` runs once the network is ready to take load requests.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Asks for one rewarded ad of the unit. The result is an ad (error empty) or 0 and an error.
    virtual void LoadRewarded(const std::string& unitId,
                              std::function<void(AdId ad, const std::string& error)> onLoaded) = 0;
    virtual void SetEvents(AdId ad, AdEvents events) = 0;
    // Shows a loaded ad once; `onRewardEarned` runs when the player has earned the reward. An ad that
    // cannot be shown reports onFailedToShow.
    virtual void Show(AdId ad, std::function<void()> onRewardEarned) = 0;
    // Forgets the ad; its events are not raised any more.
    virtual void Destroy(AdId ad) = 0;
    // Raises what is due. Called once per frame on the main thread.
    virtual void Tick() = 0;
};
