// Ball contacts reach the field manager once each, with the ball's layer; see-through bricks let
// balls pass, closed ones do not; teeth take balls without touching the brick.
#include "ingame/IngameData.h"
#include "tests/field/views/BrickViewWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "field/GameBrickManager.h"
#include "field/views/BrickNumber.h"
#include "field/views/GameOpenCloseBrick.h"
#include "field/views/GameSquareBrick.h"
#include "field/views/GameTransparentBrick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace brick_views_test {
namespace {

using engine::Vector2;
using S = BRICK_SHAPE;
using E = BRICK_EVENT_TYPE;

int Layer(const char* name) {
    return engine::PhysicsLayers::NameToLayer(name);
}

// Fires a ball from below at the middle of cell (x, y) and runs `steps` steps.
engine::Node* FireUp(BrickViewWorld& world, int x, int y, const char* layer = "ball", int steps = 60) {
    const Vector2 target = world.CellCentre(x, y);
    engine::Node* ball = world.Ball({target.x, target.y - 2.0f}, {0.0f, 8.0f}, layer);
    world.Steps(steps);
    return ball;
}

TEST(BrickViewContact, OneReportPerContactWithTheBallsLayer) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 10);
    world.Place(brick, 0, 0);
    engine::Node* ball = FireUp(world, 0, 0);
    ASSERT_EQ(world.hits.size(), 1u);
    EXPECT_EQ(world.hits[0].brick, brick);
    EXPECT_EQ(world.hits[0].layer, Layer("ball"));
    EXPECT_EQ(world.sounds, std::vector<std::string>{"brickImpact"});
    // It bounced back down and stays away.
    EXPECT_LT(ball->GetBehaviour<engine::Rigidbody>()->velocity().y, 0.0f);

    // A splash ball in splash mode: its own layer, the skill impact sound.
    Data::Ingame::enableSplash = true;
    world.hits.clear();
    world.sounds.clear();
    FireUp(world, 0, 0, "ballSplash");
    ASSERT_EQ(world.hits.size(), 1u);
    EXPECT_EQ(world.hits[0].layer, Layer("ballSplash"));
    EXPECT_EQ(world.sounds, std::vector<std::string>{"brickImpact_useSkill"});
}

TEST(BrickViewContact, BallBouncingBetweenTwoBricksReportsEachContact) {
    BrickViewWorld world;
    auto low = BrickViewWorld::Record(S::square, 10);
    auto high = BrickViewWorld::Record(S::circle, 10);
    world.Place(low, 0, 0);
    world.Place(high, 0, 4);
    const Vector2 middle = (world.CellCentre(0, 0) + world.CellCentre(0, 4)) * 0.5f;
    world.Ball(middle, {0.0f, 10.0f});
    world.Seconds(1.0f);
    int lowHits = 0;
    int highHits = 0;
    for (const auto& hit : world.hits) {
        lowHits += hit.brick == low ? 1 : 0;
        highHits += hit.brick == high ? 1 : 0;
    }
    // About 2.6 units between the faces at 10 units per second: four or five contacts a second,
    // alternating, never doubled.
    EXPECT_GE(lowHits + highHits, 3);
    EXPECT_LE(std::abs(lowHits - highHits), 1);
    for (std::size_t i = 1; i < world.hits.size(); ++i) {
        EXPECT_NE(world.hits[i].brick, world.hits[i - 1].brick) << "contact " << i;
    }
}

TEST(BrickViewContact, TransparentTurnSwitchesTheColliderOff) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::transparency, 5);
    auto* view = world.PlaceAs<GameTransparentBrick>(brick);
    ASSERT_NE(view, nullptr);
    auto* record = TileAs<GameTransparentBrickData>(brick.get());
    EXPECT_TRUE(view->m_collider->enabled());

    // The field flips the record at the turn change; the view follows.
    record->isTransparent = true;
    view->SetNextRound();
    EXPECT_FALSE(view->m_collider->enabled());
    EXPECT_FALSE(view->colliderEnabled());
    engine::Node* ball = FireUp(world, 0, 0);
    EXPECT_TRUE(world.hits.empty());
    EXPECT_GT(ball->position().y, world.CellCentre(0, 0).y + 0.5f) << "the ball went through";

    record->isTransparent = false;
    view->SetNextRound();
    EXPECT_TRUE(view->m_collider->enabled());
    FireUp(world, 0, 0);
    EXPECT_EQ(world.hits.size(), 1u);

    // Bound while transparent (an undo in the transparent turn): no collider from the start.
    auto later = BrickViewWorld::Record(S::transparency, 5);
    TileAs<GameTransparentBrickData>(later.get())->isTransparent = true;
    auto* other = world.PlaceAs<GameTransparentBrick>(later, 3, 0);
    EXPECT_FALSE(other->m_collider->enabled());
}

