/*
 * Joins rows of the design tables with the player's save records into static runtime lists, and
 * searches those lists. LoadData runs the loaders one after another; the table-driven ones keep
 * table order, and where a row has progress they attach its save record by pointer, so a change
 * made through the runtime record reaches the save as well. The tables and the save have to be in
 * memory first, because the loaders read them as they stand. Three loaders also adjust save state
 * on the way: the first ball, the first unfinished level and the unclaimed play-time steps.
 */
#include "data/DataLoad.h"

#include "ingame/BrickData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/io/Resources.h"
#include "save/Save.h"
#include "tables/Table.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace Data {
namespace {

// Neither LoadData nor Clear touches these two, so the identifiers outlive a rebuild of the
// records. Both are empty until SetLeaderboardIDs runs.
std::string g_leaderboardAndroid;
std::string g_leaderboardOther;

// A linear scan shared by the lookups below. When two records match, the earlier table row wins.
// The predicate gets the dereferenced record, so a list must not hold null entries. The result
// shares ownership: it stays valid for the caller even after the list is replaced.
template <class T, class Pred>
std::shared_ptr<T> FindFirst(const DataList<T>& list, Pred&& pred) {
    for (const auto& record : list) {
        if (pred(*record)) {
            return record;
        }
    }
    return nullptr;
}

// Names (without extension) of the resources directly inside `folder`, over every resource root,
// in name order.
std::vector<std::string> ListResources(const std::string& folder) {
    // The set merges a name found under several roots into one entry and sorts the names, which
    // the binary search in CheckLevelMaps depends on.
    std::set<std::string> names;
    for (const auto& root : engine::Resources::Roots()) {
        std::error_code ec;
        std::filesystem::directory_iterator it(root / folder, ec);
        // A root that lacks the folder, or cannot be read, is skipped; the other roots still
        // count. If none has it, the result is empty.
        if (ec) {
            continue;
        }
        for (const auto& entry : it) {
            // Subfolders and dot files are left out.
            if (entry.is_regular_file(ec) && !entry.path().filename().string().starts_with(".")) {
                // stem() drops only the last extension: "a.b.png" is listed as "a.b".
                names.insert(entry.path().stem().string());
            }
        }
    }
    return {names.begin(), names.end()};
}

// A level of the table without a map is reported at start rather than when the player picks it.
// The folder listing is enough for that: a map is read (and a broken one reported) only when its
// level is opened, and `levels validate` checks every map in full.
void CheckLevelMaps(const DataList<LevelData>& levels) {
    const std::vector<std::string> names = ListResources("Table/Output");
    for (const auto& level : levels) {
        // The number is padded to four digits, so level 7 looks for "level_0007". Map files have
        // to follow this pattern to be found.
        const std::string name = engine::Format("level_{0:D4}", level->level);
        // A missing map only logs a warning; the level stays in the list and loading goes on.
        if (!std::binary_search(names.begin(), names.end(), name)) {
            engine::Log::Warning(engine::Format("level {0} has no map", level->level));
        }
    }
}

}  // namespace

void Achievement::SetLeaderboardIDs(std::string androidID, std::string otherID) {
    g_leaderboardAndroid = std::move(androidID);
    g_leaderboardOther = std::move(otherID);
}

const std::string& Achievement::GetLeaderboardID() {
    // Chosen at each call, so a change of runningOnAndroid takes effect at once. The caller gets a
    // reference to the stored string, and a later SetLeaderboardIDs changes the text behind it.
    return runningOnAndroid ? g_leaderboardAndroid : g_leaderboardOther;
}

std::shared_ptr<BallData> Ball::GetBallData(int index) {
    return FindFirst(ballDatas, [&](const BallData& b) { return b.index == index; });
}

std::shared_ptr<BallData> Ball::GetSelectBall() {
    // Gives null when no ball is selected, so callers have to handle that case. The loaders here
    // do not select one.
    return FindFirst(ballDatas, [](const BallData& b) { return b.saveData->isSelect; });
}

std::shared_ptr<DailyBonusRewardData> DailyBonus::GetDailyBonusReward(int index) {
    return FindFirst(dailyBonusRewardDatas, [&](const DailyBonusRewardData& r) { return r.index == index; });
}

