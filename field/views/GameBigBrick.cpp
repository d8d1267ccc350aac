#include "field/views/GameBigBrick.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "field/views/BrickNumber.h"
#include "tables/ConstData.h"

#include <algorithm>

namespace {

using engine::Vector2;

constexpr float kAreaGap = 0.01f;     // between the boxes of neighbouring cells
constexpr float kPictureGap = 0.02f;  // between the pictures of neighbouring cells

}  // namespace

Vector2 GameBigBrick::AreaSize(int width, int height) {
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    return {w * ConstData::brickAreaSize + (w - 1.0f) * kAreaGap,
            h * ConstData::brickAreaSize + (h - 1.0f) * kAreaGap};
}

Vector2 GameBigBrick::AreaCentre(int width, int height) {
    const float half = ConstData::blockGap * 0.5f;
    return {static_cast<float>(std::max(width, 1) - 1) * half,
            static_cast<float>(std::max(height, 1) - 1) * half + kAnchorToCentre};
}

Vector2 GameBigBrick::PictureSize(int width, int height) {
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    return {w * ConstData::brickImgSize + (w - 1.0f) * kPictureGap,
            h * ConstData::brickImgSize + (h - 1.0f) * kPictureGap};
}

engine::Node* GameBigBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GameBigBrick");
    engine::BoxColliderDef box;
    box.size = AreaSize(1, 1);
    box.offset = AreaCentre(1, 1);
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameBigBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);
    return root;
}

void GameBigBrick::Layout() {
    m_convertBrickData = TileAs<GameBigBrickData>(m_brickData);
    const int w = m_convertBrickData ? m_convertBrickData->width : 1;
    const int h = m_convertBrickData ? m_convertBrickData->height : 1;
    const Vector2 centre = AreaCentre(w, h);
    if (auto* collider = dynamic_cast<engine::BoxCollider*>(m_collider)) {
        ReshapeCollider([&] {
            collider->SetSize(AreaSize(w, h));
            collider->SetOffset(centre);
        });
    }
    const Vector2 picture = PictureSize(w, h);
    PlacePictures({centre.x, centre.y, 0.0f}, picture);
    if (m_textHP) {
        m_textHP->node()->SetLocalPosition(
            {m_brickData->centerX, m_brickData->centerY + kAnchorToCentre, kDepthNumber});
        // Bigger bricks carry a bigger number, up to the size of a title.
        const float font = std::min(0.3f + 0.08f * static_cast<float>(std::min(w, h) - 1), 0.48f);
        m_textHP->SetFit(font, picture.x - 0.1f);
    }
    SetSplashOutline(Outline(BRICK_SHAPE::square, BRICK_ROTATION_TYPE::ROTATION_0), w, h);
}
