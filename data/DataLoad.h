#pragma once

#include "data/DataRecords.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Rng;
}

// The runtime records, one group per area. Built by LoadData after the tables and the save are
// loaded, and again after a cloud restore: the bound arrays are replaced then, while the counters
// and flags that no loader fills keep their values.
namespace Data {

template <class T>
using DataList = std::vector<std::shared_ptr<T>>;

#if defined(__ANDROID__)
inline constexpr bool kRunningOnAndroid = true;
#else
inline constexpr bool kRunningOnAndroid = false;
#endif

// Lookups scan in table order and return the first match, or null.
struct Achievement {
    static inline DataList<AchievementGameServiceData> achievementGameServiceDatas;
    // Which platform's identifiers GetID and GetLeaderboardID give.
    static inline bool runningOnAndroid = kRunningOnAndroid;
    // Deployment settings: the leaderboard on the Android platform and on the other one.
    static void SetLeaderboardIDs(std::string androidID, std::string otherID);
    static const std::string& GetLeaderboardID();
};

struct Background {
    static inline DataList<BackgroundData> backgroundDatas;
    // Opened by level clears and not yet announced; the result flow takes them from the front.
    static inline std::deque<std::shared_ptr<BackgroundData>> listOpenBG;
};

struct Ball {
    static inline DataList<BallData> ballDatas;
    static std::shared_ptr<BallData> GetBallData(int index);
    // The first ball whose save record is selected.
    static std::shared_ptr<BallData> GetSelectBall();
};

struct DailyBonus {
    static inline DailyBonusData dailyBonusData;
    static inline DataList<DailyBonusRewardData> dailyBonusRewardDatas;
    static std::shared_ptr<DailyBonusRewardData> GetDailyBonusReward(int index);
};

struct DailyFree {
    static inline DailyFreeData dailyFreeData;
    static inline DataList<DailyFreeRewardData> dailyFreeRewardDatas;
    static inline int currentReward = 0;  // gems of the last claimed step
    static inline bool enableAlert = false;
    static std::shared_ptr<DailyFreeRewardData> GetDailyFreeRewardData(int index);
};

struct Help {
    static inline DataList<HelpData> helpDatas;
};

struct Inhouse {
    static inline DataList<InhouseData> inhouseDatas;
};

struct Item {
    static inline DataList<ItemData> items;
    static inline DataList<StartItemData> startItems;
    static std::shared_ptr<ItemData> GetItemData(ITEM_TYPE type);
    static std::shared_ptr<StartItemData> GetStartItemData(START_ITEM_TYPE type);
    // The item introduced at that level (its free use there).
    static std::shared_ptr<ItemData> GetItemDataByOpenLevel(int level);
};

struct Level {
    static inline DataList<LevelData> levelDatas;
    static std::shared_ptr<LevelData> GetLevelData(int level);
    // The last complete level in table order; the first level when none is complete.
    static std::shared_ptr<LevelData> GetLastClearLevelData();
    // The first open level; GetLastClearLevelData when none is open.
    static std::shared_ptr<LevelData> GetLastOpenLevelData();
};

struct Pass {
    static inline DataList<PassData> passDatas;
    static inline bool m_enableAlert = false;
    static std::shared_ptr<PassData> GetPassData(int index);
};

struct PlayTime {
    static inline DataList<PlayTimeData> playTimeDatas;
    static std::shared_ptr<PlayTimeData> GetPlayTimeData(int index);
};

struct Rank {
    static inline std::vector<std::string> arrayFlags;
    static inline DataList<RankData> rankDatas;
    static inline std::shared_ptr<RankData> myRankData;
};

struct Setting {
    static inline SettingData settingData;
};

struct User {
    static inline UserData userData;
    // Seconds played since the run started, the last day change or the last finished play-time
    // ladder. Not saved.
    static inline float playTime = 0.0f;
};

// The loaders, each building one bound field from the tables and the save records.
DataList<AchievementGameServiceData> DataLoadAchievementGameService();
DataList<BackgroundData> DataLoadBackground();
DataList<BallData> DataLoadBall();
DailyBonusData DataLoadDailyBonus();
DataList<DailyBonusRewardData> DataLoadDailyBonusReward();
DailyFreeData DataLoadDailyFree();
DataList<DailyFreeRewardData> DataLoadDailyFreeReward();
DataList<HelpData> DataLoadHelp();
DataList<InhouseData> DataLoadInhouse();
DataList<ItemData> DataLoadItem();
DataList<StartItemData> DataLoadStartItem();
DataList<LevelData> DataLoadLevel();
DataList<PassData> DataLoadPass();
DataList<PlayTimeData> DataLoadPlayTime();
std::vector<std::string> DataLoadFlag();
// Also sets Rank::myRankData.
DataList<RankData> DataLoadRank(engine::Rng& rng);
SettingData DataLoadSetting();
UserData DataLoadUser();

// Runs every loader in group order (the brick catalogue in its place) and stores the results.
// The placeholder leaderboard draws its flags from `rng` (the game's shared source by default).
void LoadData();
void LoadData(engine::Rng& rng);

// Every group empty and every counter and flag back to its start value (tests rebuild from scratch).
void Clear();

}  // namespace Data
