#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A one-cell brick that is never damaged and never moves: no number, no hit effects; it only
// fades in and squashes with the field.
class GameUnbreakeBrick : public GameBrickView {
public:
    std::shared_ptr<GameUnbreakBrickData> m_convertBrickData;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void Layout() override;
    bool HasNumber() const override { return false; }
    bool HasHitEffect() const override { return false; }
    bool HasSplashLook() const override { return false; }
};
