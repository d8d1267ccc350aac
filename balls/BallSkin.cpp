/*
 * Reads the chosen ball from the loaded ball table and replaces unusable values with defaults, so
 * callers can use the result unchecked.
 */
#include "balls/BallSkin.h"

#include "data/DataLoad.h"

#include "engine/core/Log.h"
#include "tables/ConstData.h"

#include <cmath>

BallSkin BallSkin::Selected() {
    BallSkin skin;
    skin.radius = ConstData::ballMediumRadius;
    std::shared_ptr<BallData> ball;
    for (const auto& b : Data::Ball::ballDatas) {
        if (b && b->saveData && b->saveData->isSelect) {
            ball = b;
            break;
        }
    }
    if (!ball) {
        // Warns once per run, and not while the table is empty; that case returns the default skin
        // silently.
        static bool logged = false;
        if (!logged && !Data::Ball::ballDatas.empty()) {
            logged = true;
            engine::Log::Warning("no ball is selected; the balls use skin 0 at the medium size");
        }
        return skin;
    }
    skin.index = ball->index;
    if (std::isfinite(ball->radius) && ball->radius > 0.0f) {
        skin.radius = ball->radius;
    }
    // A negative bonus counts as none.
    skin.addBallCount = ball->addBallCount > 0 ? ball->addBallCount : 0;
    return skin;
}
