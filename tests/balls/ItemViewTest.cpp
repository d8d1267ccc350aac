/*
 * Fires single balls at field items and checks what each item does to the ball, how it looks and
 * how it leaves the field. Most tests put items into a bare BallWorld, where a touch is merely
 * recorded, and stop stepping as soon as it shows up. The last ones use FieldItems, which loads a
 * map into the real brick manager and does the round's part on a touch, so lasers and removal act
 * on real tiles. Angles and tiles are static data and are set after the world is built.
 */
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"
#include "tests/balls/BallWorld.h"

#include "balls/BallArt.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "field/GameBrickManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using balls_test::BallWorld;
using balls_test::kCellPitch;
using balls_test::kFloorY;
using engine::Vector2;
using engine::Vector3;
using D = Data::Ingame;

constexpr float kLaunchSpeed = 16.0f;
// The cosine of 45 degrees, the x and y size of a diagonal unit vector.
constexpr float kDiag = 0.70710677f;

// A ball sent straight up into the item at `anchor` from 2 units below it.
GameBallItem* FireInto(BallWorld& f, Vector2 anchor) {
    // At speed 16 the ball moves 0.32 per step and covers the 2 units in about 6 steps, far inside
    // the 100 steps the tests allow.
    GameBallItem* ball = f.LooseBall(anchor - Vector2{0.0f, 2.0f});
    ball->ShotBall({0.0f, 1.0f}, kLaunchSpeed);
    return ball;
}