std::shared_ptr<DailyFreeRewardData> DailyFree::GetDailyFreeRewardData(int index) {
    return FindFirst(dailyFreeRewardDatas, [&](const DailyFreeRewardData& r) { return r.index == index; });
}

std::shared_ptr<ItemData> Item::GetItemData(ITEM_TYPE type) {
    return FindFirst(items, [&](const ItemData& i) { return i.type == type; });
}

std::shared_ptr<StartItemData> Item::GetStartItemData(START_ITEM_TYPE type) {
    return FindFirst(startItems, [&](const StartItemData& i) { return i.type == type; });
}

std::shared_ptr<ItemData> Item::GetItemDataByOpenLevel(int level) {
    return FindFirst(items, [&](const ItemData& i) { return i.openLevel == level; });
}

std::shared_ptr<LevelData> Level::GetLevelData(int level) {
    return FindFirst(levelDatas, [&](const LevelData& l) { return l.level == level; });
}

std::shared_ptr<LevelData> Level::GetLastClearLevelData() {
    // Scans from the back, so gaps do not matter: with levels 1, 2 and 5 complete, level 5 is
    // returned.
    for (auto it = levelDatas.rbegin(); it != levelDatas.rend(); ++it) {
        if ((*it)->saveData->state == LOCK_STATE::COMPLETE) {
            return *it;
        }
    }
    // Null comes back only for an empty list; otherwise there is always a level to fall back on.
    return levelDatas.empty() ? nullptr : levelDatas.front();
}

std::shared_ptr<LevelData> Level::GetLastOpenLevelData() {
    auto open =
        FindFirst(levelDatas, [](const LevelData& l) { return l.saveData->state == LOCK_STATE::OPEN; });
    // With every level complete nothing is open, and the fallback gives the last level of the
    // table.
    return open ? open : GetLastClearLevelData();
}

std::shared_ptr<PassData> Pass::GetPassData(int index) {
    return FindFirst(passDatas, [&](const PassData& p) { return p.index == index; });
}

std::shared_ptr<PlayTimeData> PlayTime::GetPlayTimeData(int index) {
    return FindFirst(playTimeDatas, [&](const PlayTimeData& p) { return p.index == index; });
}

DataList<AchievementGameServiceData> DataLoadAchievementGameService() {
    DataList<AchievementGameServiceData> out;
    for (const auto& row : Table::Achievement::tableAchievementGameServices) {
        // The braces fill the fields by position, here and in the other loaders. Reordering the
        // members of a record in its struct means reordering these values too, and two neighbours
        // of the same type would swap without a compile error.
        out.push_back(std::make_shared<AchievementGameServiceData>(
            AchievementGameServiceData{row.index, row.ios_id, row.aos_id, row.level}));
    }
    return out;
}

DataList<BackgroundData> DataLoadBackground() {
    DataList<BackgroundData> out;
    for (const auto& row : Table::Background::tableBackgrounds) {
        out.push_back(std::make_shared<BackgroundData>(
            BackgroundData{row.index, row.open_level, Save::Background::GetSaveBackground(row)}));
    }
    return out;
}

DataList<BallData> DataLoadBall() {
    DataList<BallData> out;
    for (const auto& row : Table::Ball::tableBalls) {
        // The radius is worked out once here and stored beside the size, so code that changes a
        // record's size later has to update the radius as well.
        out.push_back(std::make_shared<BallData>(BallData{row.index, row.require_gemstone, row.size,
                                                          BallData::GetRadius(row.size), row.optionball_count,
                                                          Save::Ball::GetSaveBall(row.index)}));
    }
    // The first ball of the table is always owned.
    if (!out.empty() && out.front()->saveData->state == BALL_STATE::CLOSE) {
        // Only a closed first ball is changed; any other state the save holds is kept. The write
        // goes into the shared save record, so it is stored with the next save.
        out.front()->saveData->state = BALL_STATE::GET;
    }
    return out;
}

DailyBonusData DataLoadDailyBonus() {
    // Takes the pointer as it is now. If the save later puts another record in its place, this one
    // goes on pointing at the old record until the loader runs again.
    return DailyBonusData{Save::DailyBonus::saveDailyBonus};
}

