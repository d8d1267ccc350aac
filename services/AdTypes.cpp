/*
 * Turns a rewarded ad's state into its enumerator name; a value outside the enum gives "?" instead
 * of failing.
 */
#include "services/AdTypes.h"

const char* ToString(REWARD_AD_STATE state) {
    switch (state) {
        case REWARD_AD_STATE::NONE:
            return "NONE";
        case REWARD_AD_STATE::LOADING:
            return "LOADING";
        case REWARD_AD_STATE::LOAD_SUCCESS:
            return "LOAD_SUCCESS";
        case REWARD_AD_STATE::LOAD_FAIL:
            return "LOAD_FAIL";
        case REWARD_AD_STATE::PLAYING:
            return "PLAYING";
    }
    return "?";
}