TEST(ItemDirection, RandomAndArrowItemsTurnTheBall) {
    // An angle a turns the upward direction counterclockwise to (-sin a, cos a). So 45 gives
    // (-0.707, 0.707), -30 gives (0.5, 0.866), and -540 equals a half turn, straight down. The
    // arrow items ignore both angles.
    struct Case {
        BUFF_TYPE type;
        float random90;
        float random360;
        Vector2 direction;
        Vector2 movedTo;  // relative to the anchor, when moved
        bool moved;
    };
    const Case cases[] = {
        {BUFF_TYPE::RANDOM_90, 45.0f, 0.0f, {-kDiag, kDiag}, {}, false},
        {BUFF_TYPE::RANDOM_90, -30.0f, 0.0f, {0.5f, 0.8660254f}, {}, false},
        {BUFF_TYPE::RANDOM_360, 0.0f, 90.0f, {-1.0f, 0.0f}, {0.0f, 0.32f}, true},
        {BUFF_TYPE::RANDOM_360, 0.0f, -540.0f, {0.0f, -1.0f}, {0.0f, 0.32f}, true},
        {BUFF_TYPE::MOVE_RIGHT_UP, 0.0f, 0.0f, {kDiag, kDiag}, {0.0f, 0.0f}, true},
        {BUFF_TYPE::MOVE_LEFT_UP, 0.0f, 0.0f, {-kDiag, kDiag}, {0.0f, 0.0f}, true},
        {BUFF_TYPE::MOVE_RIGHT_DOWN, 0.0f, 0.0f, {kDiag, -kDiag}, {0.0f, 0.0f}, true},
        {BUFF_TYPE::MOVE_LEFT_DOWN, 0.0f, 0.0f, {-kDiag, -kDiag}, {0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameBuffItemView::GetBuffTag(c.type));
        BallWorld f;
        // Set after the world, whose constructor resets the static state.
        D::random90 = c.random90;
        D::random360 = c.random360;
        const Vector2 anchor{0.5f, 0.0f};
        f.Item(c.type, anchor);
        GameBallItem* ball = FireInto(f, anchor);
        // Stepping stops in the step of the touch. One step more would carry the ball 0.32 away
        // from the spot checked below.
        ASSERT_TRUE(f.StepUntil([&] { return !f.touches.empty(); }, 100));
        const Vector2 v = ball->velocity();
        EXPECT_NEAR(v.Length(), kLaunchSpeed, 1e-3f) << "at the ball's own speed";
        EXPECT_NEAR(v.x / kLaunchSpeed, c.direction.x, 1e-4f);
        EXPECT_NEAR(v.y / kLaunchSpeed, c.direction.y, 1e-4f);
        const Vector2 at = ball->node()->position().xy();
        // The cannon of RANDOM_360 sends the ball off from the middle of the item, 0.32 above the
        // anchor, and the arrows from the anchor itself. RANDOM_90 turns the ball where it meets
        // the item.
        if (c.moved) {
            EXPECT_NEAR(at.x, anchor.x + c.movedTo.x, 1e-4f);
            EXPECT_NEAR(at.y, anchor.y + c.movedTo.y, 1e-4f);
        } else {
            EXPECT_NEAR(at.x, anchor.x, 1e-4f) << "went on from where it was";
            // Shows that the ball was not pulled to the item's middle.
            EXPECT_GT(std::fabs(at.y - anchor.y - 0.32f), 1e-3f);
        }
        EXPECT_EQ(f.touches.size(), 1u);
    }
}

// Each gate pair teleports a ball once a shot; another pair still does; a gate without an exit
// does nothing.
TEST(ItemGate, EachPairTeleportsABallOncePerShot) {
    BallWorld f;
    GameBuffItemView* entry1 = f.Item(BUFF_TYPE::GATE_01_ENTER, {-2.0f, -3.0f});
    GameBuffItemView* exit1 = f.Item(BUFF_TYPE::GATE_01_EXIT, {2.0f, 1.0f});
    GameBuffItemView* entry2 = f.Item(BUFF_TYPE::GATE_02_ENTER, {-2.0f, 0.0f});
    GameBuffItemView* exit2 = f.Item(BUFF_TYPE::GATE_02_EXIT, {1.0f, -3.5f});
    GameBuffItemView* entry3 = f.Item(BUFF_TYPE::GATE_03_ENTER, {3.0f, -3.0f});
    // An entry knows its exit only through this link. The third entry gets none on purpose.
    entry1->SetGateOut(exit1);
    entry2->SetGateOut(exit2);

    GameBallItem* ball = FireInto(f, {-2.0f, -3.0f});
    ASSERT_TRUE(f.StepUntil([&] { return entry1->teleportCount() == 1; }, 100));
    Vector2 at = ball->node()->position().xy();
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    // The ball comes out at the middle of the exit, 1 + 0.32, not at its anchor.
    EXPECT_NEAR(at.y, 1.32f, 1e-4f);
    EXPECT_NEAR(ball->velocity().y, kLaunchSpeed, 1e-3f) << "velocity kept";
    EXPECT_TRUE(ball->HasPassedGate(GATE_FLAG::g1));

    // Back under gate 1: it lets the ball through now, and gate 2 above it still teleports.
    ball->Teleport({-2.0f, -5.0f + 0.3f});
    ASSERT_TRUE(f.StepUntil([&] { return entry2->teleportCount() == 1; }, 100));
    EXPECT_EQ(entry1->teleportCount(), 1);
    at = ball->node()->position().xy();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, -3.5f + 0.32f, 1e-4f);
    EXPECT_TRUE(ball->HasPassedGate(GATE_FLAG::g2));

    // A new shot may use gate 1 again.
    ball->StopBall();
    ball->Teleport({-2.0f, -5.0f + 0.3f});
    // It is the new shot that forgets the passed gates; the stop and the move before it only set
    // up the start.
    ball->ShotBall({0.0f, 1.0f}, kLaunchSpeed);
    EXPECT_FALSE(ball->HasPassedGate(GATE_FLAG::g1));
    ASSERT_TRUE(f.StepUntil([&] { return entry1->teleportCount() == 2; }, 100));

    GameBallItem* other = FireInto(f, {3.0f, -3.0f});
    // Touches from the gates above are already in the list, so the wait looks for growth from
    // here.
    const auto before = f.touches.size();
    ASSERT_TRUE(
        f.StepUntil([&] { return f.touches.size() > before && other->node()->position().y > -2.5f; }, 100));
    EXPECT_EQ(entry3->teleportCount(), 0);
    EXPECT_NEAR(other->node()->position().x, 3.0f, 1e-4f);
    EXPECT_FALSE(other->HasPassedGate(GATE_FLAG::g3));
}

