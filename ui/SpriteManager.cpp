/*
 * Turns game values such as shapes, buff types and plain indexes into resource paths, then loads
 * the matching pictures. Each Get function without Path in its name builds its path through its
 * partner and hands it to Load, which skips the texture cache when the path is empty. Bad input is
 * mostly answered with an empty path, but the brick paths fall back to a default picture and log a
 * warning instead. The code keeps no state of its own, though the shorter brick overload depends
 * on the set in Data::Ingame::brickType.
 */
#include "ui/SpriteManager.h"

#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace {

// Brick sets are numbered from 1, so this is also the highest valid brickType.
constexpr int kBrickSets = 3;

// Turns the empty "no picture" path into null here, so the cache is never asked for an empty name.
const engine::Texture* Load(const std::string& path) {
    return path.empty() ? nullptr : engine::TextureCache::Instance().Get(path);
}

}  // namespace

std::string SpriteManager::GetBallIconPath(int index) {
    return index < 0 ? std::string() : engine::Format("balls/ball_{0:D2}", index);
}

// Reads the current set on every call, so the same shape and colour can give another path once
// brickType changes.
std::string SpriteManager::GetBrickPath(BRICK_SHAPE shape, BRICK_COLOR_TYPE color) {
    return GetBrickPath(Data::Ingame::brickType, shape, color);
}

std::string SpriteManager::GetBrickPath(int brickType, BRICK_SHAPE shape, BRICK_COLOR_TYPE color) {
    // These shapes return before the set and colour are looked at, so a bad set or colour logs
    // nothing for them.
    switch (shape) {
        case BRICK_SHAPE::unbreakable:
            return "Bricks/Common/Unbreakable";
        case BRICK_SHAPE::transparency:
            return "Bricks/Common/Transparancy";
        case BRICK_SHAPE::bomb:
            return "Bricks/Common/dynamite";
        default:
            break;
    }
    // File numbers start at 1 while enum values start at 0. In set 2, a shape of value 2 with no
    // case of its own and a colour of value 0 gives "Bricks/Bricks2/brick_1_3".
    int shapeNumber = static_cast<int>(shape) + 1;
    // Tested before the range check, so this shape borrows picture 1 without a warning whatever
    // its enum value is.
    if (shape == BRICK_SHAPE::open_and_close) {
        shapeNumber = 1;
    } else if (shapeNumber < 1 || shapeNumber > 5) {
        engine::Log::Warning("sprites: no brick shape " + std::to_string(static_cast<int>(shape)) +
                             ", drawn as a square");
        shapeNumber = 1;
    }
    if (brickType < 1 || brickType > kBrickSets) {
        engine::Log::Warning("sprites: no brick set " + std::to_string(brickType) + ", set 1 used");
        brickType = 1;
    }
    int colorNumber = static_cast<int>(color) + 1;
    // MAX is one past the last colour value, and colorNumber is already one higher than the value,
    // so equality with MAX is still valid and passing MAX itself is refused.
    if (colorNumber < 1 || colorNumber > static_cast<int>(BRICK_COLOR_TYPE::MAX)) {
        engine::Log::Warning("sprites: no brick colour " + std::to_string(static_cast<int>(color)) +
                             ", blue used");
        colorNumber = 1;
    }
    return engine::Format("Bricks/Bricks{0}/brick_{1}_{2}", brickType, colorNumber, shapeNumber);
}

std::string SpriteManager::GetSplashPath(BRICK_SHAPE shape) {
    const int value = static_cast<int>(shape);
    // The range ends at bomb, so the order of BRICK_SHAPE matters: a shape placed after bomb gets
    // no splash.
    if (shape == BRICK_SHAPE::unbreakable || value < 0 || value > static_cast<int>(BRICK_SHAPE::bomb)) {
        return {};
    }
    return engine::Format("Bricks/Common/SkillEffect{0:D2}",
                          shape == BRICK_SHAPE::open_and_close ? 1 : value + 1);
}

std::string SpriteManager::GetBuffPath(BUFF_TYPE type) {
    const int value = static_cast<int>(type);
    // SPLASH_BALL is the upper limit; a kind added after it gets no picture until this check and
    // the one in GetReadyBuffPath are moved.
    if (value < 0 || value > static_cast<int>(BUFF_TYPE::SPLASH_BALL)) {
        return {};
    }
    return engine::Format("Bricks/BuffBricks/buff_{0:D2}", value + 1);
}

std::string SpriteManager::GetBrickEventPath(BRICK_EVENT_TYPE type) {
    const int value = static_cast<int>(type);
    // Only the upper end is checked. A negative value goes on, counts as below missile and so gets
    // picture 1, unlike in GetReadyEventBrickPath, which returns an empty path for it.
    if (value > static_cast<int>(BRICK_EVENT_TYPE::saw_left)) {
        return {};
    }
    // Every bomb kind shares the flame; its arrows are separate parts of the brick view.
    const bool bomb = type < BRICK_EVENT_TYPE::missile || type == BRICK_EVENT_TYPE::bomb_x;
    return engine::Format("Bricks/EventBricks/event_{0:D2}", bomb ? 1 : value + 1);
}

