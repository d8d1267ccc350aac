/*
 * Assembles the template node of a round one-cell brick and lays it out for its record on each
 * bind. The collider's shape is set once in Build, so Layout leaves it alone and places only the
 * pictures, the number and the crackle outline.
 */
#include "field/views/GameCircleBrick.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/CircleCollider.h"
#include "field/views/BrickNumber.h"
#include "tables/ConstData.h"

engine::Node* GameCircleBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GameCircleBrick");
    engine::CircleColliderDef circle;
    circle.radius = kRadius;
    // The root lies on the cell's bottom edge, so a centre at 0.32 with radius 0.32 spans 0 to
    // 0.64 above it.
    circle.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::CircleCollider>(circle);
    auto* view = root->AddBehaviour<GameCircleBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);
    return root;
}

void GameCircleBrick::Layout() {
    m_convertBrickData = TileAs<GameNormalBrickData>(m_brickData);
    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize});
    if (m_textHP) {
        const NumberFit fit = NumberFitFor(BRICK_SHAPE::circle);
        m_textHP->node()->SetLocalPosition(
            NumberPosition(BRICK_SHAPE::circle, BRICK_ROTATION_TYPE::ROTATION_0));
        m_textHP->SetFit(fit.fontSize, fit.maxWidth);
    }
    SetSplashOutline(Outline(BRICK_SHAPE::circle, BRICK_ROTATION_TYPE::ROTATION_0), 1, 1);
}
