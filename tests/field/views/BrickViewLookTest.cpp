// Number, colour steps, pictures and marks as the record says.
#include "ingame/BrickData.h"
#include "tests/field/views/BrickViewWorld.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextRenderer.h"
#include "field/views/BrickNumber.h"
#include "field/views/GameBigBrick.h"
#include "field/views/GameBombBrick.h"
#include "field/views/GameOpenCloseBrick.h"
#include "field/views/GamePolygonBrick.h"
#include "field/views/GameSquareBrick.h"
#include "field/views/GameTransparentBrick.h"
#include "field/views/GameUnbreakeBrick.h"
#include "ui/SpriteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brick_views_test {
namespace {

using S = BRICK_SHAPE;
using E = BRICK_EVENT_TYPE;
using C = BRICK_COLOR_TYPE;

// The factory hands back the base item while the tests read view members, so the cast goes down to
// the view type and gives null for an item of some other kind.
GameBrickView* AsView(GameBrickItem* item) {
    return dynamic_cast<GameBrickView*>(item);
}

// The record is shared with the view: the test writes hp into it and then calls SetHp, which takes
// no value, so the view has to read the new count from the record it was bound to.
TEST(BrickViewNumber, ShowsHitPointsAndHidesAtZero) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 12);
    GameBrickView* view = AsView(world.Place(brick));
    BrickNumber* number = view->m_textHP;
    EXPECT_TRUE(number->IsShown());
    EXPECT_EQ(number->text(), "12");
    EXPECT_EQ(number->label()->text, "12");
    EXPECT_EQ(number->shadow()->text, "12");

    brick->hp = 1;
    view->SetHp();
    EXPECT_EQ(number->text(), "1");
    // Zero must hide the number and also empty both texts, since label and shadow are separate
    // renderers and either could keep the old digit.
    brick->hp = 0;
    view->SetHp();
    EXPECT_FALSE(number->IsShown());
    EXPECT_TRUE(number->label()->text.empty());
    EXPECT_TRUE(number->shadow()->text.empty());

    // White over a 35 % black shadow two pixels down and right; the bomb's number is yellow.
    brick->hp = 4;
    view->SetHp();
    EXPECT_EQ(number->label()->color, engine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(number->shadow()->color.a, 0.35f);
    EXPECT_EQ(number->shadow()->color.r, 0.0f);
    // Offsets are in field units. At 100 px per unit, 0.02 is two pixels, and the negative y moves
    // the shadow down.
    const engine::Vector3 shadowAt = number->shadow()->node()->localPosition();
    EXPECT_FLOAT_EQ(shadowAt.x, 0.02f);
    EXPECT_FLOAT_EQ(shadowAt.y, -0.02f);
    // The last two arguments make the bomb two cells wide and high, and column 3 keeps it clear of
    // the square in column 0.
    GameBrickView* bomb = AsView(world.Place(BrickViewWorld::Record(S::bomb, 3, 0, 0, E::NONE, 2, 2), 3, 0));
    EXPECT_EQ(bomb->m_textHP->label()->color, engine::Color(1, 1, 0, 1));
    EXPECT_EQ(bomb->m_textHP->text(), "3");

    // No number on the brick that cannot break.
    GameBrickView* rock = AsView(world.Place(BrickViewWorld::Record(S::unbreakable, 1), 6, 0));
    EXPECT_FALSE(rock->m_textHP->IsShown());
}