std::string SpriteManager::GetReadyBuffPath(BUFF_TYPE type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > static_cast<int>(BUFF_TYPE::SPLASH_BALL)) {
        return {};
    }
    const bool addBall = type == BUFF_TYPE::ADD_BALL_1 || type == BUFF_TYPE::ADD_BALL_2 ||
                         type == BUFF_TYPE::ADD_BALL_3 || type == BUFF_TYPE::ADD_BALL_4 ||
                         type == BUFF_TYPE::ADD_BALL_5;
    // The value is used without the + 1 of GetBuffPath, so the two picture sets are numbered
    // differently: a kind of value 6 that is no extra ball is 06 here and 07 on a brick.
    return engine::Format("ready/buff_{0:D2}", addBall ? 0 : value);
}

std::string SpriteManager::GetReadyEventBrickPath(BRICK_EVENT_TYPE type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > static_cast<int>(BRICK_EVENT_TYPE::saw_left)) {
        return {};
    }
    return engine::Format("ready/event_{0:D2}", value);
}

std::string SpriteManager::GetItemPath(ITEM_TYPE type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > static_cast<int>(ITEM_TYPE::REMOVE_LASTLINE)) {
        return {};
    }
    return engine::Format("item/item_icon_{0:D2}", value + 1);
}

std::string SpriteManager::GetStartItemPath(START_ITEM_TYPE index) {
    const int value = static_cast<int>(index);
    if (value < 0 || value > static_cast<int>(START_ITEM_TYPE::SPLASH)) {
        return {};
    }
    // The folder is shared with GetItemPath, so only the file prefix keeps the two number series
    // apart.
    return engine::Format("item/starItem_icon_{0:D2}", value + 1);
}

std::string SpriteManager::GetCoinIconPath(int index) {
    return index < 0 ? std::string() : engine::Format("gems/gem{0}", index);
}

std::string SpriteManager::GetBGIconPath(int index) {
    return index < 0 ? std::string() : engine::Format("icon_bg/icon_{0:D2}", index);
}

std::string SpriteManager::GetBGPath(int index) {
    // Only negative indexes are refused; there is no upper limit, so an index past the last
    // picture still yields a path and the miss shows up at loading.
    return index < 0 ? std::string() : engine::Format("bg/bg{0:D2}", index);
}

std::string SpriteManager::GetHelpIconPath(int index) {
    return index < 0 ? std::string() : engine::Format("help/{0:D2}", index);
}

std::string SpriteManager::GetInhouseIconPath(INHOUSE_TYPE type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > static_cast<int>(INHOUSE_TYPE::PROMO_GAME_C)) {
        return {};
    }
    return engine::Format("inhouse/inhouse_{0:D2}", value + 1);
}

std::string SpriteManager::GetFlagPath(std::string_view country) {
    // The code comes from outside (a leaderboard entry); only a bare code may become a path.
    if (country.size() != 2 || country[0] < 'A' || country[0] > 'Z' || country[1] < 'A' || country[1] > 'Z') {
        return {};
    }
    return "flag/" + std::string(country);
}

int SpriteManager::GetBallSize(int size) {
    if (size == 3) {
        return 28;
    }
    if (size == 2) {
        return 26;
    }
    // Not a growing scale: a size of 4 gets 24, the same as 1.
    return 24;
}

const engine::Texture* SpriteManager::GetBallIcon(int index) {
    return Load(GetBallIconPath(index));
}
// The brick path is never empty, so a null here means the picture could not be had, not that the
// shape has none.
const engine::Texture* SpriteManager::GetBrick(BRICK_SHAPE shape, BRICK_COLOR_TYPE color) {
    return Load(GetBrickPath(shape, color));
}
const engine::Texture* SpriteManager::GetBrick(int brickType, BRICK_SHAPE shape, BRICK_COLOR_TYPE color) {
    return Load(GetBrickPath(brickType, shape, color));
}
const engine::Texture* SpriteManager::GetSplash(BRICK_SHAPE shape) {
    return Load(GetSplashPath(shape));
}
const engine::Texture* SpriteManager::GetBuff(BUFF_TYPE type) {
    return Load(GetBuffPath(type));
}
const engine::Texture* SpriteManager::GetBrickEvent(BRICK_EVENT_TYPE type) {
    return Load(GetBrickEventPath(type));
}
const engine::Texture* SpriteManager::GetReadyBuff(BUFF_TYPE type) {
    return Load(GetReadyBuffPath(type));
}
const engine::Texture* SpriteManager::GetReadyEventBrick(BRICK_EVENT_TYPE type) {
    return Load(GetReadyEventBrickPath(type));
}
const engine::Texture* SpriteManager::GetItem(ITEM_TYPE type) {
    return Load(GetItemPath(type));
}
const engine::Texture* SpriteManager::GetStartItem(START_ITEM_TYPE index) {
    return Load(GetStartItemPath(index));
}
const engine::Texture* SpriteManager::GetCoinIcon(int index) {
    return Load(GetCoinIconPath(index));
}
const engine::Texture* SpriteManager::GetBGIcon(int index) {
    return Load(GetBGIconPath(index));
}
const engine::Texture* SpriteManager::GetBG(int index) {
    return Load(GetBGPath(index));
}
const engine::Texture* SpriteManager::GetHelpIcon(int index) {
    return Load(GetHelpIconPath(index));
}
const engine::Texture* SpriteManager::GetInhouseIcon(INHOUSE_TYPE type) {
    return Load(GetInhouseIconPath(type));
}
const engine::Texture* SpriteManager::GetFlag(std::string_view country) {
    return Load(GetFlagPath(country));
}
