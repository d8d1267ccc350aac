/*
 * Translates game calls into named events with parameters for m_file. The level calls share
 * SendLevel and the item calls share SendItem, so the development check in those two helpers
 * covers every event sent here.
 */
#include "services/EngineAnalyticsManager.h"

#include <utility>

EngineAnalyticsManager::EngineAnalyticsManager(AnalyticsFile file, bool isDevelopment)
    : m_file(std::move(file)), m_isDevelopment(isDevelopment) {}

void EngineAnalyticsManager::Init() {}

void EngineAnalyticsManager::SendLevel(const char* name, int level) {
    if (m_isDevelopment) {
        return;
    }
    m_file.Send(name, {{"level", level}});
}

void EngineAnalyticsManager::SendItem(const char* name, ITEM_TYPE type, int count) {
    if (m_isDevelopment) {
        return;
    }
    // The direction is carried by the event name alone: gaining 3 and spending 3 both send amount
    // 3, as item_acquired and item_spent.
    m_file.Send(name, {{"currencyType", "soft"},
                       {"currencyName", "None"},
                       {"amount", count},
                       {"itemId", ItemTypeName(type)}});
}

void EngineAnalyticsManager::LevelStart(int level) {
    SendLevel("level_start", level);
}
void EngineAnalyticsManager::LevelComplete(int level) {
    SendLevel("level_complete", level);
}
void EngineAnalyticsManager::LevelFail(int level) {
    SendLevel("level_fail", level);
}
void EngineAnalyticsManager::GetItem(ITEM_TYPE type, int count) {
    SendItem("item_acquired", type, count);
}
void EngineAnalyticsManager::UseItem(ITEM_TYPE type, int count) {
    SendItem("item_spent", type, count);
}