// Legible on every shape at every count: the fitted digits stay inside the shape's room and
// never shrink below a size that reads on a phone.
TEST(BrickViewNumber, FitsEveryShapeAtEveryCount) {
    BrickViewWorld world;
    struct Shape {
        const char* name;
        std::shared_ptr<BaseBrickData> brick;
    };
    // The hit points given here don't matter, because the loop below overwrites them before each
    // check. What counts is the shape, the rotation of the triangle and the size in cells.
    std::vector<Shape> shapes = {
        {"square", BrickViewWorld::Record(S::square)},
        {"triangle", BrickViewWorld::Record(S::triangle, 1, 0, 1)},
        {"regular triangle", BrickViewWorld::Record(S::regular_triangle)},
        {"diamond", BrickViewWorld::Record(S::diamond)},
        {"circle", BrickViewWorld::Record(S::circle)},
        {"open and close", BrickViewWorld::Record(S::open_and_close)},
        {"transparency", BrickViewWorld::Record(S::transparency)},
        {"big 2x1", BrickViewWorld::Record(S::square, 1, 0, 0, E::NONE, 2, 1)},
        {"big 3x3", BrickViewWorld::Record(S::square, 1, 0, 0, E::NONE, 3, 3)},
        {"bomb", BrickViewWorld::Record(S::bomb, 1, 0, 0, E::NONE, 2, 2)},
    };
    // A digit that measures zero wide means no font could be used. Only the width check depends on
    // this, so text and font size are still checked on such a machine.
    const bool fonts = engine::TextCache::Instance().Measure("8", engine::TextStyle{}).x > 0.0f;
    int x = 0;
    for (Shape& shape : shapes) {
        GameBrickView* view = AsView(world.Place(shape.brick, x, 0));
        // Three columns per brick leave room for the widest one: the 3x3 stands in columns 24 to
        // 26 and the bomb after it starts at 27.
        x += 3;
        for (int hp : {1, 25, 978, 9999}) {
            SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(hp));
            shape.brick->hp = hp;
            view->SetHp();
            BrickNumber* number = view->m_textHP;
            EXPECT_EQ(number->text(), std::to_string(hp));
            // 16 px on the 750-wide reference canvas, where a cell is 63 px.
            EXPECT_GE(number->fontSize(), hp < 1000 ? 0.15f : 0.11f);
            if (fonts) {
                // Rasterised at 100 px per unit, as the reference canvas draws the field.
                const float width = number->label()->Measure(100.0f).x;
                // The fit gives each digit kDigitWidth times the font size, so "978" may take
                // three such widths. The extra 0.01 is one pixel at this scale and absorbs
                // rounding in the rasterised text.
                EXPECT_LE(width, number->fontSize() * BrickNumber::kDigitWidth *
                                         static_cast<float>(number->text().size()) +
                                     0.01f)
                    << "the digits are wider than the fit assumes";
            }
        }
    }
    if (!fonts) {
        // The skip comes last so that every check that needs no font has already run. A failure
        // among those still counts as a failure.
        GTEST_SKIP() << "no fonts here: widths not measured";
    }
}

// A brick of 10 hit points in blue (thresholds 9, 8, 7, ...): blue at 9, green at 8, light green
// at 7; every turn change steps once more on its own.
TEST(BrickViewColour, StepsWithThresholdsAndTurns) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 10, static_cast<int>(C::blue));
    // The typed record is kept beside the view so that both the stored colour and the drawn
    // picture can be checked; a step has to reach both.
    auto* normal = TileAs<GameNormalBrickData>(brick.get());
    GameBrickView* view = AsView(world.Place(brick));
    // Reads the sprite afresh at each call, as a copy taken once would keep showing the first
    // colour.
    auto picture = [&] { return view->m_spriteRenderBlock->sprite; };
    EXPECT_EQ(picture(), SpriteManager::GetBrickPath(1, S::square, C::blue));

    const struct {
        int hp;
        C color;
    } steps[] = {{9, C::blue}, {8, C::green}, {7, C::lightgreen}, {7, C::lightgreen}};
    // The row for 7 is there twice on purpose: a second SetHp at the same count must leave light
    // green alone, so a step depends on the threshold crossed and not on the number of calls.
    for (const auto& step : steps) {
        brick->hp = step.hp;
        view->SetHp();
        EXPECT_EQ(normal->color, step.color) << "at " << step.hp;
        EXPECT_EQ(picture(), SpriteManager::GetBrickPath(1, S::square, step.color));
        // The flash picture is looked up by shape alone, so it has to stay the same while the
        // colour moves on.
        EXPECT_EQ(view->m_spriteCollisionEffectFront->sprite, GameBrickView::FlashSprite(S::square));
    }
    // Hit points stay at 7 here, so the move from light green to mint can only come from the turn
    // change.
    view->SetNextRound();
    EXPECT_EQ(normal->color, C::mint);
    EXPECT_EQ(picture(), SpriteManager::GetBrickPath(1, S::square, C::mint));

    // Yellow wraps to blue.
    auto last = BrickViewWorld::Record(S::circle, 10, static_cast<int>(C::yellow));
    // A circle is used so that the wrap is also checked against the picture path of a second
    // shape.
    GameBrickView* round = AsView(world.Place(last, 3, 0));
    round->SetNextRound();
    EXPECT_EQ(TileAs<GameNormalBrickData>(last.get())->color, C::blue);
    EXPECT_EQ(round->m_spriteRenderBlock->sprite, SpriteManager::GetBrickPath(1, S::circle, C::blue));
}

