#pragma once

#include "services/IAnalytics.h"
#include "services/WallClock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EventLogAnalyticsManager;

// How the desktop backends are set up.
struct AnalyticsOptions {
    std::filesystem::path folder;       // the event files; empty: "<data dir>/analytics"
    bool isDevelopment = false;         // development run: the engine and progression backends send nothing
    bool isTestLog = false;             // event-log backend: also log every event name
    WallClock clock;                    // event times; empty: the system clock
    std::function<int()> currentLevel;  // the level in play; empty: Data::Ingame::level

    // The options of this run: data dir, development flag and the services settings.
    static AnalyticsOptions Defaults();
};

// The one place where the game reports player behaviour. Every event goes to three backends in
// this order: engine analytics, progression analytics, event log. Nothing comes back from them
// and nothing they do can affect the game.
class AnalyticsManager : public IAnalytics {
public:
    // Created on first use with the options of this run.
    static AnalyticsManager& Instance();
    // Replaces the instance (tests, or the app once the data dir is known); null drops it.
    static void Install(std::unique_ptr<AnalyticsManager> manager);
    // The sink to hand to the layers that report: each event goes to the instance in place when
    // it is reported, so an Install later on is followed.
    static AnalyticsSink& Sink();

    explicit AnalyticsManager(AnalyticsOptions options);
    // Any three backends, in the order engine, progression, event log.
    AnalyticsManager(std::vector<std::unique_ptr<IAnalytics>> backends, std::function<int()> currentLevel);
    ~AnalyticsManager() override;

    // Starts the engine and progression backends (start-up).
    void Init() override;
    // Starts the event-log backend once its platform check passed (EventLogPlatformManager).
    void EventLogInit();

    void EnterShop() override;
    void UseGem(const std::string& key) override;
    void GetGem(const std::string& key, const std::string& gem) override;
    void UseTutorialItem(int level, int itemIndex) override;
    void ShowRewardAds(const std::string& key, const std::string& gem) override;
    void LevelStart(int level) override;
    void LevelComplete(int level) override;
    void LevelFail(int level) override;
    void GetItem(ITEM_TYPE type, int count) override;
    void UseItem(ITEM_TYPE type, int count) override;
    void EquipStartItem(int level, START_ITEM_TYPE type) override;
    // Skipped when the list is empty.
    void UseStartItem(int level, const std::vector<START_ITEM_TYPE>& listStartItem) override;
    void ClickIngameShop(int level) override;

    // Gems won in the level in play, reported together when the level is released.
    void AddStageGem(int gem) override;
    // GetGem("stage_{level}_{gems}", gems) when any gem was won, then starts again from 0.
    void SendStageGem() override;
    int stageGem() const { return m_stageGem; }

    const std::vector<std::unique_ptr<IAnalytics>>& backends() const { return m_arrayAnalytics; }

private:
    template <class F>
    void ForEach(F&& f);

    std::vector<std::unique_ptr<IAnalytics>> m_arrayAnalytics;
    std::function<int()> m_currentLevel;
    int m_stageGem = 0;
};
