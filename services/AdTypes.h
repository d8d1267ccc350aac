#pragma once

// The ad formats and the states a loaded ad goes through.

enum class REWARD_AD_TYPE : int {
    NORMAL = 0,
    MAX = 1,
};

// PLAYING is never set for rewarded ads: a shown ad stays LOAD_SUCCESS until it closes.
enum class REWARD_AD_STATE : int {
    NONE = 0,
    LOADING = 1,
    LOAD_SUCCESS = 2,
    LOAD_FAIL = 3,
    PLAYING = 4,
};

// Banners and interstitials stay in the interface, but ads are removed for every player and
// neither is ever shown.
enum class BANNER_TYPE : int {
    NORMAL = 0,
    MAX = 1,
};

enum class INTERSTITIAL_TYPE : int {
    NORMAL = 0,
    MAX = 1,
};

enum class INTERSTITIAL_STATE : int {
    NONE = 0,
    LOADING = 1,
    LOAD_SUCCESS = 2,
    LOAD_FAIL = 3,
    PLAYING = 4,
};

const char* ToString(REWARD_AD_STATE state);
