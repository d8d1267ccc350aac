#pragma once

#include <functional>

class SimulatedAdNetwork;

// The simulated ad on screen, as its full-screen placeholder view sees it: a countdown in real
// seconds and a close button. The reward is earned when the countdown ends; closing earlier earns
// nothing.
class AdPlaceholder {
public:
    // Real seconds until the reward is earned; 0 once it is.
    float SecondsLeft() const;
    float CountdownSeconds() const { return m_countdown; }
    bool IsRewardEarned() const { return m_rewarded; }
    // The close button. The ad closes at the network's next tick; whether the reward was earned is
    // judged at the moment of the press.
    void Close();

private:
    friend class SimulatedAdNetwork;

    unsigned m_ad = 0;
    std::function<void()> m_onReward;
    float m_countdown = 0.0f;
    double m_start = 0.0;      // real time at which it opened
    double m_closeTime = 0.0;  // real time of the close press
    bool m_opened = false;
    bool m_rewarded = false;
    bool m_closeRequested = false;
    bool m_viewShown = false;
};

// The full-screen placeholder view (built with the UI). Without one, a shown ad completes at once:
// headless runs and tests get opened, reward and closed in one tick.
class IAdPlaceholderView {
public:
    virtual ~IAdPlaceholderView() = default;
    // An ad opens; `ad` stays valid until Hide. The view draws SecondsLeft() each frame and calls
    // Close() from its close button.
    virtual void Show(AdPlaceholder& ad) = 0;
    virtual void Hide() = 0;
};
