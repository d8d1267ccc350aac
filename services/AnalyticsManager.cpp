/*
 * Fans each reported game event out to a list of backends, in list order and skipping null
 * entries. Reporters hold the sink, which looks up the installed manager on each call; the manager
 * then passes the event on through ForEach. Stage gems take a detour: AddStageGem only sums them,
 * and SendStageGem turns the sum into a single GetGem event. Start-up has two steps, Init for the
 * backends before index kEventLog and EventLogInit for the one at that index.
 */
#include "services/AnalyticsManager.h"

#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "services/AnalyticsFile.h"
#include "services/EngineAnalyticsManager.h"
#include "services/EventLogAnalyticsManager.h"
#include "services/ProgressionAnalyticsManager.h"
#include "services/ServicesSettings.h"

#include <utility>

namespace {

// The one owning pointer behind Instance and Install. As a static inside a function it is built on
// first use, so it does not depend on the start-up order of other globals.
std::unique_ptr<AnalyticsManager>& Slot() {
    static std::unique_ptr<AnalyticsManager> instance;
    return instance;
}

// Index of the event-log backend in m_arrayAnalytics. It has to match the order of the push_back
// calls in the constructor; a backend inserted before it would shift which one waits for
// EventLogInit.
constexpr std::size_t kEventLog = 2;

}  // namespace

// The clock and currentLevel stay empty here; the constructor fills in the level function.
AnalyticsOptions AnalyticsOptions::Defaults() {
    AnalyticsOptions options;
    options.folder = engine::DataDir::Path() / "analytics";
    options.isDevelopment = engine::Log::IsDevelopment();
    options.isTestLog = ServicesSettings::Get().analytics.isTestLog;
    return options;
}

namespace {

// Forwards to whichever manager is installed when the event comes.
class InstalledAnalytics final : public AnalyticsSink {
public:
    void EnterShop() override { M().EnterShop(); }
    void UseGem(const std::string& key) override { M().UseGem(key); }
    void GetGem(const std::string& key, const std::string& gem) override { M().GetGem(key, gem); }
    void UseTutorialItem(int level, int itemIndex) override { M().UseTutorialItem(level, itemIndex); }
    void ShowRewardAds(const std::string& key, const std::string& gem) override {
        M().ShowRewardAds(key, gem);
    }
    void LevelStart(int level) override { M().LevelStart(level); }
    void LevelComplete(int level) override { M().LevelComplete(level); }
    void LevelFail(int level) override { M().LevelFail(level); }
    void GetItem(ITEM_TYPE type, int count) override { M().GetItem(type, count); }
    void UseItem(ITEM_TYPE type, int count) override { M().UseItem(type, count); }
    void EquipStartItem(int level, START_ITEM_TYPE type) override { M().EquipStartItem(level, type); }
    void UseStartItem(int level, const std::vector<START_ITEM_TYPE>& list) override {
        M().UseStartItem(level, list);
    }
    void ClickIngameShop(int level) override { M().ClickIngameShop(level); }
    void AddStageGem(int gem) override { M().AddStageGem(gem); }
    void SendStageGem() override { M().SendStageGem(); }

private:
    // Looked up per call and not stored, because Install destroys the manager it replaces.
    static AnalyticsManager& M() { return AnalyticsManager::Instance(); }
};

}  // namespace

// The sink has no state of its own, so this reference stays valid across any number of Install
// calls.
AnalyticsSink& AnalyticsManager::Sink() {
    static InstalledAnalytics sink;
    return sink;
}

// An empty slot is filled again here, so after Install with null the next call builds a fresh
// manager from the defaults. Don't keep the reference across an Install.
AnalyticsManager& AnalyticsManager::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<AnalyticsManager>(AnalyticsOptions::Defaults());
    }
    return *Slot();
}

void AnalyticsManager::Install(std::unique_ptr<AnalyticsManager> manager) {
    Slot() = std::move(manager);
}

AnalyticsManager::AnalyticsManager(AnalyticsOptions options) {
    if (options.folder.empty()) {
        options.folder = engine::DataDir::Path() / "analytics";
    }
    // Has to be set before the event-log backend is built below, which is handed this function.
    // The fallback reads the global level each time it is called, so it follows the level in play.
    m_currentLevel =
        options.currentLevel ? std::move(options.currentLevel) : [] { return Data::Ingame::level; };
    m_arrayAnalytics.push_back(std::make_unique<EngineAnalyticsManager>(
        AnalyticsFile(options.folder / "engine.jsonl", "engine", options.clock), options.isDevelopment));
    m_arrayAnalytics.push_back(std::make_unique<ProgressionAnalyticsManager>(
        AnalyticsFile(options.folder / "progression.jsonl", "progression", options.clock),
        options.isDevelopment));
    m_arrayAnalytics.push_back(std::make_unique<EventLogAnalyticsManager>(
        AnalyticsFile(options.folder / "eventlog.jsonl", "eventlog", options.clock), m_currentLevel,
        options.isTestLog));
}

