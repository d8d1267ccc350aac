/*
 * Builds one flat event name per game action and passes it to LogEvent, the single gate to the
 * file. With no parameters to send, the level, item and key are written into the name itself, so
 * changing a format string changes the event that gets recorded. Calls made before Init leave no
 * trace, not even in the diagnostic log.
 */
#include "services/EventLogAnalyticsManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

EventLogAnalyticsManager::EventLogAnalyticsManager(AnalyticsFile file, std::function<int()> currentLevel,
                                                   bool testLog)
    : isTestLog(testLog), m_file(std::move(file)), m_currentLevel(std::move(currentLevel)) {}

void EventLogAnalyticsManager::Init() {
    m_isInit = true;
}

void EventLogAnalyticsManager::LogEvent(const std::string& name) {
    if (!m_isInit) {
        return;
    }
    if (isTestLog) {
        engine::Log::Dev("event log: " + name);
    }
    // A failed write is the service refusing the event: it is dropped and the game goes on.
    m_file.Send(name);
}

void EventLogAnalyticsManager::EnterShop() {
    LogEvent("shop_enter");
}
void EventLogAnalyticsManager::UseGem(const std::string& key) {
    LogEvent(engine::Format("use_gemstone_{0}", key));
}
void EventLogAnalyticsManager::GetGem(const std::string& key, const std::string&) {
    LogEvent(engine::Format("get_gemstone_{0}", key));
}
void EventLogAnalyticsManager::UseTutorialItem(int level, int) {
    LogEvent(engine::Format("tutorial_{0}", level));
}
void EventLogAnalyticsManager::ShowRewardAds(const std::string& key, const std::string&) {
    LogEvent(engine::Format("reward_view_{0}", key));
}

void EventLogAnalyticsManager::LevelComplete(int level) {
    // Only every fifth level, to keep the event count down.
    if (level % 5 == 0) {
        // Level 10 gives "stage_clear_10"; level 12 sends nothing.
        LogEvent(engine::Format("stage_clear_{0}", level));
    }
}

void EventLogAnalyticsManager::UseItem(ITEM_TYPE type, int) {
    // Without a level function the name ends in 0; the count is not recorded.
    const int level = m_currentLevel ? m_currentLevel() : 0;
    LogEvent(engine::Format("useitem_{0}_{1}", static_cast<int>(type), level));
}

void EventLogAnalyticsManager::EquipStartItem(int level, START_ITEM_TYPE type) {
    // D5 pads the level to five digits and the type is written from 1: level 12 with type value 0
    // gives "stage_00012_item_1".
    LogEvent(engine::Format("stage_{0:D5}_item_{1}", level, static_cast<int>(type) + 1));
}

void EventLogAnalyticsManager::UseStartItem(int level, const std::vector<START_ITEM_TYPE>& listStartItem) {
    // The three slots stand in fixed order and repeats in the list make no difference: level 12
    // with only ROCKET gives "stagestart_00012_item_OFF_ON_OFF".
    auto onOff = [&](START_ITEM_TYPE type) {
        return std::find(listStartItem.begin(), listStartItem.end(), type) != listStartItem.end() ? "ON"
                                                                                                  : "OFF";
    };
    LogEvent(engine::Format("stagestart_{0:D5}_item_{1}_{2}_{3}", level, onOff(START_ITEM_TYPE::LASER),
                            onOff(START_ITEM_TYPE::ROCKET), onOff(START_ITEM_TYPE::SPLASH)));
}

void EventLogAnalyticsManager::ClickIngameShop(int level) {
    LogEvent(engine::Format("stage_{0:D5}_shop", level));
}
