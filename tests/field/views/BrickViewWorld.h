#pragma once

#include "ingame/FieldRecords.h"
#include "ingame/TableMap.h"
#include "tests/support/SoundLog.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "field/GameBrickItem.h"

#include <memory>
#include <string>
#include <vector>

namespace brick_views_test {

constexpr float kStep = 0.02f;
constexpr float kPitch = 0.65f;

// What a ball was told about its contacts.
struct BallProbe : engine::Behaviour {
    std::vector<std::string> tags;
    void OnCollisionEnter(const engine::Collision& c) override { tags.push_back(c.tag()); }
};

// Drawn brick views on a real physics world: the shipped brick tables loaded, the brick views
// and the effect templates registered, a field root (scale 11 / mapX) with a block root under it
// at the world origin, one physics step per frame. Static roots are reset on both ends.
struct BrickViewWorld {
    explicit BrickViewWorld(int mapX = 11);
    ~BrickViewWorld();
    BrickViewWorld(const BrickViewWorld&) = delete;
    BrickViewWorld& operator=(const BrickViewWorld&) = delete;

    // A record as the level map would make it.
    static std::shared_ptr<BaseBrickData> Record(BRICK_SHAPE t, int hp = 10, int color = 0, int rotation = 0,
                                                 BRICK_EVENT_TYPE e = BRICK_EVENT_TYPE::NONE, int w = 1,
                                                 int h = 1);
    // The view the field manager would make for the record, placed at cell (x, y) and bound with
    // a callback that records every hit in `hits`.
    GameBrickItem* Place(const std::shared_ptr<BaseBrickData>& brick, int x = 0, int y = 0);
    template <class View>
    View* PlaceAs(const std::shared_ptr<BaseBrickData>& brick, int x = 0, int y = 0) {
        return dynamic_cast<View*>(Place(brick, x, y));
    }
    // World point of the middle of cell (x, y).
    engine::Vector2 CellCentre(int x, int y) const;
    // A dynamic ball on `layer` moving at `velocity`.
    engine::Node* Ball(engine::Vector2 at, engine::Vector2 velocity, const char* layer = "ball",
                       float radius = 0.12f);

    void Steps(int n) { w.Step(n, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    struct Hit {
        std::shared_ptr<BaseBrickData> brick;
        int layer = 0;
    };
    std::vector<Hit> hits;
    SoundLog sound;
    std::vector<std::string>& sounds = sound.cues;

    struct Statics {
        explicit Statics(int mapX);
    } statics;  // before the world: tables, layers and the in-game record first
    testing_support::TestWorld w;
    engine::PhysicsWorld physics{w.tree};
    engine::Node* fieldRoot = nullptr;
    engine::Node* blockRoot = nullptr;
};

}  // namespace brick_views_test
