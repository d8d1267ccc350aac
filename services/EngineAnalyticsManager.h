#pragma once

#include "services/AnalyticsFile.h"
#include "services/IAnalytics.h"

// Backend for the engine's own analytics service: level start, complete and fail, and items
// gained and spent as soft currency. Sends nothing in a development run.
class EngineAnalyticsManager : public IAnalytics {
public:
    EngineAnalyticsManager(AnalyticsFile file, bool isDevelopment);

    void Init() override;
    void LevelStart(int level) override;
    void LevelComplete(int level) override;
    void LevelFail(int level) override;
    void GetItem(ITEM_TYPE type, int count) override;
    void UseItem(ITEM_TYPE type, int count) override;

private:
    void SendLevel(const char* name, int level);
    void SendItem(const char* name, ITEM_TYPE type, int count);

    AnalyticsFile m_file;
    bool m_isDevelopment;
};
