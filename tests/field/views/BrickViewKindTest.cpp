// Each record kind gets its view kind, with a collider of the right shape on the layer "block".
#include "ingame/BrickData.h"
#include "tests/field/views/BrickViewWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "field/views/GameBigBrick.h"
#include "field/views/GameBombBrick.h"
#include "field/views/GameCircleBrick.h"
#include "field/views/GameOpenCloseBrick.h"
#include "field/views/GamePolygonBrick.h"
#include "field/views/GameSquareBrick.h"
#include "field/views/GameTransparentBrick.h"
#include "field/views/GameUnbreakeBrick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace brick_views_test {
namespace {

using engine::Vector2;
using S = BRICK_SHAPE;
using E = BRICK_EVENT_TYPE;

struct Bounds {
    // Starts inside out, so the first point sets all four sides. The brace lists below depend on
    // this member order: left, right, bottom, top.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

// The box around a shape in the shape's own space. A circle has no corners to walk, so its box is
// centre plus and minus radius: centre (0, 0.32) with radius 0.32 gives exactly kCell.
Bounds BoundsOf(const engine::ColliderShape& shape) {
    Bounds b;
    if (shape.isCircle) {
        return {shape.center.x - shape.radius, shape.center.x + shape.radius, shape.center.y - shape.radius,
                shape.center.y + shape.radius};
    }
    // Bounded by pointCount, not by the size of `points`, which may have unused slots.
    for (int i = 0; i < shape.pointCount; ++i) {
        const Vector2 p = shape.points[static_cast<std::size_t>(i)];
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

struct KindCase {
    std::string name;
    // A function and not a finished record, so that each record is made when its case runs, with
    // the world already set up.
    std::function<std::shared_ptr<BaseBrickData>()> record;
    std::function<bool(GameBrickItem*)> isKind;
    Bounds box;  // collider bounds in the view's space (anchor of the bottom-left cell)
    // A circle that fills a cell has the same bounds as a square, so the kind of shape needs its
    // own check.
    bool circle = false;
};

template <class View>
std::function<bool(GameBrickItem*)> Is() {
    // The cast also succeeds for a class derived from View, so this asks for the kind and not the
    // exact class.
    return [](GameBrickItem* v) { return dynamic_cast<View*>(v) != nullptr; };
}

// A cell is 0.64 wide and high, and the anchor is the middle of its bottom edge: x runs to both
// sides of 0, y starts at 0.
const Bounds kCell{-0.32f, 0.32f, 0.0f, 0.64f};

std::vector<KindCase> Cases() {
    using W = BrickViewWorld;
    // Saw bricks give up 0.1 on the side of their teeth: 0.64 - 0.1 = 0.54 at the top, 0.32 - 0.1
    // = 0.22 at the right. Each further cell of a large brick adds 0.65, so two columns end at
    // 0.32 + 0.65 = 0.97, three at 1.62, and two rows at 0.64 + 0.65 = 1.29.
    return {
        {"square", [] { return W::Record(S::square); }, Is<GameSquareBrick>(), kCell},
        {"square bomb event", [] { return W::Record(S::square, 5, 0, 0, E::bomb); }, Is<GameSquareBrick>(),
         kCell},
        {"saw up",
         [] { return W::Record(S::square, 5, 0, 0, E::saw_up); },
         Is<GameSquareBrick>(),
         {-0.32f, 0.32f, 0.0f, 0.54f}},
        {"saw right",
         [] { return W::Record(S::square, 5, 0, 0, E::saw_right); },
         Is<GameSquareBrick>(),
         {-0.32f, 0.22f, 0.0f, 0.64f}},
        {"saw down",
         [] { return W::Record(S::square, 5, 0, 0, E::saw_down); },
         Is<GameSquareBrick>(),
         {-0.32f, 0.32f, 0.1f, 0.64f}},
        {"saw left",
         [] { return W::Record(S::square, 5, 0, 0, E::saw_left); },
         Is<GameSquareBrick>(),
         {-0.22f, 0.32f, 0.0f, 0.64f}},
        // The 2 x 2 box reaches over both cells of each row and column, seams closed.
        {"big 2x2",
         [] { return W::Record(S::square, 40, 0, 0, E::NONE, 2, 2); },
         Is<GameBigBrick>(),
         {-0.32f, 0.97f, 0.0f, 1.29f}},
        {"big 3x2",
         [] { return W::Record(S::square, 40, 0, 0, E::NONE, 3, 2); },
         Is<GameBigBrick>(),
         {-0.32f, 1.62f, 0.0f, 1.29f}},
        {"big 2x1",
         [] { return W::Record(S::square, 40, 0, 0, E::NONE, 2, 1); },
         Is<GameBigBrick>(),
         {-0.32f, 0.97f, 0.0f, 0.64f}},
        {"triangle", [] { return W::Record(S::triangle); }, Is<GamePolygonBrick>(), kCell},
        {"regular triangle", [] { return W::Record(S::regular_triangle, 5, 0, 2); }, Is<GamePolygonBrick>(),
         kCell},
        {"diamond", [] { return W::Record(S::diamond, 5, 0, 1); }, Is<GamePolygonBrick>(), kCell},
        {"circle", [] { return W::Record(S::circle); }, Is<GameCircleBrick>(), kCell, true},
        {"open and close", [] { return W::Record(S::open_and_close); }, Is<GameOpenCloseBrick>(), kCell},
        {"transparency", [] { return W::Record(S::transparency); }, Is<GameTransparentBrick>(), kCell},
        {"unbreakable", [] { return W::Record(S::unbreakable); }, Is<GameUnbreakeBrick>(), kCell},
        {"bomb 2x2",
         [] { return W::Record(S::bomb, 3, 0, 0, E::NONE, 2, 2); },
         Is<GameBombBrick>(),
         {-0.32f, 0.97f, 0.0f, 1.29f}},
        {"bomb 1x1", [] { return W::Record(S::bomb, 3); }, Is<GameBombBrick>(), kCell},
    };
}

TEST(BrickViewKind, EachRecordGetsItsViewAndCollider) {
    BrickViewWorld world;
    const int block = engine::PhysicsLayers::NameToLayer("block");
    int column = 0;
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto brick = c.record();
        ASSERT_TRUE(brick);
        GameBrickItem* view = world.Place(brick, column, 0);
        // The widest brick here covers three columns, so steps of four keep neighbours from
        // overlapping.
        column += 4;
        EXPECT_TRUE(c.isKind(view));
        EXPECT_EQ(view->node()->layer(), block);
        auto* collider = view->node()->GetBehaviour<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        engine::ColliderShape shape;
        // On failure there would be no shape to measure, so the test stops.
        ASSERT_TRUE(collider->GetShape(shape));
        EXPECT_EQ(shape.isCircle, c.circle);
        // Measured in the view's own space, so the column in which the brick stands does not enter
        // the numbers.
        const Bounds b = BoundsOf(shape);
        EXPECT_NEAR(b.left, c.box.left, 1e-4f);
        EXPECT_NEAR(b.right, c.box.right, 1e-4f);
        EXPECT_NEAR(b.bottom, c.box.bottom, 1e-4f);
        EXPECT_NEAR(b.top, c.box.top, 1e-4f);
    }
    // The colliders are asked only after a step, once the simulation has had a chance to take them
    // in.
    world.Steps(1);
    std::vector<engine::Collider*> colliders;
    world.blockRoot->GetBehavioursInChildren(colliders);
    for (engine::Collider* c : colliders) {
        // A square brick has a saw collider even when it has no teeth, on a node that is then
        // inactive, so these colliders are not held to the check.
        if (c->node()->CompareTag("sawtooth")) {
            continue;
        }
        EXPECT_TRUE(c->IsInSimulation()) << c->node()->name();
    }
}

// Every (shape, rotation) of the polygon bricks takes the catalogue outline, lifted onto the anchor.
TEST(BrickViewKind, PolygonColliderFollowsCatalogueOutline) {
    BrickViewWorld world;
    // Three shapes in four rotations, twelve outlines in all; a missing catalogue entry ends the
    // test at the assertion below.
    for (S shape : {S::triangle, S::regular_triangle, S::diamond}) {
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(std::to_string(static_cast<int>(shape)) + " rotation " + std::to_string(r));
            const BrickShapeData* data =
                Data::Brick::GetBrickShapeData(shape, static_cast<BRICK_ROTATION_TYPE>(r));
            ASSERT_NE(data, nullptr);
            auto* view = world.PlaceAs<GamePolygonBrick>(BrickViewWorld::Record(shape, 5, 0, r), 0, 0);
            ASSERT_NE(view, nullptr);
            engine::ColliderShape got;
            ASSERT_TRUE(view->m_collider->GetShape(got));
            // With equal counts, finding every catalogue point below also means the collider has
            // no extra ones, provided the outline repeats no point.
            ASSERT_EQ(got.pointCount, static_cast<int>(data->arrayPoints.size()));
            for (const Vector2& p : data->arrayPoints) {
                // The catalogue measures from the middle of the cell, the view from its bottom
                // edge, half of 0.64 lower. A catalogue point at y = -0.32 therefore lands on y =
                // 0.
                const Vector2 want{p.x, p.y + 0.32f};
                // Any order is accepted: the collider may start at another corner or run the other
                // way round. The search ends at pointCount, because later slots are not part of
                // the shape.
                const bool found = std::any_of(got.points.begin(), got.points.begin() + got.pointCount,
                                               [&](Vector2 q) { return (q - want).Length() < 1e-4f; });
                EXPECT_TRUE(found) << "point " << want.x << ", " << want.y;
            }
            // The pictures turn with the outline.
            EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->node()->localEulerAngles().z,
                            90.0f * static_cast<float>(r));
            // The next pass uses cell (0, 0) again, so this view has to go first.
            view->node()->Destroy();
        }
    }
}

// Teeth take the strip the box gives up, on their side, under the tag the ball looks for.
TEST(BrickViewKind, SawTeethTakeTheStripOnTheirSide) {
    BrickViewWorld world;
    struct Side {
        E event;
        Bounds strip;
    };
    // Each strip and the box of the same brick in Cases() fill the cell without gap or overlap:
    // for saw_up the box ends at y = 0.54, where the teeth begin.
    const Side sides[] = {
        {E::saw_up, {-0.32f, 0.32f, 0.54f, 0.64f}},
        {E::saw_right, {0.22f, 0.32f, 0.0f, 0.64f}},
        {E::saw_down, {-0.32f, 0.32f, 0.0f, 0.1f}},
        {E::saw_left, {-0.32f, -0.22f, 0.0f, 0.64f}},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(static_cast<int>(side.event));
        auto* view = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 5, 0, 0, side.event));
        ASSERT_NE(view, nullptr);
        engine::Node* saw = view->m_sawCollider->node();
        EXPECT_TRUE(saw->activeInHierarchy());
        EXPECT_TRUE(saw->CompareTag("sawtooth"));
        EXPECT_EQ(saw->layer(), engine::PhysicsLayers::NameToLayer("block"));
        engine::ColliderShape shape;
        ASSERT_TRUE(view->m_sawCollider->GetShape(shape));
        // The strip's corners in the view's space.
        Bounds b;
        // The points are in the space of the saw's node, which may be moved or turned against the
        // view. Going out to world space and back into the view makes them comparable with
        // `strip`, and the place and scale of the field cancel out.
        for (int i = 0; i < shape.pointCount; ++i) {
            const engine::Vector3 p = view->node()->InverseTransformPoint(
                saw->TransformPoint({shape.points[static_cast<std::size_t>(i)].x,
                                     shape.points[static_cast<std::size_t>(i)].y, 0.0f}));
            b.left = std::min(b.left, p.x);
            b.right = std::max(b.right, p.x);
            b.bottom = std::min(b.bottom, p.y);
            b.top = std::max(b.top, p.y);
        }
        EXPECT_NEAR(b.left, side.strip.left, 1e-4f);
        EXPECT_NEAR(b.right, side.strip.right, 1e-4f);
        EXPECT_NEAR(b.bottom, side.strip.bottom, 1e-4f);
        EXPECT_NEAR(b.top, side.strip.top, 1e-4f);
        EXPECT_TRUE(view->m_objSawTeeth->activeSelf());
        // The picture of the teeth must be turned to the same side as the collider, or balls would
        // meet teeth where none are drawn.
        EXPECT_FLOAT_EQ(view->m_objSawTeeth->localEulerAngles().z, GameSquareBrick::SawAngle(side.event));
        view->node()->Destroy();
    }
    auto* plain = world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square));
    // Both nodes exist on a plain square too; they must be switched off, or it would take balls
    // with teeth it does not have.
    EXPECT_FALSE(plain->m_sawCollider->node()->activeInHierarchy());
    EXPECT_FALSE(plain->m_objSawTeeth->activeSelf());
}

