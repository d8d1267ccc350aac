#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A one-cell round brick: a circle collider of the cell's half width; the splash outline is the
// catalogue's hexagon.
class GameCircleBrick : public GameBrickView {
public:
    std::shared_ptr<GameNormalBrickData> m_convertBrickData;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    static constexpr float kRadius = 0.32f;

protected:
    void Layout() override;
};
