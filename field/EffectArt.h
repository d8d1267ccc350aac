#pragma once

#include "art/ArtPaths.h"
#include "ingame/FieldRecords.h"

#include "engine/core/Format.h"
#include "engine/core/Math.h"

#include <array>
#include <string>

// Pictures, colours and drawing order of the field effects, kept in one place so the look can
// follow the art without touching the effects. Picture paths are resource paths; a missing
// picture is logged once by the texture cache and draws nothing.
namespace EffectArt {

namespace Field = ArtPaths::Field;

// Item and start-item pictures follow the sprite manager's naming rules.
inline std::string BuffSprite(BUFF_TYPE type) {
    return engine::Format("Bricks/BuffBricks/buff_{0:D2}", static_cast<int>(type) + 1);
}
inline std::string StartItemSprite(int index) {
    return engine::Format("item/starItem_icon_{0:D2}", index + 1);
}
inline std::string BallIcon(int index) {
    return engine::Format("balls/ball_{0:D2}", index);
}

// Brick fills (top colour) by BRICK_COLOR_TYPE: shards take the colour of the brick they came from.
inline constexpr std::array<unsigned, 9> kBrickHex = {0x4F8DFF, 0x3FD07A, 0xA6E85A, 0x48E0C8, 0xFF9F43,
                                                      0xFF78B8, 0xA97BFF, 0xFF5A5F, 0xFFD84A};
inline engine::Color BrickColor(BRICK_COLOR_TYPE color) {
    const int i = static_cast<int>(color);
    return engine::Color::FromHex(i >= 0 && i < static_cast<int>(kBrickHex.size()) ? kBrickHex[i] : 0xFFFFFF);
}

inline constexpr engine::Color kBlastBeam = engine::Color::FromHex(0xFFF1B8);
inline constexpr engine::Color kLaserBeam = engine::Color::FromHex(0xFF4D7A);
inline constexpr engine::Color kLightning = engine::Color::FromHex(0xBFF6FF);
inline constexpr engine::Color kGem = engine::Color::FromHex(0x3DF0FF);
inline constexpr engine::Color kStar = engine::Color::FromHex(0xFFD84A);
inline constexpr engine::Color kDanger = engine::Color::FromHex(0xFF4D5E);
inline constexpr engine::Color kBoom = engine::Color::FromHex(0xFF9F43);

// Sorting orders: effects draw above the bricks and items (which stay below 100).
inline constexpr int kOrderAlert = 100;
inline constexpr int kOrderTarget = 105;
inline constexpr int kOrderExplosion = 110;
inline constexpr int kOrderLaser = 112;
inline constexpr int kOrderBlast = 115;
inline constexpr int kOrderLightning = 120;
inline constexpr int kOrderMissile = 130;
inline constexpr int kOrderScore = 150;
inline constexpr int kOrderFlying = 160;

}  // namespace EffectArt