DataList<DailyBonusRewardData> DataLoadDailyBonusReward() {
    DataList<DailyBonusRewardData> out;
    for (const auto& row : Table::DailyBonus::dailyBonus) {
        out.push_back(std::make_shared<DailyBonusRewardData>(
            DailyBonusRewardData{row.index, row.type, row.item_index, row.reward_count}));
    }
    return out;
}

DailyFreeData DataLoadDailyFree() {
    return DailyFreeData{Save::DailyFree::saveDailyFree};
}

DataList<DailyFreeRewardData> DataLoadDailyFreeReward() {
    DataList<DailyFreeRewardData> out;
    for (const auto& row : Table::Reward::tableDailyFreeRewards) {
        out.push_back(
            std::make_shared<DailyFreeRewardData>(DailyFreeRewardData{row.index, row.reward_count}));
    }
    return out;
}

DataList<HelpData> DataLoadHelp() {
    DataList<HelpData> out;
    for (const auto& row : Table::Help::tableHelps) {
        out.push_back(std::make_shared<HelpData>(HelpData{row.index, row.name_key, row.game_guide_key}));
    }
    return out;
}

DataList<InhouseData> DataLoadInhouse() {
    DataList<InhouseData> out;
    for (const auto& row : Table::Inhouse::tableInhouses) {
        // The row index doubles as the enum value, so the table's indices and INHOUSE_TYPE have to
        // stay in step. The same holds for ITEM_TYPE and START_ITEM_TYPE in the item loaders
        // below.
        out.push_back(std::make_shared<InhouseData>(
            InhouseData{row.index, static_cast<INHOUSE_TYPE>(row.index), row.aos, std::to_string(row.ios),
                        Save::Inhouse::GetSaveInhouse(row.index)}));
    }
    return out;
}

DataList<ItemData> DataLoadItem() {
    DataList<ItemData> out;
    for (const auto& row : Table::Item::tableItems) {
        out.push_back(std::make_shared<ItemData>(ItemData{row.index, static_cast<ITEM_TYPE>(row.index),
                                                          row.price, row.name, row.explain, row.openLevel,
                                                          row.infiniteGuide, Save::Item::GetSaveItem(row)}));
    }
    return out;
}

DataList<StartItemData> DataLoadStartItem() {
    DataList<StartItemData> out;
    for (const auto& row : Table::Item::tableStartItems) {
        out.push_back(std::make_shared<StartItemData>(
            StartItemData{row.index, static_cast<START_ITEM_TYPE>(row.index), row.price, row.name,
                          row.explain, row.openLevel, Save::Item::GetSaveStartItem(row)}));
    }
    return out;
}

DataList<LevelData> DataLoadLevel() {
    DataList<LevelData> out;
    out.reserve(Table::Level::tableLevels.size());
    for (const auto& row : Table::Level::tableLevels) {
        // Only a 1 in the hard column marks a hard level. The previous star count starts at 0 on
        // each load, as it is not taken from the save.
        out.push_back(std::make_shared<LevelData>(
            LevelData{row.lv, row.hard == 1, 0, Save::Level::GetSaveLevel(row.lv)}));
    }
    // The first level that is not complete is open, unless an open level already comes first.
    for (const auto& level : out) {
        // A reference into the save record, so opening the level below changes the save and not a
        // copy.
        LOCK_STATE& state = level->saveData->state;
        if (state == LOCK_STATE::OPEN) {
            break;
        }
        if (state == LOCK_STATE::CLOSE) {
            // Complete levels are passed over and at most one level is opened: complete, complete,
            // closed, closed becomes complete, complete, open, closed. If all are complete, the
            // loop ends without a change.
            state = LOCK_STATE::OPEN;
            break;
        }
    }
    CheckLevelMaps(out);
    return out;
}

DataList<PassData> DataLoadPass() {
    DataList<PassData> out;
    for (const auto& row : Table::Pass::tablePasses) {
        out.push_back(
            std::make_shared<PassData>(PassData{row.index, row.level, Save::Pass::GetSavePass(row.index)}));
    }
    return out;
}

DataList<PlayTimeData> DataLoadPlayTime() {
    DataList<PlayTimeData> out;
    for (const auto& row : Table::PlayTime::tablePlayTimes) {
        auto save = Save::PlayTime::GetSavePlayTime(row.index);
        // The play-time counter is not saved: a reached but unclaimed step is earned again.
        if (save->state == REWARD_STATE::ENABLE_REWARD) {
            // Done on the shared record, so the save sees the step as waiting too. Steps in other
            // states pass through unchanged.
            save->state = REWARD_STATE::WAIT;
        }
        out.push_back(
            std::make_shared<PlayTimeData>(PlayTimeData{row.index, row.complete_time, row.reward, save}));
    }
    return out;
}

