/*
 * Turns a round state into fixed text for the logs, spelled as its enumerator is; the strings are
 * literals, so callers never free them.
 */
#include "ingame/GameState.h"

const char* GameStateName(GAME_STATE state) {
    switch (state) {
        case GAME_STATE::NONE:
            return "NONE";
        case GAME_STATE::INIT:
            return "INIT";
        case GAME_STATE::FISRT_EFFECT:
            return "FISRT_EFFECT";
        case GAME_STATE::FIRST:
            return "FIRST";
        case GAME_STATE::SHOT:
            return "SHOT";
        case GAME_STATE::NEXT_ROUND:
            return "NEXT_ROUND";
        case GAME_STATE::WAIT_EVENT:
            return "WAIT_EVENT";
        case GAME_STATE::CHECK:
            return "CHECK";
        case GAME_STATE::READY:
            return "READY";
        case GAME_STATE::USE_ITEM:
            return "USE_ITEM";
        case GAME_STATE::RETRY:
            return "RETRY";
        case GAME_STATE::DIE:
            return "DIE";
        case GAME_STATE::CLEAR:
            return "CLEAR";
        case GAME_STATE::Release:
            return "Release";
    }
    // The switch has no default, so a compiler can warn when a new state is left out; a value
    // outside the enum ends up here.
    return "UNKNOWN";
}
