/*
 * Turns level and item calls into two kinds of event, "progression" and "resource", and hands them
 * to the analytics file. The public methods only pick the status or flow word; the two Send
 * helpers build the fields and hold the development-run check, so a new event kind needs that
 * check as well.
 */
#include "services/ProgressionAnalyticsManager.h"

#include "engine/core/Format.h"

#include <utility>

ProgressionAnalyticsManager::ProgressionAnalyticsManager(AnalyticsFile file, bool isDevelopment)
    : m_file(std::move(file)), m_isDevelopment(isDevelopment) {}

void ProgressionAnalyticsManager::Init() {}

void ProgressionAnalyticsManager::SendProgression(const char* status, int level) {
    if (m_isDevelopment) {
        return;
    }
    m_file.Send("progression", {{"status", status}, {"progression", engine::Format("Level_{0:D4}", level)}});
}

void ProgressionAnalyticsManager::SendResource(const char* flow, ITEM_TYPE type, int count) {
    if (m_isDevelopment) {
        return;
    }
    const std::string name = ItemTypeName(type);
    // The amount is passed on unchanged and the flow gives the direction: using 2 ADD_BALL sends
    // "Sink" with amount 2, not -2. The item's name fills both itemType and itemId.
    m_file.Send(
        "resource",
        {{"flow", flow}, {"currency", "count"}, {"amount", count}, {"itemType", name}, {"itemId", name}});
}

void ProgressionAnalyticsManager::LevelStart(int level) {
    SendProgression("Start", level);
}
void ProgressionAnalyticsManager::LevelComplete(int level) {
    SendProgression("Complete", level);
}
void ProgressionAnalyticsManager::LevelFail(int level) {
    SendProgression("Fail", level);
}
void ProgressionAnalyticsManager::GetItem(ITEM_TYPE type, int count) {
    SendResource("Source", type, count);
}
void ProgressionAnalyticsManager::UseItem(ITEM_TYPE type, int count) {
    SendResource("Sink", type, count);
}
