#pragma once

#include "ingame/FieldRecords.h"
#include "tests/support/SoundLog.h"
#include "tests/support/TestWorld.h"

#include "effects/GameEffectManager.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A scene with one effect manager over an 11 x 13 field, the sounds it plays recorded. Static
// state (the in-game record, the sound hook) is reset afterwards.
struct EffectsWorld {
    EffectsWorld();
    ~EffectsWorld();
    EffectsWorld(const EffectsWorld&) = delete;
    EffectsWorld& operator=(const EffectsWorld&) = delete;

    static constexpr float kDt = 1.0f / 60.0f;

    void StepSeconds(float seconds) { world.Step(static_cast<int>(seconds / kDt + 0.5f)); }
    // Steps until `done` holds (checked after every frame); false if it did not within `seconds`.
    template <class Pred>
    bool StepUntil(Pred done, float seconds = 10.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (done()) {
                return true;
            }
            world.Step();
        }
        return done();
    }
    // Nodes below the effect root, switched on or not.
    int EffectNodeCount() const;
    int ActiveEffectCount() const;
    int SoundCount(std::string_view name) const;

    static std::shared_ptr<GameNormalBrickData> Brick(int x, int y,
                                                      BRICK_COLOR_TYPE color = BRICK_COLOR_TYPE::blue,
                                                      BRICK_SHAPE shape = BRICK_SHAPE::square);

    testing_support::TestWorld world;
    GameEffectManager* manager = nullptr;
    SoundLog sound;
    std::vector<std::string>& sounds = sound.cues;
};
