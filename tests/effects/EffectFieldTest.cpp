/*
 * Runs the brick field together with the effect manager to check that missile targets are
 * destroyed on landing and that an undo in mid-flight spares them. FieldOverEffects loads a map,
 * fills the field and routes its explosion callback to the score and explosion effects. The tests
 * explode the missile brick through the field's Seam, step the world and read the bricks back from
 * the static tiles in Data::Ingame.
 */
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"
#include "tests/effects/EffectsWorld.h"

#include "effects/GameEffectManager.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Json.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManager.h"
#include "field/GameBrickManagerSeam.h"
#include "field/GameBuffItem.h"
#include "field/GameGuardBrick.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using D = Data::Ingame;

// Registers a template that is just a node with the View behaviour, enough for the field to create
// its views. The registry outlives one test, so a name that an earlier test registered is left as
// it is.
template <class View>
void RegisterBare(const char* name) {
    if (engine::Registry::HasTemplate(name)) {
        return;
    }
    // The lambda outlives this call, so it copies the pointer. The names passed in are string
    // literals, which stay valid.
    engine::Registry::RegisterTemplate(name, [name](engine::SceneTree& tree, engine::Node* parent) {
        engine::Node* node = tree.CreateNode(name, parent);
        node->AddBehaviour<View>();
        return node;
    });
}

// The real field over the real effects: destroyed bricks are shown as the round shows them.
struct FieldOverEffects {
    explicit FieldOverEffects(const std::string& mapName) {
        for (const char* name :
             {"GameSquareBrick", "GameBigBrick", "GamePolygonBrick", "GameCircleBrick", "GameOpenCloseBrick",
              "GameUnbreakeBrick", "GameTransparentBrick", "GameBombBrick"}) {
            RegisterBare<GameBrickItem>(name);
        }
        RegisterBare<GameBuffItem>("GameBuffItem");
        RegisterBare<GameGuardBrick>("GameGuardBrick");

        std::ifstream in(testing_support::TestSourceDir() / "effects" / "maps" / (mapName + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto map = engine::json::FromText<TableMap>(text.str());
        EXPECT_TRUE(map) << mapName;
        // A fatal ASSERT cannot be used in a constructor, so a map that fails to parse is reported
        // and an empty one takes its place.
        TableMap tableMap = map ? *map : TableMap{};
        tableMap.name = mapName;
        // The size has to be set before SetMapSize below, which scales the effect root by mapX.
        D::mapX = tableMap.w;
        D::mapY = GetMapY(tableMap.w);
        Controller::Ingame::SetBlockData(tableMap);
        w.manager->SetMapSize();

        field = w.world.Make("BrickManager")->AddBehaviour<GameBrickManager>();
        field->m_effectManager = w.manager;
        field->Init(
            [this](const std::shared_ptr<BaseBrickData>& brick, bool) {
                // Counted before the score is shown, so the first brick scores 10, the second 20
                // and the third 30.
                ++explosions;
                w.manager->ShowScoreEffect(brick, 10 * explosions);
                w.manager->ShowBlockExplosion(brick);
            },
            [](const std::shared_ptr<GameBuffData>&) {});
        // The fill is a routine, so the world is stepped until it ends; before that the tiles may
        // be incomplete.
        auto fill = field->StartRoutine(field->SetFirstBrick());
        EXPECT_TRUE(w.StepUntil([&] { return !fill.IsRunning(); }));
    }

    // Null when the cell holds no brick, which is how the tests see that one was destroyed.
    std::shared_ptr<BaseBrickData> BrickAt(int x, int y) const {
        return TileAs<BaseBrickData>(D::m_arrayTiles.Get(x, y));
    }

    EffectsWorld w;
    // Not owned: the behaviour lives on a node of the world inside w.
    GameBrickManager* field = nullptr;
    int explosions = 0;
};

}  // namespace

TEST(EffectFieldMissile, MissilesDestroyTheirTargetsOnlyWhenTheyLand) {
    FieldOverEffects f("missile");
    auto missileBrick = f.BrickAt(2, 1);
    auto left = f.BrickAt(0, 4);
    auto right = f.BrickAt(4, 4);
    ASSERT_TRUE(missileBrick && left && right);

    GameBrickManager::Seam(*f.field).ExplosionBrick(missileBrick, true);
    EXPECT_EQ(f.w.manager->missileCount(), 2) << "two bricks may lose hit points: two missiles";
    EXPECT_TRUE(f.w.manager->IsAnyEffect());
    f.w.StepSeconds(0.2f);
    // Comparing with the pointer taken at the start shows that it is still the same brick and not
    // a new one in the same cell.
    EXPECT_EQ(f.BrickAt(0, 4), left) << "not before the missile lands";
    EXPECT_EQ(f.BrickAt(4, 4), right);

    ASSERT_TRUE(f.w.StepUntil([&] { return !f.w.manager->IsAnyEffect(); }));
    EXPECT_FALSE(f.BrickAt(0, 4)) << "50 hit points do not save it";
    EXPECT_FALSE(f.BrickAt(4, 4));
    EXPECT_TRUE(f.BrickAt(3, 0)) << "the locked brick was never a target";
    // The missile brick and its two targets, each reported once.
    EXPECT_EQ(f.explosions, 3);
}

TEST(EffectFieldMissile, UndoWhileMissilesFlyLeavesTheTargets) {
    FieldOverEffects f("missile");
    f.field->ShotBall();
    GameBrickManager::Seam(*f.field).ExplosionBrick(f.BrickAt(2, 1), true);
    f.w.StepSeconds(0.3f);
    ASSERT_EQ(f.w.manager->missileCount(), 2);

    // The effects are cancelled before the field goes back, so no landing can strike a restored
    // brick. The three seconds that follow are longer than these short flights take.
    f.w.manager->RestoreStage();
    f.field->RestoreStage();
    f.w.StepSeconds(3.0f);
    ASSERT_TRUE(f.BrickAt(0, 4));
    ASSERT_TRUE(f.BrickAt(4, 4));
    EXPECT_EQ(f.BrickAt(0, 4)->hp, 50);
    EXPECT_EQ(f.BrickAt(4, 4)->hp, 50);
    // Just the missile brick itself exploded; neither landing was reported.
    EXPECT_EQ(f.explosions, 1);
    EXPECT_EQ(f.w.ActiveEffectCount(), 0) << "no missile or target mark is left behind";
}
