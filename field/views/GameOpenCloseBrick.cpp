/*
 * Builds and lays out a square one-cell brick with two marks, open and closed, stacked at the same
 * place and depth. After a refresh exactly one of them is active, chosen by m_showsOpen, which is
 * only read here. The box collider is left alone in both states.
 */
#include "field/views/GameOpenCloseBrick.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "field/views/BrickNumber.h"
#include "tables/ConstData.h"

engine::Node* GameOpenCloseBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GameOpenCloseBrick");
    engine::BoxColliderDef box;
    box.size = {ConstData::brickAreaSize, ConstData::brickAreaSize};
    box.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameOpenCloseBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);

    const engine::Vector2 cell{ConstData::brickImgSize, ConstData::brickImgSize};
    const engine::Vector3 at{0.0f, kAnchorToCentre, kDepthMark};
    auto* closed = AddSprite(view->m_transRoot, "Close", ArtPaths::Field::kOpenCloseClosed, cell, at);
    auto* open = AddSprite(view->m_transRoot, "Open", ArtPaths::Field::kOpenCloseOpen, cell, at);
    view->m_objClose = closed->node();
    view->m_objOpen = open->node();
    // Both marks are listed, the hidden one too, so whichever is switched on later takes part in
    // the fade-in and the rest alpha.
    view->m_fadeSprites = {closed, open};
    // A new brick shows the open mark until its first refresh; with both active they would
    // overlap.
    view->m_objClose->SetActive(false);
    return root;
}

void GameOpenCloseBrick::Layout() {
    m_convertBrickData = TileAs<GameOpenCloseBrickData>(m_brickData);
    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize});
    if (m_textHP) {
        const NumberFit fit = NumberFitFor(BRICK_SHAPE::square);
        // Depth -4 puts the number in front of the marks at -1.
        m_textHP->node()->SetLocalPosition({0.0f, kAnchorToCentre, kDepthNumber});
        m_textHP->SetFit(fit.fontSize, fit.maxWidth);
    }
    SetSplashOutline(Outline(BRICK_SHAPE::open_and_close, BRICK_ROTATION_TYPE::ROTATION_0), 1, 1);
}

void GameOpenCloseBrick::OnRefreshLook() {
    // The common redraw comes first, then the marks are switched to match the state.
    GameBrickView::OnRefreshLook();
    if (m_objClose) {
        m_objClose->SetActive(!m_showsOpen);
    }
    if (m_objOpen) {
        m_objOpen->SetActive(m_showsOpen);
    }
}
