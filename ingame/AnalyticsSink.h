#pragma once

#include "tables/TableEnums.h"

#include <string>
#include <vector>

// The events the game reports about the player, one typed interface for every layer that reports
// (the in-game record, progression, the round, the screens). Each event has an empty body, so a
// sink reports only what it cares for; nothing comes back and nothing a sink does can change the
// game. `level` is the number of the level concerned. The analytics service implements it; a
// holder without one reports nothing.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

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
    // Gems won in the level in play, collected and reported together when the level is released.
    virtual void AddStageGem(int /*gem*/) {}
    virtual void SendStageGem() {}
};