// A closed brick takes no damage (the field manager refuses it) but still stops balls: its shield
// is solid, so its collider stays on through the flips.
TEST(BrickViewContact, ClosedBrickStaysSolid) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::open_and_close, 5);
    auto* view = world.PlaceAs<GameOpenCloseBrick>(brick);
    ASSERT_NE(view, nullptr);
    TileAs<GameOpenCloseBrickData>(brick.get())->isOpen = false;
    view->SetNextRound();
    EXPECT_TRUE(view->m_objClose->activeSelf());
    EXPECT_FALSE(view->m_objOpen->activeSelf());
    EXPECT_TRUE(view->m_collider->enabled());
    engine::Node* ball = FireUp(world, 0, 0);
    EXPECT_EQ(world.hits.size(), 1u);
    EXPECT_LT(ball->GetBehaviour<engine::Rigidbody>()->velocity().y, 0.0f);

    TileAs<GameOpenCloseBrickData>(brick.get())->isOpen = true;
    view->SetNextRound();
    EXPECT_FALSE(view->m_objClose->activeSelf());
    EXPECT_TRUE(view->m_objOpen->activeSelf());
    EXPECT_TRUE(view->m_collider->enabled());
}

TEST(BrickViewContact, TeethTakeTheBallNotTheBrick) {
    BrickViewWorld world;
    world.Place(BrickViewWorld::Record(S::square, 5, 0, 0, E::saw_down), 0, 0);
    engine::Node* ball = FireUp(world, 0, 0);
    EXPECT_TRUE(world.hits.empty()) << "the ball met the teeth first";
    const auto& tags = ball->GetBehaviour<BallProbe>()->tags;
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.front(), "sawtooth");

    // From above the brick's own box answers.
    world.Place(BrickViewWorld::Record(S::square, 5, 0, 0, E::saw_down), 3, 0);
    const Vector2 top = world.CellCentre(3, 0);
    world.Ball({top.x, top.y + 2.0f}, {0.0f, -8.0f});
    world.Steps(60);
    EXPECT_EQ(world.hits.size(), 1u);
}

// A view is bound right after the field moves it; its reshaped collider must be where it is then,
// not where the view was made.
TEST(BrickViewContact, ReshapedColliderIsWhereTheViewIs) {
    BrickViewWorld world;
    struct Case {
        const char* name;
        std::shared_ptr<BaseBrickData> brick;
        engine::Vector2 aim;  // from the anchor
    };
    const Case cases[] = {
        {"saw right", BrickViewWorld::Record(S::square, 5, 0, 0, E::saw_right), {-0.1f, 0.32f}},
        {"big 2x2", BrickViewWorld::Record(S::square, 5, 0, 0, E::NONE, 2, 2), {0.325f, 0.645f}},
        {"triangle", BrickViewWorld::Record(S::triangle, 5, 0, 1), {0.2f, 0.1f}},
        {"bomb 2x2", BrickViewWorld::Record(S::bomb, 5, 0, 0, E::NONE, 2, 2), {0.325f, 0.645f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.hits.clear();
        GameBrickItem* view = world.Place(c.brick, 5, 3);
        const engine::Vector3 aim = view->node()->TransformPoint({c.aim.x, c.aim.y, 0.0f});
        world.Ball({aim.x, aim.y + 3.0f}, {0.0f, -8.0f}, "ball", 0.05f);
        world.Steps(40);
        ASSERT_EQ(world.hits.size(), 1u);
        EXPECT_EQ(world.hits[0].brick, c.brick);
        view->node()->Destroy();
        world.Steps(1);
    }
}

// The whole path: a ball on a drawn field lowers the brick's hit points through the field manager,
// and the number follows.
TEST(BrickViewContact, BallHitLowersTheNumberThroughTheField) {
    BrickViewWorld world;
    TableMap map;
    map.w = 11;
    map.h = 1;
    TableGameBrick brick;
    brick.x = 5;
    brick.y = 0;
    brick.hp = 3;
    map.br.push_back(brick);
    Data::Ingame::mapX = 11;
    Data::Ingame::mapY = GetMapY(11);
    Controller::Ingame::SetBlockData(map);

    engine::Node* node = world.w.Make("BrickManager");
    auto* manager = node->AddBehaviour<GameBrickManager>();
    manager->m_transRootMap = world.fieldRoot;
    manager->m_transRootBlock = world.blockRoot;
    manager->m_ballSplashLayer = Layer("ballSplash");
    int explosions = 0;
    manager->Init([&](const std::shared_ptr<BaseBrickData>&, bool) { ++explosions; },
                  [](const std::shared_ptr<GameBuffData>&) {});
    auto fill = manager->StartRoutine(manager->SetFirstBrick());
    for (int i = 0; i < 200 && fill.IsRunning(); ++i) {
        world.Steps(1);
    }
    ASSERT_FALSE(fill.IsRunning());
    auto record = TileAs<BaseBrickData>(Data::Ingame::m_arrayTiles.Get(5, 0));
    ASSERT_TRUE(record);
    auto* view = dynamic_cast<GameSquareBrick*>(record->brickItem.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_textHP->text(), "3");

    FireUp(world, 5, 0);
    EXPECT_EQ(record->hp, 2);
    EXPECT_EQ(view->m_textHP->text(), "2");
    FireUp(world, 5, 0);
    FireUp(world, 5, 0);
    EXPECT_EQ(explosions, 1);
    EXPECT_FALSE(record->brickItem);
    EXPECT_FALSE(view->node()->activeInHierarchy());
}

}  // namespace
}  // namespace brick_views_test
