/*
 * Builds and lays out the transparent brick: a full-cell box made once in Build, then pictures,
 * number and splash outline placed by Layout for the bound tile. Neither the alpha nor the
 * switching of the box is handled here.
 */
#include "field/views/GameTransparentBrick.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "field/views/BrickNumber.h"
#include "tables/ConstData.h"

engine::Node* GameTransparentBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GameTransparentBrick");
    engine::BoxColliderDef box;
    box.size = {ConstData::brickAreaSize, ConstData::brickAreaSize};
    box.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameTransparentBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);
    return root;
}

void GameTransparentBrick::Layout() {
    m_convertBrickData = TileAs<GameTransparentBrickData>(m_brickData);
    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize});
    if (m_textHP) {
        // The number borrows the square's fit, while the outline below is looked up under the
        // brick's own shape, so changing the square's fit changes this brick too.
        const NumberFit fit = NumberFitFor(BRICK_SHAPE::square);
        m_textHP->node()->SetLocalPosition({0.0f, kAnchorToCentre, kDepthNumber});
        m_textHP->SetFit(fit.fontSize, fit.maxWidth);
    }
    SetSplashOutline(Outline(BRICK_SHAPE::transparency, BRICK_ROTATION_TYPE::ROTATION_0), 1, 1);
}