TEST(ItemSplashBall, BallBecomesASplashBall) {
    BallWorld f;
    f.Item(BUFF_TYPE::SPLASH_BALL, {0.0f, 0.0f});
    GameBallItem* ball = FireInto(f, {0.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return !f.touches.empty(); }, 100));
    // The change of layer is what lets later contacts tell a splash ball from a normal one, as
    // bricks are handed the layer of the ball that hit them.
    EXPECT_EQ(ball->node()->layer(), engine::PhysicsLayers::NameToLayer("ballSplash"));
    EXPECT_EQ(ball->spritePath(), BallArt::kBallSplash);
    EXPECT_NEAR(ball->velocity().y, kLaunchSpeed, 1e-3f) << "it flies on";
}

TEST(ItemLook, EachTypeShowsItsPartsAndTag) {
    BallWorld f;
    struct Case {
        BUFF_TYPE type;
        const char* tag;
        bool picture;
        const char* part;  // the look shown besides the picture
    };
    const Case cases[] = {
        {BUFF_TYPE::ADD_BALL_3, "Untagged", true, "AddBallRotation"},
        {BUFF_TYPE::RANDOM_90, "RANDOM_90", true, "Aim90"},
        {BUFF_TYPE::RANDOM_360, "RANDOM_360", false, "Cannon"},
        {BUFF_TYPE::LASER_CIRCLE, "Untagged", false, "Tornado"},
        {BUFF_TYPE::SPLASH_ENERGY, "Untagged", false, "Splash"},
        {BUFF_TYPE::GATE_02_ENTER, "Untagged", true, "Gate"},
        {BUFF_TYPE::MOVE_LEFT_DOWN, "MOVE_LEFT_DOWN", true, nullptr},
        {BUFF_TYPE::SPLASH_BALL, "Untagged", true, "SkillBall"},
    };
    // Each look has to show its own part and hide the rest. Bar belongs to none of the cases and
    // must stay hidden throughout.
    const char* parts[] = {"AddBallRotation", "Aim90", "Cannon",    "Tornado",
                           "Splash",          "Gate",  "SkillBall", "Bar"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameBuffItemView* view = f.Item(c.type, {0.0f, 0.0f});
        engine::Node* root = view->m_transRoot;
        EXPECT_EQ(view->node()->tag(), c.tag);
        EXPECT_EQ(view->m_spriteRenerBuff->node()->activeSelf(), c.picture);
        // The sprite is assigned even for types whose picture node is switched off.
        EXPECT_EQ(view->m_spriteRenerBuff->sprite, GameBuffItemView::GetBuffSprite(c.type));
        for (const char* part : parts) {
            // The null check comes first because a string must not be compared with a null
            // pointer; with no part named, all of them must be hidden.
            const bool shown = c.part && std::string(part) == c.part;
            EXPECT_EQ(root->Find(part)->activeSelf(), shown) << part;
        }
        // Clears the spot for the next case, which uses the same anchor.
        view->node()->Destroy();
    }
    EXPECT_EQ(GameBuffItemView::GetBuffSprite(BUFF_TYPE::ADD_BALL_1), "Bricks/BuffBricks/buff_01");
    EXPECT_EQ(GameBuffItemView::GetBuffSprite(BUFF_TYPE::SPLASH_BALL), "Bricks/BuffBricks/buff_25");
}

