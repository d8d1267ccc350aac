#pragma once

#include "ingame/AnalyticsSink.h"

#include "tables/TableEnums.h"

#include <string>
#include <vector>

// An analytics backend, or the manager in front of them: the game's events (AnalyticsSink) and
// a start-up step. An event a backend does not report keeps the empty body.
class IAnalytics : public AnalyticsSink {
public:
    virtual void Init() {}
};

// "ADD_BALL", "REMOVE_LASTLINE"; an unknown value gives its number.
std::string ItemTypeName(ITEM_TYPE type);
