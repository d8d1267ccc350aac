#pragma once

#include "services/AnalyticsFile.h"
#include "services/IAnalytics.h"

#include <functional>

// Backend for the app-analytics service: named events without parameters ("shop_enter",
// "stage_clear_10", ...). Off until Init; events before that are dropped.
class EventLogAnalyticsManager : public IAnalytics {
public:
    // `currentLevel` gives the level in play (for "useitem_{0}_{1}").
    EventLogAnalyticsManager(AnalyticsFile file, std::function<int()> currentLevel, bool testLog);

    void Init() override;
    void EnterShop() override;
    void UseGem(const std::string& key) override;
    void GetGem(const std::string& key, const std::string& gem) override;
    void UseTutorialItem(int level, int itemIndex) override;
    void ShowRewardAds(const std::string& key, const std::string& gem) override;
    void LevelComplete(int level) override;
    void UseItem(ITEM_TYPE type, int count) override;
    void EquipStartItem(int level, START_ITEM_TYPE type) override;
    void UseStartItem(int level, const std::vector<START_ITEM_TYPE>& listStartItem) override;
    void ClickIngameShop(int level) override;

    bool m_isInit = false;
    bool isTestLog = false;  // also write every event name to the diagnostic log

private:
    void LogEvent(const std::string& name);

    AnalyticsFile m_file;
    std::function<int()> m_currentLevel;
};
