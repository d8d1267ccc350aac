#pragma once

#include "tests/support/SoundLog.h"
#include "tests/support/TestWorld.h"

#include "balls/GameBallItem.h"
#include "balls/GameBallManager.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "field/GameBrickItem.h"
#include "field/GameBuffItemView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace balls_test {

constexpr float kStep = 0.02f;
constexpr float kFloorY = -5.0f;   // the floor line: where balls launch and land
constexpr float kFloorGap = 0.2f;  // the floor's top lies this far below the line
constexpr float kCellPitch = 0.65f;

// Where balls touched the floor, as the floor sees it.
struct FloorProbe : engine::Behaviour {
    FloorProbe() { points.reserve(1024); }
    std::vector<engine::Vector2> points;
    void OnCollisionEnter(const engine::Collision& c) override { points.push_back(c.point); }
};

// A brick as the drawn kinds will be: a static box on "block" whose ball contacts reach the field
// manager (here a recording callback) with the ball's layer.
struct StandInBrick : GameBrickItem {
    void OnCollisionEnter(const engine::Collision& c) override { OnBallContact(c.layer()); }
};

// Bare views with real colliders under the field manager's template names.
void RegisterFieldTemplates();

// A field of balls on the real physics: side and top walls, the floor, a ball manager with its
// ball root on the floor line, and the stand-ins the tests put in the field. World x = 0 is the
// middle. Static roots are reset on both ends; one physics step per frame.
struct BallWorld {
    struct Options {
        float halfWidth = 3.575f;  // inner half width of the walls (an 11-column field)
        float ceiling = 9.0f;      // inner height of the top wall above the floor line
        float rootX = 0.0f;        // world x of the ball root
        int mapX = 11;
        bool walls = true;
    };
    BallWorld();
    explicit BallWorld(Options options);
    ~BallWorld();
    BallWorld(const BallWorld&) = delete;
    BallWorld& operator=(const BallWorld&) = delete;

    void Steps(int n) { w.Step(n, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    // Steps until `done` holds; false when it did not within `maxSteps`.
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 3000);

    engine::Node* Box(std::string name, engine::Vector2 center, engine::Vector2 size, const char* layer,
                      const char* tag = nullptr);
    // A brick stand-in whose anchor (bottom middle of its cell) is at `anchor`.
    StandInBrick* Brick(engine::Vector2 anchor);
    // A drawn item view at `anchor`, bound to a fresh record; touches are counted in `touches`.
    GameBuffItemView* Item(BUFF_TYPE type, engine::Vector2 anchor);
    // A ball outside the manager; floor and saw contacts are recorded.
    GameBallItem* LooseBall(engine::Vector2 at);

    struct Hit {
        std::shared_ptr<BaseBrickData> brick;
        int layer = 0;
        int step = 0;
    };

    Options options;
    struct Layers {
        Layers();
    } layers;
    testing_support::TestWorld w;
    engine::PhysicsWorld physics{w.tree};
    engine::Node* mapRoot = nullptr;
    engine::Node* ballRoot = nullptr;
    GameBallManager* manager = nullptr;
    FloorProbe* floor = nullptr;
    int arrivals = 0;
    SoundLog sound;
    std::vector<Hit> hits;
    std::vector<std::shared_ptr<GameBuffData>> touches;
    std::vector<float> looseLandings;
    int looseSawed = 0;
};

}  // namespace balls_test
