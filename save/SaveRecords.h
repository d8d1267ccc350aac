#pragma once

#include "save/DateTime.h"
#include "save/SaveEnums.h"

// The persisted player records. Field names are the stored names (JSON keys and binary member
// names); `kTypeName` is the record's class name in the binary copy. Default values are those of a
// record created for a row that has none yet, where they do not depend on the row.

struct SaveBackground {
    static constexpr const char* kTypeName = "SaveBackground";
    int index = 0;
    bool isOpen = false;  // a new record is open when its background opens at level 0
    bool operator==(const SaveBackground&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("isOpen", isOpen);
    }
};

struct SaveBall {
    static constexpr const char* kTypeName = "SaveBall";
    int index = 0;
    BALL_STATE state = BALL_STATE::CLOSE;  // GET: owned
    bool isSelect = false;                 // the ball in use
    bool operator==(const SaveBall&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("state", state);
        v("isSelect", isSelect);
    }
};

struct SaveDailyBonus {
    static constexpr const char* kTypeName = "SaveDailyBonus";
    bool enableReward = false;  // today's bonus can be claimed
    int nextReward = 0;         // next step of the daily-bonus cycle
    bool operator==(const SaveDailyBonus&) const = default;
    template <class V>
    void Visit(V& v) {
        v("enableReward", enableReward);
        v("nextReward", nextReward);
    }
};

struct SaveDailyFree {
    static constexpr const char* kTypeName = "SaveDailyFree";
    int rewardCount = 0;  // daily free steps claimed today
    bool operator==(const SaveDailyFree&) const = default;
    template <class V>
    void Visit(V& v) {
        v("rewardCount", rewardCount);
    }
};

struct SaveInhouse {
    static constexpr const char* kTypeName = "SaveInhouse";
    int index = 0;           // INHOUSE_TYPE
    bool getReward = false;  // the one-time promotion reward was given
    bool operator==(const SaveInhouse&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("getReward", getReward);
    }
};

// In-game items and start items share one shape.
template <const char* Name>
struct SaveItemRecord {
    static constexpr const char* kTypeName = Name;
    int index = 0;  // ITEM_TYPE or START_ITEM_TYPE
    LOCK_STATE state = LOCK_STATE::CLOSE;
    int count = 0;         // owned; a new record starts with the table row's count
    int prevAddCount = 0;  // granted but not yet credited
    bool operator==(const SaveItemRecord&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("state", state);
        v("count", count);
        v("prevAddCount", prevAddCount);
    }
};
inline constexpr char kSaveItemName[] = "SaveItem";
inline constexpr char kSaveStartItemName[] = "SaveStartItem";
using SaveItem = SaveItemRecord<kSaveItemName>;
using SaveStartItem = SaveItemRecord<kSaveStartItemName>;

struct SaveLevel {
    static constexpr const char* kTypeName = "SaveLevel";
    int level = 0;
    int star = 0;  // best star count, 0..3
    LOCK_STATE state = LOCK_STATE::CLOSE;
    bool enableAdsSplash = false;  // the level's rewarded splash offer is armed
    bool operator==(const SaveLevel&) const = default;
    template <class V>
    void Visit(V& v) {
        v("level", level);
        v("star", star);
        v("state", state);
        v("enableAdsSplash", enableAdsSplash);
    }
};

struct SavePass {
    static constexpr const char* kTypeName = "SavePass";
    int index = 0;
    bool getPremium = false;
    bool getFree = false;
    bool operator==(const SavePass&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("getPremium", getPremium);
        v("getFree", getFree);
    }
};

struct SavePlayTime {
    static constexpr const char* kTypeName = "SavePlayTime";
    int index = 0;
    REWARD_STATE state = REWARD_STATE::WAIT;
    bool operator==(const SavePlayTime&) const = default;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("state", state);
    }
};

struct SaveSetting {
    static constexpr const char* kTypeName = "SaveSetting";
    bool EnableSound = true;
    bool EnableVibration = true;
    bool EnablePush = false;
    LANGUAGE_TYPE language = LANGUAGE_TYPE::EN;  // a new record takes the device language
    bool operator==(const SaveSetting&) const = default;
    template <class V>
    void Visit(V& v) {
        v("EnableSound", EnableSound);
        v("EnableVibration", EnableVibration);
        v("EnablePush", EnablePush);
        v("language", language);
    }
};

struct SaveUserData {
    static constexpr const char* kTypeName = "SaveUserData";
    int gem = 0;
    int prevGem = 0;           // granted but not yet credited
    int clearLevel = 0;        // first-time level clears
    int rewardClearLevel = 0;  // level bonuses collected
    int selectBG = 0;          // background in use
    bool operator==(const SaveUserData&) const = default;
    template <class V>
    void Visit(V& v) {
        v("gem", gem);
        v("prevGem", prevGem);
        v("clearLevel", clearLevel);
        v("rewardClearLevel", rewardClearLevel);
        v("selectBG", selectBG);
    }
};

struct SaveLocalUserData {
    static constexpr const char* kTypeName = "SaveLocalUserData";
    DateTime lastLoginDate = DateTime::MinValue();  // local midnight of the last day change
    bool isShowReviewPopup = false;
    bool isShowSplashTutorial = false;
    bool isFirstPlay = true;  // the title scene has not run yet
    bool operator==(const SaveLocalUserData&) const = default;
    template <class V>
    void Visit(V& v) {
        v("lastLoginDate", lastLoginDate);
        v("isShowReviewPopup", isShowReviewPopup);
        v("isShowSplashTutorial", isShowSplashTutorial);
        v("isFirstPlay", isFirstPlay);
    }
};

// The best of the endless or daily runs (mode: RUN_MODE). A save from before runs has none; the
// first run makes its record with zeros.
struct SaveEndless {
    static constexpr const char* kTypeName = "SaveEndless";
    int mode = 0;
    int bestScore = 0;   // turns survived in the best run
    int bestBricks = 0;  // bricks that run destroyed, the tiebreak
    int bestTurn = 0;    // the furthest turn any counted run reached
    bool operator==(const SaveEndless&) const = default;
    template <class V>
    void Visit(V& v) {
        v("mode", mode);
        v("bestScore", bestScore);
        v("bestBricks", bestBricks);
        v("bestTurn", bestTurn);
    }
};

// One day's daily run (date: yyyymmdd of the local day); kept for 30 days.
struct SaveDailyRun {
    static constexpr const char* kTypeName = "SaveDailyRun";
    int date = 0;
    int score = 0;
    int bricks = 0;
    bool counted = false;  // the day's counted attempt is played; later runs are practice
    bool operator==(const SaveDailyRun&) const = default;
    template <class V>
    void Visit(V& v) {
        v("date", date);
        v("score", score);
        v("bricks", bricks);
        v("counted", counted);
    }
};

// Type names of the enumerations in the binary copy (an enum member is a boxed value there).
template <class E>
inline constexpr const char* kSaveEnumName = nullptr;
template <>
inline constexpr const char* kSaveEnumName<LOCK_STATE> = "LOCK_STATE";
template <>
inline constexpr const char* kSaveEnumName<BALL_STATE> = "BALL_STATE";
template <>
inline constexpr const char* kSaveEnumName<REWARD_STATE> = "REWARD_STATE";
template <>
inline constexpr const char* kSaveEnumName<LANGUAGE_TYPE> = "LANGUAGE_TYPE";