// The laser beam comes from the effect layer's hooks: made for the four beam lasers, moved at each
// turn change, flashed by every ball, destroyed with the view's switch-off.
TEST(ItemLaser, BeamIsMadeMovedFlashedAndDropped) {
    // The hooks are static and their lambdas refer to this test's counters. Declared first, the
    // guard is destroyed last: the world goes while the counters still exist, then the hooks are
    // cleared, even if an ASSERT leaves the test early.
    struct HooksGuard {
        ~HooksGuard() { GameBuffItemView::LaserHooks() = {}; }
    } guard;
    int made = 0;
    int moved = 0;
    int flashes = 0;
    auto& hooks = GameBuffItemView::LaserHooks();
    hooks.create = [&](engine::Node* parent, const GameBuffData&) {
        ++made;
        // A bare child node does for the beam, since the view just keeps it, places it and
        // destroys it.
        return parent->CreateChild("Beam");
    };
    hooks.changePosition = [&](engine::Node*, const GameBuffData&) { ++moved; };
    hooks.flash = [&](engine::Node*) { ++flashes; };

    BallWorld f;
    GameBuffItemView* circle = f.Item(BUFF_TYPE::LASER_CIRCLE, {2.0f, 0.0f});
    EXPECT_EQ(made, 0) << "the circle laser has a pulse, not a beam";
    GameBuffItemView* laser = f.Item(BUFF_TYPE::LASER_CROSS, {0.0f, 0.0f});
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(laser->laserBeam());
    // The create hook sets no position, so the view itself put the beam at the item's middle.
    EXPECT_EQ(laser->laserBeam()->localPosition(), (Vector3{0.0f, 0.32f, -10.0f}));

    // Both balls start from the same point, and each of them must cause a flash of its own.
    FireInto(f, {0.0f, 0.0f});
    FireInto(f, {0.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return f.touches.size() == 2; }, 100));
    EXPECT_EQ(flashes, 2);

    FireInto(f, {2.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return circle->isPulsing(); }, 100));
    // Ten steps are 0.2 s, twice the length of the pulse.
    f.Steps(10);
    EXPECT_FALSE(circle->isPulsing()) << "the pulse lasts 0.1 s";

    laser->SetNextRound();
    EXPECT_EQ(moved, 1);
    EXPECT_TRUE(laser->isSquashing());
    f.Seconds(0.7f);
    EXPECT_FALSE(laser->isSquashing());
    // The scale must return to exactly 1, or small errors would add up over the rounds.
    EXPECT_EQ(laser->m_transRoot->localScale(), (Vector3{1.0f, 1.0f, 1.0f}));

    // Fetched beforehand, because the view forgets its beam when it is switched off. No step runs
    // before the last check, so the node can still be asked.
    engine::Node* beam = laser->laserBeam();
    laser->node()->SetActive(false);
    EXPECT_FALSE(laser->laserBeam());
    EXPECT_TRUE(beam->IsDestroying());
}

TEST(ItemFade, HideEffectFadesEveryPictureAndStopsWhenPooled) {
    BallWorld f;
    GameBuffItemView* view = f.Item(BUFF_TYPE::ADD_BALL_1, {0.0f, 0.0f});
    engine::RoutineHandle h = view->StartRoutine(view->ShowHideEffect());
    f.Seconds(0.15f);
    const float mid = view->m_spriteRenerBuff->color.a;
    // The wide range asks only that the fade is under way, not for an exact curve.
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    f.Seconds(0.3f);
    EXPECT_FALSE(h.IsRunning());
    for (engine::SpriteRenderer* s : view->m_arrayAllSpriteRenderer) {
        EXPECT_EQ(s->color.a, 0.0f);
    }
    // A pooled view is used again, so switching it off has to undo the alpha of 0 that the fade
    // left behind.
    view->node()->SetActive(false);
    EXPECT_EQ(view->m_spriteRenerBuff->color, engine::Color::White()) << "back to opaque white in the pool";
}

// ---------------------------------------------------------------------------------------------
// With the real field manager

TableMap LoadMap(const char* name) {
    const auto path = testing_support::TestSourceDir() / "balls" / "maps" / (std::string(name) + ".json");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto map = engine::json::FromText<TableMap>(text.str());
    EXPECT_TRUE(map) << path;
    return map ? *map : TableMap{};
}