// Going from 10 to 2 and then through a turn change would recolour a normal brick. These shapes
// have one picture for all colours, so the path must survive both calls.
TEST(BrickViewColour, CommonBricksKeepTheirPicture) {
    BrickViewWorld world;
    const struct {
        S shape;
        const char* sprite;
    } cases[] = {{S::transparency, "Bricks/Common/Transparancy"},
                 {S::unbreakable, "Bricks/Common/Unbreakable"},
                 {S::bomb, "Bricks/Common/dynamite"}};
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto brick = BrickViewWorld::Record(c.shape, 10);
        GameBrickView* view = AsView(world.Place(brick, x, 0));
        x += 3;
        brick->hp = 2;
        view->SetHp();
        view->SetNextRound();
        EXPECT_EQ(view->m_spriteRenderBlock->sprite, c.sprite);
    }
}

TEST(BrickViewLook, TransparentTurnDrawsAtQuarterAlpha) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::transparency, 5);
    auto* view = world.PlaceAs<GameTransparentBrick>(brick);
    EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->color.a, 1.0f);
    // The test sets the state in the record itself. SetNextRound then carries it to the brick's
    // picture and to its number, which must fade together.
    TileAs<GameTransparentBrickData>(brick.get())->isTransparent = true;
    view->SetNextRound();
    EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->color.a, 0.25f);
    EXPECT_FLOAT_EQ(view->m_textHP->alpha(), 0.25f);

    // A fade-in in the transparent turn ends at the quarter, not at full alpha.
    view->AppearNewBlock();
    // Checked before any time passes: the fade has to begin below its target, or the brick would
    // flash at a quarter alpha first.
    EXPECT_LT(view->m_spriteRenderBlock->color.a, 0.25f);
    // Longer than the fade, so what is read next is its resting value.
    world.Seconds(0.6f);
    EXPECT_FALSE(view->isAppearing());
    EXPECT_FLOAT_EQ(view->m_spriteRenderBlock->color.a, 0.25f);
}

TEST(BrickViewLook, LargeBrickSpreadsOverItsCells) {
    BrickViewWorld world;
    auto brick = BrickViewWorld::Record(S::square, 40, 0, 0, E::NONE, 3, 2);
    auto* view = world.PlaceAs<GameBigBrick>(brick);
    ASSERT_NE(view, nullptr);
    // Three cells of 0.63 plus the two gaps of 0.02 between them give 1.93. The height is two
    // cells and one gap, 1.28.
    EXPECT_NEAR(view->m_spriteRenderBlock->size.x, 3 * 0.63f + 2 * 0.02f, 1e-5f);
    EXPECT_NEAR(view->m_spriteRenderBlock->size.y, 2 * 0.63f + 0.02f, 1e-5f);
    const engine::Vector3 centre = view->m_spriteRenderBlock->node()->localPosition();
    // The node stands on the brick's first cell. The middle of three columns is one pitch of 0.65
    // to the right, and the middle of two rows is half a pitch, 0.325, up. The further 0.32 lifts
    // from the node's origin to the middle of a cell.
    EXPECT_NEAR(centre.x, 0.65f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.325f + 0.32f, 1e-5f);
    // The number sits on the record's centre.
    const engine::Vector3 number = view->m_textHP->node()->localPosition();
    // The record's centre carries no lift of its own, so the view adds the same 0.32 to y.
    EXPECT_NEAR(number.x, brick->centerX, 1e-5f);
    EXPECT_NEAR(number.y, brick->centerY + 0.32f, 1e-5f);
    EXPECT_FLOAT_EQ(number.z, GameBrickView::kDepthNumber);
    // The flash lies over the picture and must grow with it, or a hit would light up only part of
    // a large brick.
    EXPECT_NEAR(view->m_spriteCollisionEffectFront->size.x, view->m_spriteRenderBlock->size.x, 1e-6f);
}

