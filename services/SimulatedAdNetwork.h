#pragma once

#include "engine/core/Rng.h"
#include "services/AdPlaceholder.h"
#include "services/IRewardedAdNetwork.h"
#include "services/ServicesSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop ad network: a local stand-in that fills a configurable share of requests after a
// configurable delay (real time) and shows a full-screen placeholder with a countdown. It draws
// from its own random source, so ad traffic never changes the game's random sequence.
class SimulatedAdNetwork : public IRewardedAdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdsSetting settings);
    ~SimulatedAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    void LoadRewarded(const std::string& unitId,
                      std::function<void(AdId ad, const std::string& error)> onLoaded) override;
    void SetEvents(AdId ad, AdEvents events) override;
    void Show(AdId ad, std::function<void()> onRewardEarned) override;
    void Destroy(AdId ad) override;
    void Tick() override;

    // The placeholder view; null (the default) completes every shown ad at once.
    void SetView(IAdPlaceholderView* view) { m_view = view; }
    void SetFillRate(float fillRate);
    const SimulatedAdsSetting& settings() const { return m_settings; }
    // The ad on screen, or null.
    AdPlaceholder* showing() const { return m_showing.get(); }
    int loadRequests() const { return m_loadRequests; }
    bool isInitialised() const { return m_initialised; }

private:
    struct PendingLoad {
        double due = 0.0;
        std::string unitId;
        std::function<void(AdId, const std::string&)> onLoaded;
    };
    struct Ad {
        AdEvents events;
        bool shown = false;
    };

    bool Fill();
    void StepShowing(double now);
    // The ad's callback, copied out so it may destroy the ad or load another.
    template <class F>
    F EventOf(AdId ad, F AdEvents::*member) const;

    SimulatedAdsSetting m_settings;
    engine::Rng m_rng;
    IAdPlaceholderView* m_view = nullptr;
    std::function<void()> m_onInit;
    double m_initDue = 0.0;
    bool m_initialised = false;
    std::vector<PendingLoad> m_loads;
    std::map<AdId, Ad> m_ads;
    std::vector<std::pair<AdId, std::string>> m_failedShows;
    std::unique_ptr<AdPlaceholder> m_showing;
    AdId m_nextAd = 1;
    int m_loadRequests = 0;
};
