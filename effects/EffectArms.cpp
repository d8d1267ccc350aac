#include "effects/EffectArms.h"

#include <algorithm>
#include <cmath>

namespace {

float Diagonal(int steps) {
    const float d = static_cast<float>(std::max(steps, 0)) + 0.5f;
    return std::sqrt(d * d + d * d) * EffectArms::kCell;
}

float Straight(int cells) {
    return (static_cast<float>(std::max(cells, 0)) + 0.5f) * EffectArms::kCell;
}

float Wrap(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

BeamArms Make(float angle, std::initializer_list<BeamArms::Arm> arms) {
    BeamArms out;
    out.angle = angle;
    for (const BeamArms::Arm& arm : arms) {
        out.arms[static_cast<std::size_t>(out.count++)] = arm;
    }
    return out;
}

}  // namespace

float BeamArms::LengthToward(float fieldAngle) const {
    for (int i = 0; i < count; ++i) {
        const float diff = Wrap(angle + arms[static_cast<std::size_t>(i)].localAngle - fieldAngle);
        if (diff < 0.01f || diff > 359.99f) {
            return arms[static_cast<std::size_t>(i)].length;
        }
    }
    return -1.0f;
}

float EffectArms::UpRight(int x, int y, int mapX, int mapY) {
    return Diagonal(std::min(mapX - 1 - x, mapY - y));
}
float EffectArms::UpLeft(int x, int y, int, int mapY) {
    return Diagonal(std::min(x, mapY - y));
}
float EffectArms::DownRight(int x, int y, int mapX, int) {
    return Diagonal(std::min(mapX - 1 - x, y));
}
float EffectArms::DownLeft(int x, int y, int, int) {
    return Diagonal(std::min(x, y));
}

BeamArms EffectArms::BoomLine(BRICK_EVENT_TYPE eventType, int x, int y, int mapX, int mapY) {
    if (eventType == BRICK_EVENT_TYPE::bomb_left_right) {
        return Make(0.0f, {{0.0f, Straight(mapX - 1 - x)}, {180.0f, Straight(x)}});
    }
    // Turned 90°: the object's +x points up the column.
    return Make(90.0f, {{0.0f, Straight(mapY - y)}, {180.0f, Straight(y)}});
}

BeamArms EffectArms::BoomCross(bool isCross, int x, int y, int mapX, int mapY) {
    if (isCross) {
        return Make(0.0f, {{0.0f, Straight(mapX - 1 - x)},
                           {90.0f, Straight(mapY - y)},
                           {180.0f, Straight(x)},
                           {270.0f, Straight(y)}});
    }
    // Turned −45°: +x points down-right, +y up-right.
    return Make(-45.0f, {{0.0f, DownRight(x, y, mapX, mapY)},
                         {90.0f, UpRight(x, y, mapX, mapY)},
                         {180.0f, UpLeft(x, y, mapX, mapY)},
                         {270.0f, DownLeft(x, y, mapX, mapY)}});
}

BeamArms EffectArms::Laser(BUFF_TYPE type, int x, int y, int mapX, int mapY) {
    // The laser picture stands upright: its arms run along the object's ±y first.
    switch (type) {
        case BUFF_TYPE::LASER_UPDOWN:
            return Make(0.0f, {{90.0f, Straight(mapY - y)}, {270.0f, Straight(y)}});
        case BUFF_TYPE::LASER_LEFTRIGHT:
            return Make(-90.0f, {{90.0f, Straight(mapX - 1 - x)}, {270.0f, Straight(x)}});
        case BUFF_TYPE::LASER_CROSS:
            return Make(0.0f, {{90.0f, Straight(mapY - y)},
                               {270.0f, Straight(y)},
                               {0.0f, Straight(mapX - 1 - x)},
                               {180.0f, Straight(x)}});
        case BUFF_TYPE::LASER_X:
            return Make(-45.0f, {{90.0f, UpRight(x, y, mapX, mapY)},
                                 {270.0f, DownLeft(x, y, mapX, mapY)},
                                 {0.0f, DownRight(x, y, mapX, mapY)},
                                 {180.0f, UpLeft(x, y, mapX, mapY)}});
        default:
            return {};
    }
}