TEST(BrickViewLook, PolygonNumberSitsAtTheCataloguePoint) {
    BrickViewWorld world;
    for (int r = 0; r < 4; ++r) {
        auto* view = world.PlaceAs<GamePolygonBrick>(BrickViewWorld::Record(S::triangle, 5, 0, r), 2 * r, 0);
        // The point depends on the rotation, as the solid part of a triangle moves to another
        // corner with each turn, so all four are looked up.
        const BrickHpPosiData* posi =
            Data::Brick::GetBrickHpPosiData(S::triangle, static_cast<BRICK_ROTATION_TYPE>(r));
        // Stops the test here, because the next checks read through the pointer.
        ASSERT_NE(posi, nullptr);
        const engine::Vector3 at = view->m_textHP->node()->localPosition();
        EXPECT_NEAR(at.x, posi->posi.x, 1e-5f);
        EXPECT_NEAR(at.y, posi->posi.y + 0.32f, 1e-5f);
    }
}

// One row of expectations per event. The angle counts only for arrows that are shown, so its 0 in
// the other rows is never compared.
struct MarkCase {
    E event;
    bool mark;
    bool arrowH;
    bool arrowV;
    float arrowAngle;
    bool laser;
    bool teeth;
};

TEST(BrickViewLook, SquareShowsItsEvent) {
    BrickViewWorld world;
    // The four-way and the diagonal bomb light the same two arrows and differ only in the 45
    // degree turn. A gift expects the same as no event at all: no mark on the square.
    const MarkCase cases[] = {
        {E::NONE, false, false, false, 0, false, false},
        {E::bomb, true, false, false, 0, false, false},
        {E::bomb_left_right, true, true, false, 0, false, false},
        {E::bomb_up_down, true, false, true, 0, false, false},
        {E::bomb_4direction, true, true, true, 0, false, false},
        {E::bomb_x, true, true, true, 45, false, false},
        {E::missile, true, false, false, 0, false, false},
        {E::gift, false, false, false, 0, false, false},
        {E::laser, true, false, false, 0, true, false},
        {E::locks, true, false, false, 0, false, false},
        {E::key, true, false, false, 0, false, false},
        {E::saw_left, true, false, false, 0, false, true},
    };
    int x = 0;
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        auto* view =
            world.PlaceAs<GameSquareBrick>(BrickViewWorld::Record(S::square, 5, 0, 0, c.event), x, 0);
        x += 2;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_spriteEvent->node()->activeSelf(), c.mark);
        // The picture is compared only when the mark is visible; for NONE and gift no path is
        // expected.
        if (c.mark) {
            EXPECT_EQ(view->m_spriteEvent->sprite, SpriteManager::GetBrickEventPath(c.event));
        }
        EXPECT_EQ(view->m_objArrowHorizontal->activeSelf(), c.arrowH);
        EXPECT_EQ(view->m_objArrowVertical->activeSelf(), c.arrowV);
        if (c.arrowH) {
            EXPECT_FLOAT_EQ(view->m_objArrowHorizontal->localEulerAngles().z, c.arrowAngle);
        }
        if (c.arrowV) {
            EXPECT_FLOAT_EQ(view->m_objArrowVertical->localEulerAngles().z, c.arrowAngle);
        }
        EXPECT_EQ(view->m_objLaserGlow->activeSelf(), c.laser);
        EXPECT_EQ(view->m_objSawTeeth->activeSelf(), c.teeth);
        // Both belong to the unlocking sequence, so they stay off for every event when a brick is
        // first bound, even for locks and key.
        EXPECT_FALSE(view->m_objKey->activeSelf());
        EXPECT_FALSE(view->m_objUnlockEffect->activeSelf());
    }
}

}  // namespace
}  // namespace brick_views_test
