#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A square brick of several cells: one box over all of them (the 0.01 seams between cells closed),
// pictures stretched over the cells, the number in the middle.
class GameBigBrick : public GameBrickView {
public:
    std::shared_ptr<GameBigBrickData> m_convertBrickData;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    // Collider size and centre (above the anchor of the bottom-left cell) of a brick of
    // width x height cells.
    static engine::Vector2 AreaSize(int width, int height);
    static engine::Vector2 AreaCentre(int width, int height);
    static engine::Vector2 PictureSize(int width, int height);

protected:
    void Layout() override;
};
