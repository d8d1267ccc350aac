#pragma once

#include "ingame/GameState.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "round/RoundPopups.h"
#include "round/SceneGame.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A game scene on the real physics, built for one map of tests/round/maps, headless, with a new
// player in a temporary data folder. Popups are recorded, not shown; a test may hold one open.
// The round has started (INIT) when the constructor returns; static roots are rebuilt on both ends.
struct RoundWorld {
    struct Options {
        int level = 3;                       // the level the attempt counts as (3 has no free item)
        bool startAtReady = true;            // step until the opening show is over
        engine::SoundCues* sound = nullptr;  // the round's sounds; null: silent
    };
    explicit RoundWorld(const std::string& mapName);
    RoundWorld(const std::string& mapName, Options options);
    ~RoundWorld();
    RoundWorld(const RoundWorld&) = delete;
    RoundWorld& operator=(const RoundWorld&) = delete;

    struct Change {
        GAME_STATE state = GAME_STATE::NONE;
        double time = 0.0;  // game seconds
        long long frame = 0;
    };

    void Step(int frames = 1) { w.Step(frames); }
    void StepSeconds(float seconds) { w.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until `done` holds; false when it did not within `maxSeconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 60.0f);
    bool StepUntilState(GAME_STATE state, float maxSeconds = 60.0f);
    // Finger down, drag and up at a world point.
    void Touch(engine::Vector3 release);
    GAME_STATE state() const;

    // When the round last entered `state` (the last change to it), or null.
    const Change* LastChange(GAME_STATE state) const;
    int CountOf(GAME_STATE state) const;
    bool Passed(const std::vector<GAME_STATE>& sequence) const;

    int OpenCount(ROUND_POPUP popup) const { return popupOpens[static_cast<std::size_t>(popup)]; }

    std::string mapName;
    testing::ScopedTrace trace;
    testing_support::TempDir dir;
    testing_support::TestWorld w;
    std::unique_ptr<engine::PhysicsWorld> physics;
    SceneGame::Parts parts;
    GameManager* round = nullptr;

    std::vector<Change> changes;
    std::vector<int> scoreDeltas;  // every score change, as the difference to the last one
    // Per popup: how often it opened; whether it stays open until the test closes it.
    std::array<int, static_cast<std::size_t>(ROUND_POPUP::MAX)> popupOpens{};
    std::array<bool, static_cast<std::size_t>(ROUND_POPUP::MAX)> popupHeld{};
    std::array<bool, static_cast<std::size_t>(ROUND_POPUP::MAX)> popupOpen{};

private:
    engine::Event::Token m_stateToken = 0;
    engine::Event::Token m_scoreToken = 0;
    int m_lastScore = 0;
};
