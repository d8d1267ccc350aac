/*
 * Builds the small playing field that the ball and item tests share, and clears the static game
 * state before and after each one. Construction runs in a fixed order: the static reset, the tree
 * and physics, the templates, the walls and floor, and last the manager with its two roots. The
 * helpers then add boxes, bricks, items and loose balls, whose callbacks write into the world's
 * own lists for the tests to read.
 */
#include "tests/balls/BallWorld.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "balls/GameWall.h"
#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/time/Time.h"
#include "field/GameGuardBrick.h"
#include "tables/PhysicsTable.h"

namespace balls_test {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

void RegisterFieldTemplates() {
    // A static local is initialized once per process, so the templates are registered a single
    // time however many worlds are built.
    static const bool registered = [] {
        for (const char* name :
             {"GameSquareBrick", "GameBigBrick", "GamePolygonBrick", "GameCircleBrick", "GameOpenCloseBrick",
              "GameUnbreakeBrick", "GameTransparentBrick", "GameBombBrick"}) {
            // Capturing the bare pointer is fine, since the names are string literals and outlive
            // the registry's use of them.
            engine::Registry::RegisterTemplate(name, [name](engine::SceneTree& tree, Node* parent) {
                Node* n = tree.CreateNode(name, parent);
                n->SetLayer(engine::PhysicsLayers::NameToLayer("block"));
                engine::BoxColliderDef box;
                box.size = {0.64f, 0.64f};
                // Half the height as offset puts the node's origin at the bottom middle of the
                // box. With 0.64 in a 0.65 pitch, neighbouring bricks stay 0.01 apart.
                box.offset = {0.0f, 0.32f};
                n->AddBehaviour<engine::BoxCollider>(box);
                n->AddBehaviour<StandInBrick>();
                return n;
            });
        }
        engine::Registry::RegisterTemplate("GameGuardBrick", [](engine::SceneTree& tree, Node* parent) {
            Node* n = tree.CreateNode("GameGuardBrick", parent);
            n->AddBehaviour<GameGuardBrick>();
            return n;
        });
        GameBuffItemView::RegisterTemplate();
        GameBallItem::RegisterTemplate();
        return true;
    }();
    (void)registered;
}

// The layers member is declared ahead of the tree and the physics, so this runs before either is
// built. The fixed seed makes random choices repeat from one world to the next.
BallWorld::Layers::Layers() {
    PhysicsTable::UseDefaults();
    Controller::Ingame::Reset();
    Data::Ball::ballDatas.clear();
    engine::Rng::Global().Seed(1);
}

BallWorld::BallWorld() : BallWorld(Options{}) {}

BallWorld::BallWorld(Options o) : options(o) {
    RegisterFieldTemplates();
    // Steps advances frames of this same length, which gives one physics step per frame.
    engine::Time::SetFixedDeltaTime(kStep);
    physics.AttachTo(w.loop);
    Data::Ingame::mapX = o.mapX;
    Data::Ingame::mapY = 13;

    if (o.walls) {
        // The side walls reach one unit past the floor line and past the ceiling. With a ceiling
        // of 9 they run from -6 to 5, so the corners are closed.
        const float midY = kFloorY + o.ceiling * 0.5f;
        const float height = o.ceiling + 2.0f;
        // The centre lies half a thickness outside, which puts the inner face exactly at
        // halfWidth.
        GameWall::Create(w.tree, nullptr, "WallLeft", {-o.halfWidth - 0.25f, midY}, {0.5f, height}, false);
        GameWall::Create(w.tree, nullptr, "WallRight", {o.halfWidth + 0.25f, midY}, {0.5f, height}, false);
        GameWall::Create(w.tree, nullptr, "WallTop", {0.0f, kFloorY + o.ceiling + 0.25f},
                         {2.0f * o.halfWidth + 1.0f, 0.5f}, true);
    }
    Node* floorNode =
        Box("Floor", {0.0f, kFloorY - kFloorGap - 0.25f}, {2.0f * o.halfWidth + 1.0f, 0.5f}, "end", "end");
    floor = floorNode->AddBehaviour<FloorProbe>();

    mapRoot = w.Make("RootMap");
    // Column 0 is centred at -3.25, so column 5 of the default eleven falls on x = 0.
    mapRoot->SetPosition({-5.0f * kCellPitch, kFloorY, 0.0f});
    ballRoot = mapRoot->CreateChild("RootBall");
    ballRoot->SetPosition({o.rootX, kFloorY, 0.0f});

    Node* m = w.Make("BallManager");
    manager = m->AddBehaviour<GameBallManager>();
    // Both roots are set before Init runs.
    manager->m_transRootMap = mapRoot;
    manager->m_transRootBall = ballRoot;
    // The callback holds this world's address, which stays valid because the world cannot be
    // copied.
    manager->Init([this] { ++arrivals; }, &sound);
    Steps(1);  // every behaviour has started, as in a running scene
}

BallWorld::~BallWorld() {
    // The body runs before the members are destroyed, so the static state is reset while the
    // manager still exists.
    Controller::Ingame::Reset();
    Data::Ball::ballDatas.clear();
}

bool BallWorld::StepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int k = 0; k < maxSteps; ++k) {
        // Testing before each step means that a condition which already holds costs no step, and
        // the state is seen right after the step that met it.
        if (done()) {
            return true;
        }
        Steps(1);
    }
    return done();
}

Node* BallWorld::Box(std::string name, Vector2 center, Vector2 size, const char* layer, const char* tag) {
    Node* n = w.Make(std::move(name));
    n->SetPosition(Vector3(center, 0.0f));
    n->SetLayer(engine::PhysicsLayers::NameToLayer(layer));
    if (tag) {
        n->SetTag(tag);
    }
    engine::BoxColliderDef def;
    def.size = size;
    n->AddBehaviour<engine::BoxCollider>(def);
    return n;
}

StandInBrick* BallWorld::Brick(Vector2 anchor) {
    Node* n = w.tree.Instantiate("GameSquareBrick");
    n->SetPosition(Vector3(anchor, 0.0f));
    auto* brick = n->GetBehaviour<StandInBrick>();
    auto data = std::make_shared<GameNormalBrickData>();
    // With 1000 hit points and a callback that just logs, the brick stays through many contacts.
    data->hp = 1000;
    brick->SetData(data, [this](const std::shared_ptr<BaseBrickData>& b, int layer) {
        hits.push_back({b, layer, static_cast<int>(engine::Time::frameCount())});
    });
    return brick;
}

GameBuffItemView* BallWorld::Item(BUFF_TYPE type, Vector2 anchor) {
    Node* n = GameBuffItemView::Build(w.tree, nullptr);
    n->SetPosition(Vector3(anchor, 0.0f));
    auto* view = n->GetBehaviour<GameBuffItemView>();
    auto data = std::make_shared<GameBuffData>();
    data->type = type;
    view->SetData(data, [this](const std::shared_ptr<GameBuffData>& b) { touches.push_back(b); });
    // Links the record back to its view, as the removal of an item relies on finding it there.
    data->buffItem = view;
    return view;
}

GameBallItem* BallWorld::LooseBall(Vector2 at) {
    Node* n = GameBallItem::Build(w.tree, nullptr);
    n->SetPosition(Vector3(at, 0.0f));
    auto* ball = n->GetBehaviour<GameBallItem>();
    // Without a manager, a landing is recorded by its x and a saw contact by a count, and the ball
    // goes back to no list.
    ball->Init([this](GameBallItem&, float x) { looseLandings.push_back(x); },
               [this](GameBallItem&) { ++looseSawed; });
    return ball;
}

}  // namespace balls_test