AnalyticsManager::AnalyticsManager(std::vector<std::unique_ptr<IAnalytics>> backends,
                                   std::function<int()> currentLevel)
    : m_arrayAnalytics(std::move(backends)), m_currentLevel(std::move(currentLevel)) {
    if (!m_currentLevel) {
        m_currentLevel = [] { return Data::Ingame::level; };
    }
}

AnalyticsManager::~AnalyticsManager() = default;

template <class F>
void AnalyticsManager::ForEach(F&& f) {
    for (auto& backend : m_arrayAnalytics) {
        if (backend) {
            f(*backend);
        }
    }
}

void AnalyticsManager::Init() {
    // With three backends this starts indexes 0 and 1 and leaves 2 for EventLogInit. The size
    // check lets a shorter list through, such as one with a single backend.
    for (std::size_t i = 0; i < m_arrayAnalytics.size() && i < kEventLog; ++i) {
        if (m_arrayAnalytics[i]) {
            m_arrayAnalytics[i]->Init();
        }
    }
}

void AnalyticsManager::EventLogInit() {
    if (kEventLog < m_arrayAnalytics.size() && m_arrayAnalytics[kEventLog]) {
        m_arrayAnalytics[kEventLog]->Init();
    }
}

void AnalyticsManager::EnterShop() {
    ForEach([](IAnalytics& a) { a.EnterShop(); });
}
void AnalyticsManager::UseGem(const std::string& key) {
    ForEach([&](IAnalytics& a) { a.UseGem(key); });
}
void AnalyticsManager::GetGem(const std::string& key, const std::string& gem) {
    ForEach([&](IAnalytics& a) { a.GetGem(key, gem); });
}
void AnalyticsManager::UseTutorialItem(int level, int itemIndex) {
    ForEach([&](IAnalytics& a) { a.UseTutorialItem(level, itemIndex); });
}
void AnalyticsManager::ShowRewardAds(const std::string& key, const std::string& gem) {
    ForEach([&](IAnalytics& a) { a.ShowRewardAds(key, gem); });
}
void AnalyticsManager::LevelStart(int level) {
    ForEach([&](IAnalytics& a) { a.LevelStart(level); });
}
void AnalyticsManager::LevelComplete(int level) {
    ForEach([&](IAnalytics& a) { a.LevelComplete(level); });
}
void AnalyticsManager::LevelFail(int level) {
    ForEach([&](IAnalytics& a) { a.LevelFail(level); });
}
void AnalyticsManager::GetItem(ITEM_TYPE type, int count) {
    ForEach([&](IAnalytics& a) { a.GetItem(type, count); });
}
void AnalyticsManager::UseItem(ITEM_TYPE type, int count) {
    ForEach([&](IAnalytics& a) { a.UseItem(type, count); });
}
void AnalyticsManager::EquipStartItem(int level, START_ITEM_TYPE type) {
    ForEach([&](IAnalytics& a) { a.EquipStartItem(level, type); });
}
void AnalyticsManager::UseStartItem(int level, const std::vector<START_ITEM_TYPE>& listStartItem) {
    if (listStartItem.empty()) {
        return;
    }
    ForEach([&](IAnalytics& a) { a.UseStartItem(level, listStartItem); });
}
void AnalyticsManager::ClickIngameShop(int level) {
    ForEach([&](IAnalytics& a) { a.ClickIngameShop(level); });
}

void AnalyticsManager::AddStageGem(int gem) {
    m_stageGem += gem;
}

// Example: gems of 3 and 2 added in level 12 are sent as GetGem("stage_12_5", "5"). The level is
// read now and not when the gems were added, so this has to run before the current level changes.
void AnalyticsManager::SendStageGem() {
    if (m_stageGem > 0) {
        const int level = m_currentLevel ? m_currentLevel() : 0;
        GetGem(engine::Format("stage_{0}_{1}", level, m_stageGem), std::to_string(m_stageGem));
    }
    // Also reset when nothing was sent, so a sum of zero or less does not carry over into the next
    // level.
    m_stageGem = 0;
}
