#pragma once

// State of the round in progress (the misspelling FISRT_EFFECT is the game's own name).
enum class GAME_STATE : int {
    NONE = 0,
    INIT = 1,
    FISRT_EFFECT = 2,
    FIRST = 3,
    SHOT = 4,
    NEXT_ROUND = 5,
    WAIT_EVENT = 6,
    CHECK = 7,
    READY = 8,
    USE_ITEM = 9,
    RETRY = 10,
    DIE = 11,
    CLEAR = 12,
    Release = 13,
};

// Name of a state as the logs print it ("State = READY").
const char* GameStateName(GAME_STATE state);
