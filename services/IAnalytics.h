#pragma once

#include "tables/TableEnums.h"

#include <string>
#include <vector>

// The events the game reports. The manager and every backend implement it; an operation a
// backend does not report keeps the empty body. `level` is the number of the level concerned.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void Init() {}
    virtual void EnterShop() {}
    virtual void UseGem(const std::string& /*key*/) {}
    virtual void GetGem(const std::string& /*key*/, const std::string& /*gem*/) {}
    virtual void UseTutorialItem(int /*level*/, int /*itemIndex*/) {}
    virtual void ShowRewardAds(const std::string& /*key*/, const std::string& /*gem*/) {}
    virtual void LevelStart(int /*level*/) {}
    virtual void LevelComplete(int /*level*/) {}
    virtual void LevelFail(int /*level*/) {}
    virtual void GetItem(ITEM_TYPE /*type*/, int /*count*/) {}
    virtual void UseItem(ITEM_TYPE /*type*/, int /*count*/) {}
    virtual void EquipStartItem(int /*level*/, START_ITEM_TYPE /*type*/) {}
    virtual void UseStartItem(int /*level*/, const std::vector<START_ITEM_TYPE>& /*listStartItem*/) {}
    virtual void ClickIngameShop(int /*level*/) {}
};

// "ADD_BALL", "REMOVE_LASTLINE"; an unknown value gives its number.
std::string ItemTypeName(ITEM_TYPE type);
