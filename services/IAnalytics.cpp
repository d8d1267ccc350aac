/*
 * Turns an item type into the text used for it in analytics events; a value outside the switch,
 * say 7, becomes "7".
 */
#include "services/IAnalytics.h"

std::string ItemTypeName(ITEM_TYPE type) {
    switch (type) {
        case ITEM_TYPE::ADD_BALL:
            return "ADD_BALL";
        case ITEM_TYPE::REMOVE_LASTLINE:
            return "REMOVE_LASTLINE";
    }
    return std::to_string(static_cast<int>(type));
}
