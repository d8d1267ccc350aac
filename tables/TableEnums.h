#pragma once

// Enumerations whose values are stored in the data tables and shared by several subsystems.

enum class REWARD_TYPE : int {
    ITEM = 0,
    GEM = 1,
    BALL = 2,
    STARTITEM = 3,
};

enum class ITEM_TYPE : int {
    ADD_BALL = 0,
    REMOVE_LASTLINE = 1,
};

enum class START_ITEM_TYPE : int {
    LASER = 0,
    ROCKET = 1,
    SPLASH = 2,
};

enum class INHOUSE_TYPE : int {
    PROMO_GAME_A = 0,
    PROMO_GAME_B = 1,
    PROMO_GAME_C = 2,
};
