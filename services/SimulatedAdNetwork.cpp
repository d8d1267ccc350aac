/*
 * Plays the part of an ad network in real time, moved forward only by Tick. Initialize,
 * LoadRewarded and Show just record work; a later Tick handles initialisation, then due loads,
 * then failed shows, then the ad on screen, and makes the callbacks from there. A load that
 * succeeds gets an id in m_ads, where its events and shown flag stay until Destroy. At most one ad
 * is on screen, held by m_showing. Callbacks may call back into the network, so state is updated
 * before they run.
 */
#include "services/SimulatedAdNetwork.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdsSetting settings)
    : m_settings(settings), m_rng(settings.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The view is borrowed, so it must outlive this object or be detached with SetView first.
    if (m_showing && m_showing->m_viewShown && m_view) {
        m_view->Hide();
    }
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    m_onInit = std::move(onComplete);
    m_initDue = engine::Time::realtimeSinceStartup() + m_settings.initDelaySeconds;
}

void SimulatedAdNetwork::LoadRewarded(const std::string& unitId,
                                      std::function<void(AdId, const std::string&)> onLoaded) {
    ++m_loadRequests;
    m_loads.push_back(PendingLoad{engine::Time::realtimeSinceStartup() + m_settings.loadDelaySeconds, unitId,
                                  std::move(onLoaded)});
}

void SimulatedAdNetwork::SetEvents(AdId ad, AdEvents events) {
    auto it = m_ads.find(ad);
    if (it != m_ads.end()) {
        it->second.events = std::move(events);
    }
}

void SimulatedAdNetwork::Show(AdId ad, std::function<void()> onRewardEarned) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || it->second.shown) {
        m_failedShows.emplace_back(ad, "the ad is not loaded or was already shown");
        return;
    }
    if (m_showing) {
        m_failedShows.emplace_back(ad, "another ad is on screen");
        return;
    }
    // Set for good: an id can be shown once, and its entry stays in m_ads so that the closing
    // events can still be found.
    it->second.shown = true;
    m_showing = std::make_unique<AdPlaceholder>();
    m_showing->m_ad = ad;
    m_showing->m_onReward = std::move(onRewardEarned);
    m_showing->m_countdown = m_settings.countdownSeconds;
}

void SimulatedAdNetwork::Destroy(AdId ad) {
    m_ads.erase(ad);
    if (m_showing && m_showing->m_ad == ad) {
        if (m_showing->m_viewShown && m_view) {
            m_view->Hide();
        }
        m_showing.reset();
    }
}

void SimulatedAdNetwork::SetFillRate(float fillRate) {
    m_settings.fillRate = std::clamp(fillRate, 0.0f, 1.0f);
}

// Rates of 0 and 1 are decided without a draw, so they are exact and leave the random sequence
// untouched. At 0.9 a draw of 0.85 fills and 0.95 does not.
bool SimulatedAdNetwork::Fill() {
    if (m_settings.fillRate >= 1.0f) {
        return true;
    }
    if (m_settings.fillRate <= 0.0f) {
        return false;
    }
    return m_rng.Value() < m_settings.fillRate;
}

template <class F>
F SimulatedAdNetwork::EventOf(AdId ad, F AdEvents::*member) const {
    auto it = m_ads.find(ad);
    return it == m_ads.end() ? F{} : it->second.events.*member;
}

void SimulatedAdNetwork::Tick() {
    const double now = engine::Time::realtimeSinceStartup();
    if (m_onInit && now >= m_initDue) {
        // Taken out and cleared before the call, so it runs once and may itself call Initialize.
        auto onInit = std::move(m_onInit);
        m_onInit = nullptr;
        m_initialised = true;
        onInit();
    }

    // Results are handed out after the list is updated: a result callback may ask for a new load.
    std::vector<PendingLoad> due;
    for (auto it = m_loads.begin(); it != m_loads.end();) {
        if (now >= it->due) {
            due.push_back(std::move(*it));
            it = m_loads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : due) {
        // Initialisation was handled earlier in this tick, so a load that falls due at the same
        // moment passes this test.
        if (!m_initialised) {
            load.onLoaded(0, "the network is not initialised");
        } else if (load.unitId.empty()) {
            load.onLoaded(0, "no ad unit id");
        } else if (!Fill()) {
            load.onLoaded(0, "no fill");
        } else {
            const AdId ad = m_nextAd++;
            // Entered before the callback, which can then call SetEvents with this id. Ids start
            // at 1 because 0 reports a failure.
            m_ads.emplace(ad, Ad{});
            load.onLoaded(ad, std::string());
        }
    }

    auto failed = std::move(m_failedShows);
    m_failedShows.clear();
    for (auto& [ad, error] : failed) {
        if (auto onFailed = EventOf(ad, &AdEvents::onFailedToShow)) {
            onFailed(error);
        }
    }

    if (m_showing) {
        StepShowing(now);
    }
}

void SimulatedAdNetwork::StepShowing(double now) {
    AdPlaceholder* ad = m_showing.get();
    const AdId id = ad->m_ad;
    // No view: nothing to wait for, the ad runs to its end in this tick.
    const bool headless = m_view == nullptr;
    if (!ad->m_opened) {
        ad->m_opened = true;
        ad->m_start = now;
        if (auto onOpened = EventOf(id, &AdEvents::onOpened)) {
            onOpened();
        }
        if (m_showing.get() != ad) {
            return;  // destroyed from the callback
        }
        if (!headless) {
            ad->m_viewShown = true;
            m_view->Show(*ad);
            return;  // the countdown starts now; nothing else is due in this tick
        }
    }
    // A close request freezes the watched time. With a 5 second countdown started at 10, closing
    // at 13 gives 3 seconds and no reward, even if this tick runs at 16; closing at 15.5 has
    // earned it, and the reward comes before the closed event.
    const double watchedUntil = ad->m_closeRequested ? ad->m_closeTime : now;
    if (!ad->m_rewarded && (headless || watchedUntil - ad->m_start >= ad->m_countdown)) {
        ad->m_rewarded = true;
        // Copied, because the callback may call Destroy and free the placeholder that holds it.
        if (auto onReward = ad->m_onReward) {
            onReward();
        }
        if (m_showing.get() != ad) {
            return;
        }
    }
    if (headless || ad->m_closeRequested) {
        // Taken off screen before the closed event, which usually loads the next ad.
        std::unique_ptr<AdPlaceholder> closing = std::move(m_showing);
        if (closing->m_viewShown && m_view) {
            m_view->Hide();
        }
        if (auto onClosed = EventOf(id, &AdEvents::onClosed)) {
            onClosed();
        }
    }
}
