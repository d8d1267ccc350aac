/*
 * Builds the unbreakable brick with a full-cell box and lays out its pictures, leaving the rest to
 * the base view.
 */
#include "field/views/GameUnbreakeBrick.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "tables/ConstData.h"

engine::Node* GameUnbreakeBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GameUnbreakeBrick");
    engine::BoxColliderDef box;
    box.size = {ConstData::brickAreaSize, ConstData::brickAreaSize};
    box.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameUnbreakeBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);
    return root;
}

// Sets no number position and no splash outline, unlike the other one-cell bricks, because
// HasNumber and HasSplashLook both answer false here.
void GameUnbreakeBrick::Layout() {
    m_convertBrickData = TileAs<GameUnbreakBrickData>(m_brickData);
    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize});
}
