/*
 * Turns the raw brick tables into the catalogue that brick code looks up by shape and rotation,
 * and picks the colour for a tile. LoadData fills three lists, and the getters search them from
 * the front and return null when nothing matches. The pointers they return lead into those lists,
 * so they must not be kept across another LoadData or a Clear.
 */
#include "ingame/BrickData.h"

#include "tables/Table.h"

namespace {

// The circle is drawn and collided as a hexagon of radius 0.32, whatever the table says.
const std::vector<engine::Vector2> kCircleHexagon = {
    {0.0f, 0.32f}, {0.277f, 0.16f}, {0.277f, -0.16f}, {0.0f, -0.32f}, {-0.277f, -0.16f}, {-0.277f, 0.16f},
};

// Points keep the order of the table rows, and that order is the outline's. A pair without rows
// gives a shape with no points, not a failure.
BrickShapeData MakeShape(int type, int rotation) {
    BrickShapeData shape;
    shape.type = static_cast<BRICK_SHAPE>(type);
    shape.rotation = static_cast<BRICK_ROTATION_TYPE>(rotation);
    for (const TableBrickShape& row : Table::Brick::tableBrickShape) {
        if (row.type == type && row.rotation == rotation) {
            shape.arrayPoints.emplace_back(row.x, row.y);
        }
    }
    return shape;
}

}  // namespace

namespace Data {

void Brick::LoadData() {
    // Makes a second load replace the lists instead of appending to them.
    Clear();
    const auto circle = static_cast<int>(BRICK_SHAPE::circle);
    // Starts at 1 for the hexagon added after the loop. A table with one turning brick, one fixed
    // brick and the circle gives 1 + 4 + 1 = 6 shapes.
    std::size_t shapeCount = 1;
    for (const TableBrick& row : Table::Brick::tableBricks) {
        BrickData data;
        data.index = row.index;
        // The row's index doubles as the shape's enumerator value, so the table's numbering and
        // BRICK_SHAPE have to agree.
        data.type = static_cast<BRICK_SHAPE>(row.index);
        data.enableBreak = row.breachable;
        data.moveDown = row.movedown;
        data.enableChangeColor = row.color_exchange;
        data.enableRotation = row.rotation;
        bricks.push_back(data);
        if (row.index != circle) {
            shapeCount += row.rotation ? 4 : 1;
        }
    }

    brickShape.reserve(shapeCount);
    for (const TableBrick& row : Table::Brick::tableBricks) {
        if (row.index == circle) {
            continue;
        }
        const int rotations = row.rotation ? 4 : 1;
        for (int rotation = 0; rotation < rotations; ++rotation) {
            brickShape.push_back(MakeShape(row.index, rotation));
        }
    }
    // The circle is stored at ROTATION_0 alone, so asking for it at another rotation returns null.
    BrickShapeData hexagon;
    hexagon.type = BRICK_SHAPE::circle;
    hexagon.rotation = BRICK_ROTATION_TYPE::ROTATION_0;
    hexagon.arrayPoints = kCircleHexagon;
    brickShape.push_back(std::move(hexagon));

    brickHpPosi.reserve(Table::Brick::tableBrickHpPosi.size());
    for (const TableBrickHpPosi& row : Table::Brick::tableBrickHpPosi) {
        BrickHpPosiData data;
        data.type = static_cast<BRICK_SHAPE>(row.type);
        data.rotation = static_cast<BRICK_ROTATION_TYPE>(row.rotation);
        data.posi = engine::Vector3(row.x, row.y, -4.0f);
        brickHpPosi.push_back(data);
    }
}

void Brick::Clear() {
    bricks.clear();
    brickShape.clear();
    brickHpPosi.clear();
}

const BrickData* Brick::GetBrickData(BRICK_SHAPE type) {
    for (const BrickData& data : bricks) {
        if (data.type == type) {
            return &data;
        }
    }
    return nullptr;
}

const BrickShapeData* Brick::GetBrickShapeData(BRICK_SHAPE type, BRICK_ROTATION_TYPE rotation) {
    for (const BrickShapeData& data : brickShape) {
        if (data.type == type && data.rotation == rotation) {
            return &data;
        }
    }
    return nullptr;
}

const BrickHpPosiData* Brick::GetBrickHpPosiData(BRICK_SHAPE type, BRICK_ROTATION_TYPE rotation) {
    for (const BrickHpPosiData& data : brickHpPosi) {
        if (data.type == type && data.rotation == rotation) {
            return &data;
        }
    }
    return nullptr;
}

}  // namespace Data

// Tries the kinds that carry a colour of their own first. A transparent brick has none read from
// it and is red; whatever is left is blue.
BRICK_COLOR_TYPE BaseBrickData::GetBrickShapeColor(const BaseBrickData& baseBrickData) {
    if (auto* big = TileAs<GameBigBrickData>(&baseBrickData)) {
        return big->color;
    }
    if (auto* normal = TileAs<GameNormalBrickData>(&baseBrickData)) {
        return normal->color;
    }
    if (auto* openClose = TileAs<GameOpenCloseBrickData>(&baseBrickData)) {
        return openClose->color;
    }
    if (baseBrickData.Kind() == TileKind::TransparentBrick) {
        return BRICK_COLOR_TYPE::red;
    }
    return BRICK_COLOR_TYPE::blue;
}
