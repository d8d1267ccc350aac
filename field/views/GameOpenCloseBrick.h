#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A one-cell brick that opens and closes at each turn change. Closed, it wears a shield
// (m_objClose) and takes no damage, but stays solid: balls bounce off the shield.
class GameOpenCloseBrick : public GameBrickView {
public:
    engine::Node* m_objClose = nullptr;
    engine::Node* m_objOpen = nullptr;
    std::shared_ptr<GameOpenCloseBrickData> m_convertBrickData;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void Layout() override;
    void OnRefreshLook() override;
};
