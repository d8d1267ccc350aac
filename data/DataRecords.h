#pragma once

#include "save/SaveRecords.h"
#include "tables/TableEnums.h"

#include <memory>
#include <string>

// Runtime records: the values of one design-table row joined with the player's save record for
// that row. `saveData` is the very record held in the save lists, so a change made through it is
// written by the next save.

struct AchievementGameServiceData {
    int index = 0;
    std::string ios_id;
    std::string aos_id;
    int level = 0;  // clearing it unlocks the achievement
    // The identifier of the platform the game runs on.
    const std::string& GetID() const;
};

struct BackgroundData {
    int index = 0;
    int openLevel = 0;
    std::shared_ptr<SaveBackground> saveData;
};

struct BallData {
    int index = 0;
    int price = 0;  // gems
    int size = 0;
    float radius = 0.0f;  // drawing and collision radius, in ball-sprite units (12..14)
    int addBallCount = 0;
    std::shared_ptr<SaveBall> saveData;
    // 12 for size 1, 14 for size 3, 13 for any other size.
    static float GetRadius(int size);
};

struct DailyBonusData {
    std::shared_ptr<SaveDailyBonus> saveData;
};

struct DailyBonusRewardData {
    int index = 0;
    REWARD_TYPE type = REWARD_TYPE::ITEM;
    int rewardIndex = 0;  // START_ITEM_TYPE when not GEM
    int count = 0;
};

struct DailyFreeData {
    std::shared_ptr<SaveDailyFree> saveData;
};

struct DailyFreeRewardData {
    int index = 0;
    int rewardCount = 0;
};

struct HelpData {
    int index = 0;
    std::string name;     // language key of the title
    std::string explain;  // language key of the text
};

struct InhouseData {
    int index = 0;
    INHOUSE_TYPE type = INHOUSE_TYPE::PROMO_GAME_A;
    std::string aos;
    std::string ios;  // the store's numeric identifier, as decimal text
    std::shared_ptr<SaveInhouse> saveData;
};

struct ItemData {
    int index = 0;
    ITEM_TYPE type = ITEM_TYPE::ADD_BALL;
    int price = 0;
    std::string name;
    std::string explain;
    int openLevel = 0;
    bool isUseInfiniteInGuide = false;
    std::shared_ptr<SaveItem> saveData;
};

struct StartItemData {
    int index = 0;
    START_ITEM_TYPE type = START_ITEM_TYPE::LASER;
    int price = 0;
    std::string name;
    std::string explain;
    int openLevel = 0;
    std::shared_ptr<SaveStartItem> saveData;
};

struct LevelData {
    int level = 0;
    bool isHard = false;
    int prevStarCount = 0;  // stars just before the latest clear
    std::shared_ptr<SaveLevel> saveData;
};

struct PassData {
    int index = 0;
    int level = 0;
    std::shared_ptr<SavePass> saveData;
};

struct PlayTimeData {
    int index = 0;
    int completeTime = 0;  // minutes
    int reward = 0;        // gems
    std::shared_ptr<SavePlayTime> saveData;
};

struct RankData {
    int rank = 0;
    std::string contry;  // two-letter country code, also the flag sprite's name
    std::string name;
    int lv = 0;
    int star = 0;
};

struct SettingData {
    std::shared_ptr<SaveSetting> saveData;
};

struct UserData {
    std::shared_ptr<SaveUserData> saveData;
    std::shared_ptr<SaveLocalUserData> saveLocalData;
};
