#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Math.h"

#include <vector>

// One brick shape as the game uses it, from a "brick" table row.
struct BrickData {
    int index = 0;
    BRICK_SHAPE type = BRICK_SHAPE::square;
    bool enableBreak = false;        // carried, not consulted
    bool moveDown = false;           // carried, not consulted
    bool enableChangeColor = false;  // carried, not consulted
    bool enableRotation = false;     // four rotated outlines instead of one
};

// Outline of a (shape, rotation), relative to the middle of the cell; add 0.32 to y for the anchor.
struct BrickShapeData {
    BRICK_SHAPE type = BRICK_SHAPE::square;
    BRICK_ROTATION_TYPE rotation = BRICK_ROTATION_TYPE::ROTATION_0;
    std::vector<engine::Vector2> arrayPoints;
};

// Where the hit-point number of a (shape, rotation) is drawn; z is the drawing depth.
struct BrickHpPosiData {
    BRICK_SHAPE type = BRICK_SHAPE::square;
    BRICK_ROTATION_TYPE rotation = BRICK_ROTATION_TYPE::ROTATION_0;
    engine::Vector3 posi;
};

namespace Data {

// The brick catalogue, built once from Table::Brick.
struct Brick {
    static inline std::vector<BrickData> bricks;
    static inline std::vector<BrickShapeData> brickShape;
    static inline std::vector<BrickHpPosiData> brickHpPosi;

    // Rebuilds the catalogue from the loaded brick tables.
    static void LoadData();
    static void Clear();

    // First record with that shape (and rotation), or null.
    static const BrickData* GetBrickData(BRICK_SHAPE type);
    static const BrickShapeData* GetBrickShapeData(BRICK_SHAPE type, BRICK_ROTATION_TYPE rotation);
    static const BrickHpPosiData* GetBrickHpPosiData(BRICK_SHAPE type, BRICK_ROTATION_TYPE rotation);
};

}  // namespace Data
