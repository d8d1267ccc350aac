#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A one-cell triangle, equilateral triangle or diamond: the collider is the catalogue's outline of
// its (shape, rotation), the pictures are turned by quarter turns, the number sits where the
// catalogue puts it for that (shape, rotation), in the widest part of the shape.
class GamePolygonBrick : public GameBrickView {
public:
    std::shared_ptr<GameNormalBrickData> m_convertBrickData;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void Layout() override;
};