std::vector<std::string> DataLoadFlag() {
    return ListResources("flag");
}

DataList<RankData> DataLoadRank(engine::Rng& rng) {
    constexpr int kCount = 100;
    const auto& flags = Rank::arrayFlags;
    DataList<RankData> out;
    out.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        std::string flag;
        // Without flag pictures the records keep an empty flag. The check also keeps the upper
        // bound passed to Range from becoming -1.
        if (!flags.empty()) {
            flag = flags[static_cast<std::size_t>(rng.Range(0, static_cast<int>(flags.size()) - 1))];
        }
        out.push_back(std::make_shared<RankData>(RankData{i + 1, std::move(flag), "Plinkora", 1000, 3000}));
    }
    // The player's entry is the fourth one, rank 4, and is the same object as in the list. Setting
    // its country therefore replaces the flag drawn for that row. The fixed count of 100 keeps
    // index 3 valid.
    Rank::myRankData = out[3];
    Rank::myRankData->contry = "KR";
    return out;
}

SettingData DataLoadSetting() {
    return SettingData{Save::Setting::saveSetting};
}

UserData DataLoadUser() {
    return UserData{Save::UserData::userSave, Save::UserData::localUserData};
}

void LoadData() {
    LoadData(engine::Rng::Global());
}

// Each list is replaced as a whole. Records held elsewhere stay alive through their shared_ptr but
// are no longer the ones the lookups return, so callers should look them up again after a reload.
void LoadData(engine::Rng& rng) {
    Achievement::achievementGameServiceDatas = DataLoadAchievementGameService();
    Background::backgroundDatas = DataLoadBackground();
    Ball::ballDatas = DataLoadBall();
    Brick::LoadData();
    DailyBonus::dailyBonusData = DataLoadDailyBonus();
    DailyBonus::dailyBonusRewardDatas = DataLoadDailyBonusReward();
    DailyFree::dailyFreeData = DataLoadDailyFree();
    DailyFree::dailyFreeRewardDatas = DataLoadDailyFreeReward();
    Help::helpDatas = DataLoadHelp();
    Inhouse::inhouseDatas = DataLoadInhouse();
    Item::items = DataLoadItem();
    Item::startItems = DataLoadStartItem();
    Level::levelDatas = DataLoadLevel();
    Pass::passDatas = DataLoadPass();
    PlayTime::playTimeDatas = DataLoadPlayTime();
    // Has to come before DataLoadRank, which reads arrayFlags; the other way round, a first load
    // would give ranks without flags.
    Rank::arrayFlags = DataLoadFlag();
    Rank::rankDatas = DataLoadRank(rng);
    Setting::settingData = DataLoadSetting();
    User::userData = DataLoadUser();
}

void Clear() {
    Achievement::achievementGameServiceDatas.clear();
    // Returns to the value fixed at build time, which undoes an override made at run time.
    Achievement::runningOnAndroid = kRunningOnAndroid;
    Background::backgroundDatas.clear();
    Background::listOpenBG.clear();
    Ball::ballDatas.clear();
    Brick::Clear();
    DailyBonus::dailyBonusData = {};
    DailyBonus::dailyBonusRewardDatas.clear();
    DailyFree::dailyFreeData = {};
    DailyFree::dailyFreeRewardDatas.clear();
    DailyFree::currentReward = 0;
    DailyFree::enableAlert = false;
    Help::helpDatas.clear();
    Inhouse::inhouseDatas.clear();
    Item::items.clear();
    Item::startItems.clear();
    Level::levelDatas.clear();
    Pass::passDatas.clear();
    Pass::m_enableAlert = false;
    PlayTime::playTimeDatas.clear();
    Rank::arrayFlags.clear();
    Rank::rankDatas.clear();
    // The player's entry is held by its own pointer, so clearing rankDatas alone would keep that
    // record alive.
    Rank::myRankData = nullptr;
    Setting::settingData = {};
    User::userData = {};
    User::playTime = 0.0f;
}

}  // namespace Data
