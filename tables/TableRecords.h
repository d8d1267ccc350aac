#pragma once

#include "tables/TableEnums.h"

#include <string>

// Rows of the data tables "Table/{0}". Keys are the field names; a missing key keeps the zero
// value and unknown keys are ignored (see engine/io/Json.h).

// "achievement_gameservice": achievements unlocked by clearing a level.
struct TableAchievementGameService {
    int index = 0;
    std::string ios_id;
    std::string aos_id;
    int level = 0;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("ios_id", ios_id);
        v("aos_id", aos_id);
        v("level", level);
    }
};

// "bg": play-field backgrounds.
struct TableBackground {
    int index = 0;
    int open_level = 0;  // 0: open from the start
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("open_level", open_level);
    }
};

// "ball": ball skins, in shop order.
struct TableBall {
    int index = 0;
    int size = 0;  // 1 small, 3 large, anything else medium
    int optionball_count = 0;
    int require_gemstone = 0;  // 0: owned from the start
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("size", size);
        v("optionball_count", optionball_count);
        v("require_gemstone", require_gemstone);
    }
};

// "dailyBonus": the daily-bonus cycle.
struct TableDailyBonus {
    int index = 0;
    REWARD_TYPE type = REWARD_TYPE::ITEM;  // GEM gives gems, anything else start items
    int item_index = 0;                    // START_ITEM_TYPE when not GEM
    int reward_count = 0;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("type", type);
        v("item_index", item_index);
        v("reward_count", reward_count);
    }
};

// "help": help pages in display order.
struct TableHelp {
    int index = 0;
    std::string name_key;
    std::string game_guide_key;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("name_key", name_key);
        v("game_guide_key", game_guide_key);
    }
};

// "inhouse": promoted sibling games.
struct TableInhouse {
    int index = 0;  // INHOUSE_TYPE
    std::string aos;
    int ios = 0;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("aos", aos);
        v("ios", ios);
    }
};

// "item": in-game items.
struct TableItem {
    int index = 0;  // ITEM_TYPE
    std::string name;
    int count = 0;  // owned by a new player
    int price = 0;  // gems per item
    int openLevel = 0;
    bool infiniteGuide = false;  // free without limit on its opening level
    std::string explain;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("name", name);
        v("count", count);
        v("price", price);
        v("openLevel", openLevel);
        v("infiniteGuide", infiniteGuide);
        v("explain", explain);
    }
};

// "startItem": items chosen before a level starts.
struct TableStartItem {
    int index = 0;  // START_ITEM_TYPE
    std::string name;
    int count = 0;
    int price = 0;
    int openLevel = 0;
    std::string explain;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("name", name);
        v("count", count);
        v("price", price);
        v("openLevel", openLevel);
        v("explain", explain);
    }
};

// "level": playable levels in play order.
struct TableLevel {
    int lv = 0;
    int hard = 0;  // 1 marks a hard level
    template <class V>
    void Visit(V& v) {
        v("lv", lv);
        v("hard", hard);
    }
};

// "pass": level-pass steps.
struct TablePass {
    int index = 0;
    int level = 0;  // must be cleared to open the step
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("level", level);
    }
};

// "playTime": play-time rewards of one day.
struct TablePlayTime {
    int index = 0;
    int complete_time = 0;  // minutes
    int reward = 0;         // gems
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("complete_time", complete_time);
        v("reward", reward);
    }
};

// "dailyFreeReward": daily free-gem steps.
struct TableDailyFreeReward {
    int index = 0;
    int reward_count = 0;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("reward_count", reward_count);
    }
};