// A field scaled for a narrow or wide map scales the colliders with it.
TEST(BrickViewKind, ColliderTakesTheFieldScale) {
    // A field of 9 columns is drawn 11 / 9 = 1.222 times as large, so a cell is about 0.782 high.
    BrickViewWorld world(9);
    auto* view = world.Place(BrickViewWorld::Record(S::square));
    world.Steps(1);
    // A ball dropped on the middle of the cell from above lands on the scaled top edge.
    const float scale = 11.0f / 9.0f;
    const Vector2 centre = world.CellCentre(0, 0);
    // Half the scaled cell: 0.32 * 1.222 is about 0.391. This checks the helper that the ball is
    // aimed with, before the collider itself.
    EXPECT_NEAR(centre.y, 0.32f * scale, 1e-4f);
    engine::Node* ball = world.Ball({centre.x, 2.0f}, {0.0f, -6.0f}, "ball", 0.1f);
    // Ends at the first contact, so the position read below is still close to the point of impact.
    // The cap of 100 steps ends the loop if the ball never hits.
    for (int i = 0; i < 100 && world.hits.empty(); ++i) {
        world.Steps(1);
    }
    ASSERT_EQ(world.hits.size(), 1u);
    EXPECT_EQ(world.hits[0].brick, view->brickData());
    // The ball's centre stops its radius of 0.1 above the top edge, less 0.05 for overlap within a
    // step: 0.782 + 0.1 - 0.05 = 0.832. On a collider left unscaled it would come down to about
    // 0.64 + 0.1 = 0.74 and fail.
    EXPECT_GT(ball->position().y, 0.64f * scale + 0.1f - 0.05f);
}

}  // namespace
}  // namespace brick_views_test
