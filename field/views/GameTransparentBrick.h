#pragma once

#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A one-cell brick that turns see-through at every other turn change: then it is drawn at a
// quarter alpha and its box is switched off, so balls pass through it. It keeps one colour.
class GameTransparentBrick : public GameBrickView {
public:
    std::shared_ptr<GameTransparentBrickData> m_convertBrickData;

    void EffectReduceHpItem() override {}

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    static constexpr float kTransparentAlpha = 0.25f;

protected:
    void Layout() override;
    float RestAlpha() const override { return m_showsTransparent ? kTransparentAlpha : 1.0f; }
};
