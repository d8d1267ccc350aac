/*
 * Ties the controllers together at three moments: the start pass, the wiring of the in-game code
 * and the teardown between tests. The in-game hooks capture nothing and look up the data tables on
 * each call, so they follow tables that are rebuilt later.
 */
#include "progress/ControllerInit.h"

#include "data/DataLoad.h"

#include "progress/ControllerAchievement.h"
#include "progress/ControllerDaily.h"
#include "progress/ControllerInhouse.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerLevel.h"
#include "progress/ControllerPass.h"
#include "progress/ControllerRank.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressHooks.h"

namespace Controller {

void Init() {
    // A repeated start pass credits no item twice, because pending counts are zeroed as they are
    // paid out.
    Item::Init();
    User::CheckPrevGem();
    Shop::Init();
    Achievement::CheckAchievementGameService();
}

IngameHooks ProgressIngameHooks() {
    // Hooks not assigned below keep their default.
    IngameHooks hooks = IngameHooks::Defaults();
    hooks.lastLevel = []() -> std::optional<int> {
        const auto& levels = Data::Level::levelDatas;
        // The last row is taken as the highest level, which relies on the table being in ascending
        // order. An empty table gives no level rather than 0.
        if (levels.empty() || !levels.back()) {
            return std::nullopt;
        }
        return levels.back()->level;
    };
    hooks.lastClearLevel = [] { return Level::GetLastClearLevel(); };
    hooks.findFreeItem = [](int level) -> std::optional<FreeItemSource> {
        const std::shared_ptr<ItemData> item = Data::Item::GetItemDataByOpenLevel(level);
        if (!item) {
            return std::nullopt;
        }
        return FreeItemSource{item->type, item->isUseInfiniteInGuide};
    };
    hooks.setEnableAdsSplash = [](bool isEnable) { Level::SetEnableAdsSplash(isEnable); };
    hooks.useStartItem = [](START_ITEM_TYPE type, int count) { Item::UseStartItem(type, count); };
    return hooks;
}

void ResetProgress() {
    // The events are static members and keep their listeners until cleared. A new controller event
    // has to be added to this list, or listeners from one test stay attached in the next. Save
    // records and data tables are left as they are.
    for (engine::Event* event :
         {&User::m_eventChangeGem, &Level::m_eventChangeEnableSplashAds,
          &Reward::m_eventChangeRewardClearCount, &Item::m_eventChangeItemCount, &Shop::m_eventChangeBall,
          &Shop::m_eventChangeNewBallAlert, &Background::m_eventChangeBackground, &Pass::m_eventChangePass,
          &DailyBonus::m_eventChangeDailyBonus, &DailyFree::m_eventChangeDailyFree,
          &PlayTime::m_eventChangePlayTime, &Rank::m_eventChangeMyContry, &Inhouse::m_eventChangeInhouse,
          &Setting::m_eventChangeLanguage, &Setting::m_eventChangeSound, &Setting::m_eventChangeVibration,
          &Setting::m_eventChangePush}) {
        event->Clear();
    }
    ProgressHooks::Reset();
}

}  // namespace Controller