struct FieldItems : BallWorld {
    FieldItems() {
        const TableMap map = LoadMap("items");
        // Replaces the default size that the base constructor set. The size and the block data
        // must be in place before the manager fills the field.
        D::mapX = map.w;
        D::mapY = GetMapY(map.w);
        Controller::Ingame::SetBlockData(map);
        engine::Node* n = w.Make("BrickManager");
        field = n->AddBehaviour<GameBrickManager>();
        field->m_transRootMap = mapRoot;
        field->m_ballSplashLayer = engine::PhysicsLayers::NameToLayer("ballSplash");
        field->Init([](const std::shared_ptr<BaseBrickData>&, bool) {},
                    [this](const std::shared_ptr<GameBuffData>& buff) {
                        // What the round does on a touch.
                        buff->isCollision = true;
                        ++roundTouches;
                        if (buff->type == BUFF_TYPE::ADD_BALL_1) {
                            field->AddRemoveBuff(buff);
                        } else if (buff->type == BUFF_TYPE::LASER_UPDOWN) {
                            field->ApplyBuff(buff->type, buff->posiX, buff->posiY);
                        }
                    });
        engine::RoutineHandle fill = field->StartRoutine(field->SetFirstBrick());
        // The first fill is a routine that runs over several frames, so the constructor steps
        // until it ends, for 12 seconds at most. Tests may then read tiles straight away.
        StepUntil([&] { return !fill.IsRunning(); }, 600);
    }
    // The anchor of cell (x, y) in the world.
    static Vector2 Cell(int x, int y) {
        // Uses the same origin as the map root: cell (3, 2) lies at x = -3.25 + 1.95 = -1.3 and y
        // = -5 + 1.3 = -3.7.
        return {-5.0f * kCellPitch + static_cast<float>(x) * kCellPitch,
                kFloorY + static_cast<float>(y) * kCellPitch};
    }
    GameBrickManager* field = nullptr;
    int roundTouches = 0;
};

// Every ball through a laser item fires it: ten balls take ten hit points from each brick of the
// column.
TEST(ItemField, TenBallsThroughAColumnLaserHitItsBricksTenTimes) {
    FieldItems f;
    ASSERT_TRUE(TileAs<GameBuffData>(D::m_arrayTiles.Get(3, 2)));
    const Vector2 item = FieldItems::Cell(3, 2);
    // The saw sits in row 4, between the item in row 2 and the bricks from row 6 up. It stops the
    // balls after the item, so the bricks can lose hit points to the laser alone.
    f.Box("Catcher", FieldItems::Cell(3, 4) + Vector2{0.0f, 0.32f}, {0.64f, 0.2f}, "block", "sawtooth");
    for (int k = 0; k < 10; ++k) {
        GameBallItem* ball = f.LooseBall({item.x, kFloorY + 0.3f});
        ball->ShotBall({0.0f, 1.0f}, kLaunchSpeed);
    }
    ASSERT_TRUE(f.StepUntil([&] { return f.looseSawed == 10; }, 200));
    EXPECT_EQ(f.roundTouches, 10);
    for (int y = 6; y <= 9; ++y) {
        auto brick = TileAs<BaseBrickData>(D::m_arrayTiles.Get(3, y));
        ASSERT_TRUE(brick) << "row " << y;
        // Ten balls at one hit point each take a brick from 100 to 90.
        EXPECT_EQ(brick->hp, 90) << "row " << y;
    }
    EXPECT_EQ(TileAs<BaseBrickData>(D::m_arrayTiles.Get(9, 10))->hp, 100) << "other columns untouched";
}

// An add-ball item leaves the field on its first touch: a second ball in the same step does not
// count it again.
TEST(ItemField, AddBallItemCountsOnceForTwoBallsInOneStep) {
    FieldItems f;
    // Holding the record keeps it alive after its tile is emptied, so its link to the view can be
    // checked at the end.
    auto buff = TileAs<GameBuffData>(D::m_arrayTiles.Get(7, 3));
    ASSERT_TRUE(buff);
    const Vector2 item = FieldItems::Cell(7, 3);
    for (int k = 0; k < 2; ++k) {
        GameBallItem* ball = f.LooseBall({item.x, kFloorY + 0.3f});
        ball->ShotBall({0.0f, 1.0f}, kLaunchSpeed);
    }
    ASSERT_TRUE(f.StepUntil([&] { return f.roundTouches > 0; }, 200));
    // Gives the second ball time to pass, in case its contact comes a little later.
    f.Steps(20);
    EXPECT_EQ(f.roundTouches, 1);
    EXPECT_FALSE(D::m_arrayTiles.Get(7, 3));
    EXPECT_FALSE(buff->buffItem);
}

}  // namespace
