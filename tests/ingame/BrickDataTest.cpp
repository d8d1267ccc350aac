/*
 * Checks the static brick catalogue that the Data::Brick lookups read, and the colour rule for
 * single records. The two catalogue tests build a FieldDataFixture first, because its constructor
 * loads the fixture tables before calling LoadData. The lookups return pointers, with null for a
 * missing entry. The colour test works on bare records and needs no tables.
 */
#include "ingame/BrickData.h"
#include "tests/ingame/FieldDataFixture.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BrickCatalogue, ShapesFollowTheBrickTableWithTheCircleLast) {
    FieldDataFixture fixture;
    ASSERT_EQ(Data::Brick::bricks.size(), 9u);
    const BrickData* square = Data::Brick::GetBrickData(BRICK_SHAPE::square);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->index, 0);
    EXPECT_TRUE(square->enableBreak);
    EXPECT_TRUE(square->moveDown);
    EXPECT_TRUE(square->enableChangeColor);
    EXPECT_FALSE(square->enableRotation);
    EXPECT_TRUE(Data::Brick::GetBrickData(BRICK_SHAPE::triangle)->enableRotation);

    // 1 + square 1 + triangle 4 + regular_triangle 4 + diamond 1 + four one-outline kinds; the
    // circle row counts for nothing even though it claims rotations.
    const auto& shapes = Data::Brick::brickShape;
    ASSERT_EQ(shapes.size(), 15u);
    // Square has one outline and takes slot 0, so the four triangle rotations fill slots 1 to 4
    // and the 270 turn lands in slot 4.
    EXPECT_EQ(shapes[1].type, BRICK_SHAPE::triangle);
    EXPECT_EQ(shapes[4].rotation, BRICK_ROTATION_TYPE::ROTATION_270);

    // Points in table order, whatever rows of other shapes sit between them.
    const BrickShapeData* squareShape =
        Data::Brick::GetBrickShapeData(BRICK_SHAPE::square, BRICK_ROTATION_TYPE::ROTATION_0);
    ASSERT_NE(squareShape, nullptr);
    ASSERT_EQ(squareShape->arrayPoints.size(), 4u);
    EXPECT_EQ(squareShape->arrayPoints[0], engine::Vector2(-0.32f, -0.32f));
    EXPECT_EQ(squareShape->arrayPoints[3], engine::Vector2(-0.32f, 0.32f));
    // The key is shape and rotation together: this entry holds only the single point listed for
    // the 90 turn, not points of the other turns.
    EXPECT_EQ(Data::Brick::GetBrickShapeData(BRICK_SHAPE::triangle, BRICK_ROTATION_TYPE::ROTATION_90)
                  ->arrayPoints.size(),
              1u);
    // A rotation that a shape lacks gives null; there is no fallback to its 0 outline.
    EXPECT_EQ(Data::Brick::GetBrickShapeData(BRICK_SHAPE::square, BRICK_ROTATION_TYPE::ROTATION_90), nullptr);

    const BrickShapeData& circle = shapes.back();
    EXPECT_EQ(circle.type, BRICK_SHAPE::circle);
    EXPECT_EQ(circle.rotation, BRICK_ROTATION_TYPE::ROTATION_0);
    const std::vector<engine::Vector2> hexagon = {{0.0f, 0.32f},  {0.277f, 0.16f},   {0.277f, -0.16f},
                                                  {0.0f, -0.32f}, {-0.277f, -0.16f}, {-0.277f, 0.16f}};
    EXPECT_EQ(circle.arrayPoints, hexagon);  // the table's circle rows are not used
    // Addresses are compared, so the lookup has to hand out the entry inside brickShape and not a
    // copy.
    EXPECT_EQ(Data::Brick::GetBrickShapeData(BRICK_SHAPE::circle, BRICK_ROTATION_TYPE::ROTATION_0), &circle);
}

TEST(BrickCatalogue, HpPositionsSitInFrontOfTheBrick) {
    FieldDataFixture fixture;
    const BrickHpPosiData* posi =
        Data::Brick::GetBrickHpPosiData(BRICK_SHAPE::triangle, BRICK_ROTATION_TYPE::ROTATION_90);
    ASSERT_NE(posi, nullptr);
    EXPECT_EQ(posi->posi, engine::Vector3(0.1f, -0.12f, -4.0f));
    EXPECT_EQ(Data::Brick::GetBrickHpPosiData(BRICK_SHAPE::diamond, BRICK_ROTATION_TYPE::ROTATION_0),
              nullptr);
    // Clear empties the catalogue while the tables stay loaded. The fixture calls it again on the
    // way out, so a second Clear must do no harm.
    Data::Brick::Clear();
    EXPECT_EQ(Data::Brick::GetBrickData(BRICK_SHAPE::square), nullptr);
}

TEST(BrickShapeColor, ColouredKindsGiveTheirColourOthersAFixedOne) {
    auto normal = std::make_shared<GameNormalBrickData>();
    normal->color = BRICK_COLOR_TYPE::yellow;
    auto big = std::make_shared<GameBigBrickData>();
    big->color = BRICK_COLOR_TYPE::green;
    auto openClose = std::make_shared<GameOpenCloseBrickData>();
    openClose->color = BRICK_COLOR_TYPE::purple;
    struct Case {
        std::shared_ptr<BaseBrickData> brick;
        BRICK_COLOR_TYPE color;
    };
    // The first three colours differ from the fixed red and blue, so a kind whose own colour was
    // ignored would fail here.
    const Case cases[] = {
        {normal, BRICK_COLOR_TYPE::yellow},
        {big, BRICK_COLOR_TYPE::green},
        {openClose, BRICK_COLOR_TYPE::purple},
        {std::make_shared<GameTransparentBrickData>(), BRICK_COLOR_TYPE::red},
        {std::make_shared<GameUnbreakBrickData>(), BRICK_COLOR_TYPE::blue},
        {std::make_shared<GameBombBrickData>(), BRICK_COLOR_TYPE::blue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseBrickData::GetBrickShapeColor(*c.brick), c.color) << static_cast<int>(c.brick->Kind());
    }
}
