#pragma once

#include "ingame/IngameData.h"
#include "tests/support/TestWorld.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Rng.h"
#include "field/FieldEffects.h"
#include "field/FieldHost.h"
#include "field/GameBrickManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Sounds and state steps the field asked for.
struct RecordingHost : FieldHost, engine::SoundCues {
    void SetStateCheck() override {
        ++checkCount;
        FieldHost::SetStateCheck();
    }
    void Play(std::string_view name) override { sounds.emplace_back(name); }
    int SoundCount(std::string_view name) const;

    int checkCount = 0;
    std::vector<std::string> sounds;
};

// A brick field built from one map of tests/field/maps, with bare brick and item views, a
// recording effect manager and host, and a round stand-in that records what the field reports.
// The first fill has run when the constructor returns. Everything static is reset afterwards.
struct FieldWorld {
    explicit FieldWorld(const std::string& mapName, std::uint64_t seed = 7);
    ~FieldWorld();
    FieldWorld(const FieldWorld&) = delete;
    FieldWorld& operator=(const FieldWorld&) = delete;

    GameTilePtr At(int x, int y) const;
    std::shared_ptr<BaseBrickData> BrickAt(int x, int y) const;
    std::shared_ptr<GameBuffData> BuffAt(int x, int y) const;
    int HpAt(int x, int y) const;
    // A ball of the default layer hits the brick at (x, y).
    void Hit(int x, int y, int layer = kBallLayer);
    // Runs the turn change to its end (CHECK or, when the round is CLEAR, nothing).
    void TurnChange();
    // Steps frames until the routine ends; false when it did not within `maxFrames`.
    bool RunToEnd(const engine::RoutineHandle& handle, int maxFrames = 600);
    void StepSeconds(float seconds);
    // How often the field reported the brick destroyed.
    int ExplosionCount(const std::shared_ptr<BaseBrickData>& brick) const;
    bool InMission(const std::shared_ptr<BaseBrickData>& brick) const;

    static constexpr int kBallLayer = 3;
    static constexpr int kSplashLayer = 4;

    struct Explosion {
        std::shared_ptr<BaseBrickData> brick;
        bool isForce = false;
    };

    std::string mapName;
    // Every failure while the field lives names its map.
    testing::ScopedTrace trace;
    testing_support::TestWorld world;
    RecordingFieldEffects effects;
    RecordingHost host;
    GameBrickManager* manager = nullptr;
    std::vector<Explosion> explosions;
    std::vector<std::shared_ptr<GameBuffData>> touchedBuffs;
    // Optional extra reaction of the round to a destroyed brick (the big bomb, say).
    std::function<void(const std::shared_ptr<BaseBrickData>&, bool)> onExplosion;
};
