#pragma once

#include "services/AnalyticsFile.h"
#include "services/IAnalytics.h"

// Backend for the game-analytics service: progression events per level ("Level_0007") and
// resource events for items gained (source) and spent (sink). Sends nothing in a development run.
class ProgressionAnalyticsManager : public IAnalytics {
public:
    ProgressionAnalyticsManager(AnalyticsFile file, bool isDevelopment);

    void Init() override;
    void LevelStart(int level) override;
    void LevelComplete(int level) override;
    void LevelFail(int level) override;
    void GetItem(ITEM_TYPE type, int count) override;
    void UseItem(ITEM_TYPE type, int count) override;

private:
    void SendProgression(const char* status, int level);
    void SendResource(const char* flow, ITEM_TYPE type, int count);

    AnalyticsFile m_file;
    bool m_isDevelopment;
};
