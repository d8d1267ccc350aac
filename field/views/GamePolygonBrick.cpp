/*
 * Builds a one-cell brick with a polygon collider and reshapes it on each bind, so one template
 * serves different shapes and rotations. Layout takes one catalogue outline for both the collider
 * and the splash crackle, and turns the picture to match.
 */
#include "field/views/GamePolygonBrick.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PolygonCollider.h"
#include "field/views/BrickNumber.h"
#include "tables/ConstData.h"

#include <vector>

engine::Node* GamePolygonBrick::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = MakeRoot(tree, parent, "GamePolygonBrick");
    engine::PolygonColliderDef polygon;
    const float h = ConstData::brickAreaSize * 0.5f;
    // A plain square stands in until the first Layout; y runs from 0 to 2h because the root is on
    // the cell's bottom edge.
    polygon.points = {{-h, 0.0f}, {h, 0.0f}, {h, 2.0f * h}, {-h, 2.0f * h}};
    auto* collider = root->AddBehaviour<engine::PolygonCollider>(polygon);
    auto* view = root->AddBehaviour<GamePolygonBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);
    return root;
}

void GamePolygonBrick::Layout() {
    m_convertBrickData = TileAs<GameNormalBrickData>(m_brickData);
    const BRICK_SHAPE shape = m_brickData->type;
    // A record that does not convert leaves the pointer null and is laid out unrotated.
    const BRICK_ROTATION_TYPE rotation =
        m_convertBrickData ? m_convertBrickData->rotation : BRICK_ROTATION_TYPE::ROTATION_0;

    const std::vector<engine::Vector2> outline = Outline(shape, rotation);
    if (auto* collider = dynamic_cast<engine::PolygonCollider*>(m_collider)) {
        // The outline is centred on the cell but the collider is measured from the anchor, so a
        // copy is lifted: y = -0.32 becomes 0. The original stays centred for SetSplashOutline.
        std::vector<engine::Vector2> points = outline;
        for (engine::Vector2& p : points) {
            p.y += kAnchorToCentre;
        }
        ReshapeCollider([&] { collider->SetPoints(std::move(points)); });
    }
    // The pictures are drawn at rotation 0; the catalogue turns anticlockwise by quarters.
    const float degrees = 90.0f * static_cast<float>(static_cast<int>(rotation));
    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize}, degrees);
    if (m_textHP) {
        const NumberFit fit = NumberFitFor(shape);
        m_textHP->node()->SetLocalPosition(NumberPosition(shape, rotation));
        m_textHP->SetFit(fit.fontSize, fit.maxWidth);
    }
    SetSplashOutline(outline, 1, 1);
}
