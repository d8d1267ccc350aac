/*
 * Builds the world the field tests run in: a real GameBrickManager on a map read from JSON, with
 * recorders for effects, sounds and round checks. The constructor resets and fills the global
 * round state before it creates the manager, then runs the first fill to its end, so a test starts
 * with a settled field. The callbacks given to Init log explosions and touched items. As the round
 * state is global, worlds alive at the same time share it.
 */
#include "tests/field/FieldWorld.h"

#include "ingame/TableMap.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Json.h"
#include "field/GameBrickItem.h"
#include "field/GameBuffItem.h"
#include "field/GameGuardBrick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using D = Data::Ingame;

// Registers a template that is just one node with the given behaviour. The stored function keeps
// the name as a plain pointer, so the name must outlive the registry entry; the callers pass
// string literals.
template <class View>
void RegisterBare(const char* name) {
    engine::Registry::RegisterTemplate(name, [name](engine::SceneTree& tree, engine::Node* parent) {
        engine::Node* node = tree.CreateNode(name, parent);
        node->AddBehaviour<View>();
        return node;
    });
}

void RegisterTemplates() {
    // A static local is initialised once, so the templates are registered a single time however
    // many worlds a run creates.
    static const bool registered = [] {
        for (const char* name :
             {"GameSquareBrick", "GameBigBrick", "GamePolygonBrick", "GameCircleBrick", "GameOpenCloseBrick",
              "GameUnbreakeBrick", "GameTransparentBrick", "GameBombBrick"}) {
            RegisterBare<GameBrickItem>(name);
        }
        RegisterBare<GameBuffItem>("GameBuffItem");
        RegisterBare<GameGuardBrick>("GameGuardBrick");
        return true;
    }();
    (void)registered;
}

TableMap LoadMap(const std::string& name) {
    const auto path = testing_support::TestSourceDir() / "field" / "maps" / (name + ".json");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto map = engine::json::FromText<TableMap>(text.str());
    // A map that cannot be read is reported as a failure, and an empty map is returned so that the
    // caller still gets a value.
    EXPECT_TRUE(in && map) << "map " << name << " could not be read";
    TableMap result = map ? *map : TableMap{};
    result.name = name;
    return result;
}

}  // namespace

int RecordingHost::SoundCount(std::string_view name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// The trace member adds the map's name to failures reported while this world is alive.
FieldWorld::FieldWorld(const std::string& name, std::uint64_t seed)
    : mapName(name), trace(__FILE__, __LINE__, "map " + name) {
    RegisterTemplates();
    // Seeding comes before the map and the manager are set up, so a given seed repeats the same
    // random choices in each run.
    engine::Rng::Global().Seed(seed);
    Controller::Ingame::Reset();
    const TableMap map = LoadMap(name);
    D::mapX = map.w;
    D::mapY = GetMapY(map.w);
    Controller::Ingame::SetBlockData(map);

    engine::Node* node = world.Make("BrickManager");
    manager = node->AddBehaviour<GameBrickManager>();
    manager->m_effectManager = &effects;
    manager->m_ballSplashLayer = kSplashLayer;
    manager->Init(
        [this](const std::shared_ptr<BaseBrickData>& brick, bool isForce) {
            // Logged before the test's own handler runs, because that handler may set off more
            // explosions, and the log then keeps the order in which they began.
            explosions.push_back({brick, isForce});
            if (onExplosion) {
                onExplosion(brick, isForce);
            }
        },
        [this](const std::shared_ptr<GameBuffData>& buff) {
            buff->isCollision = true;
            touchedBuffs.push_back(buff);
        },
        &host, &host);
    // EXPECT and not ASSERT, since the fatal form returns from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(RunToEnd(manager->StartRoutine(manager->SetFirstBrick()))) << "first fill of " << name;
    EXPECT_EQ(manager->brickAppearEffectCount(), 0) << name;
}

FieldWorld::~FieldWorld() {
    Controller::Ingame::Reset();
}

GameTilePtr FieldWorld::At(int x, int y) const {
    return D::m_arrayTiles.Get(x, y);
}

std::shared_ptr<BaseBrickData> FieldWorld::BrickAt(int x, int y) const {
    return TileAs<BaseBrickData>(At(x, y));
}

std::shared_ptr<GameBuffData> FieldWorld::BuffAt(int x, int y) const {
    return TileAs<GameBuffData>(At(x, y));
}

// Gives -1 for a cell without a brick, so a destroyed brick cannot be mistaken for one with 0
// points.
int FieldWorld::HpAt(int x, int y) const {
    auto brick = BrickAt(x, y);
    return brick ? brick->hp : -1;
}

void FieldWorld::Hit(int x, int y, int layer) {
    auto brick = BrickAt(x, y);
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_TRUE(brick) << mapName << ": no brick at (" << x << ", " << y << ")";
    manager->OnCollisionBrick(brick, layer);
}

void FieldWorld::TurnChange() {
    manager->SetNextRound();
    // The limit of 600 frames, ten seconds at 60 a second, turns a turn change that never ends
    // into a failure and not a hang.
    for (int frame = 0; frame < 600 && manager->IsNextRoundRunning(); ++frame) {
        world.Step();
    }
    EXPECT_FALSE(manager->IsNextRoundRunning()) << mapName << ": turn change did not end";
}

// Steps until the routine ends or the frames run out, and tells which it was. A routine that has
// already ended costs no step.
bool FieldWorld::RunToEnd(const engine::RoutineHandle& handle, int maxFrames) {
    for (int frame = 0; frame < maxFrames && handle.IsRunning(); ++frame) {
        world.Step();
    }
    return !handle.IsRunning();
}

void FieldWorld::StepSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.51 s is 30.6 frames, 31.1 after the addition, so
    // 31 steps.
    world.Step(static_cast<int>(seconds * 60.0f + 0.5f));
}

// Counts log entries for this very brick object, so a result above 1 means that the same brick was
// reported as exploding more than once.
int FieldWorld::ExplosionCount(const std::shared_ptr<BaseBrickData>& brick) const {
    return static_cast<int>(std::count_if(explosions.begin(), explosions.end(),
                                          [&](const Explosion& e) { return e.brick == brick; }));
}

bool FieldWorld::InMission(const std::shared_ptr<BaseBrickData>& brick) const {
    const auto& mission = D::m_listMissionBrick;
    return std::find(mission.begin(), mission.end(), brick) != mission.end();
}
