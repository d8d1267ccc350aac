#pragma once

#include "ingame/FieldRecords.h"

#include "tables/TableEnums.h"

#include <string>
#include <string_view>

namespace engine {
class Texture;
}

// Pictures by game value. The Path functions give the resource path (pure, no loading); the Get
// functions load the picture through the texture cache and give null when there is none. An empty
// path means "no picture" (a shape or value that has none): hide the renderer rather than give it
// an empty sprite, which draws a flat rectangle.
class SpriteManager {
public:
    // "balls/ball_{0:D2}".
    static std::string GetBallIconPath(int index);
    // The brick set of the attempt in play (Data::Ingame::brickType).
    static std::string GetBrickPath(BRICK_SHAPE shape, BRICK_COLOR_TYPE color);
    // "Bricks/Bricks{set}/brick_{color + 1}_{shape number}", the shape number being 1 for
    // open_and_close and shape + 1 otherwise; the common bricks have one picture each.
    static std::string GetBrickPath(int brickType, BRICK_SHAPE shape, BRICK_COLOR_TYPE color);
    // "Bricks/Common/SkillEffect{0:D2}"; none for unbreakable bricks.
    static std::string GetSplashPath(BRICK_SHAPE shape);
    // "Bricks/BuffBricks/buff_{0:D2}" with BUFF_TYPE + 1; none for NONE.
    static std::string GetBuffPath(BUFF_TYPE type);
    // "Bricks/EventBricks/event_{0:D2}": 1 for every bomb kind (and NONE), else type + 1.
    static std::string GetBrickEventPath(BRICK_EVENT_TYPE type);
    // "ready/buff_{0:D2}" with the BUFF_TYPE value, 0 for every extra-ball kind; none for NONE.
    static std::string GetReadyBuffPath(BUFF_TYPE type);
    // "ready/event_{0:D2}" with the BRICK_EVENT_TYPE value; none for NONE.
    static std::string GetReadyEventBrickPath(BRICK_EVENT_TYPE type);
    // "item/item_icon_{0:D2}" with ITEM_TYPE + 1.
    static std::string GetItemPath(ITEM_TYPE type);
    // "item/starItem_icon_{0:D2}" with START_ITEM_TYPE + 1.
    static std::string GetStartItemPath(START_ITEM_TYPE index);
    // "gems/gem{0}".
    static std::string GetCoinIconPath(int index);
    // "icon_bg/icon_{0:D2}".
    static std::string GetBGIconPath(int index);
    // "bg/bg{0:D2}".
    static std::string GetBGPath(int index);
    // "help/{0:D2}".
    static std::string GetHelpIconPath(int index);
    // "inhouse/inhouse_{0:D2}" with INHOUSE_TYPE + 1.
    static std::string GetInhouseIconPath(INHOUSE_TYPE type);
    // "flag/{0}" for a two-letter country code (the rank's flags). Anything else, which could
    // point elsewhere in the assets, gives none.
    static std::string GetFlagPath(std::string_view country);

    // Ball picture size in pixels by the ball table's size: 28 for 3, 26 for 2, 24 otherwise.
    static int GetBallSize(int size);

    static const engine::Texture* GetBallIcon(int index);
    static const engine::Texture* GetBrick(BRICK_SHAPE shape, BRICK_COLOR_TYPE color);
    static const engine::Texture* GetBrick(int brickType, BRICK_SHAPE shape, BRICK_COLOR_TYPE color);
    static const engine::Texture* GetSplash(BRICK_SHAPE shape);
    static const engine::Texture* GetBuff(BUFF_TYPE type);
    static const engine::Texture* GetBrickEvent(BRICK_EVENT_TYPE type);
    static const engine::Texture* GetReadyBuff(BUFF_TYPE type);
    static const engine::Texture* GetReadyEventBrick(BRICK_EVENT_TYPE type);
    static const engine::Texture* GetItem(ITEM_TYPE type);
    static const engine::Texture* GetStartItem(START_ITEM_TYPE index);
    static const engine::Texture* GetCoinIcon(int index);
    static const engine::Texture* GetBGIcon(int index);
    static const engine::Texture* GetBG(int index);
    static const engine::Texture* GetHelpIcon(int index);
    static const engine::Texture* GetInhouseIcon(INHOUSE_TYPE type);
    static const engine::Texture* GetFlag(std::string_view country);
};
