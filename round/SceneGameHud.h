#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <string>

namespace engine {
class Node;
class SceneTree;
class TextRenderer;
}  // namespace engine

// The game scene's own small top bar: the level label and the score, redrawn on the score event.
// It stands in for the full in-game HUD until that is built; the HUD's commands are not here.
class SceneGameHud : public engine::Behaviour {
public:
    engine::TextRenderer* m_textLevel = nullptr;
    engine::TextRenderer* m_textScore = nullptr;

    // Builds the bar under `parent` at world height `y`.
    static SceneGameHud* Build(engine::SceneTree& tree, engine::Node* parent, float y);

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    engine::Event::Token m_scoreToken = 0;
    int m_shownScore = -1;
    int m_shownLevel = -1;
};

// Hides its node a fixed time after it was shown (the speed-up notice).
class SceneGameAutoHide : public engine::Behaviour {
public:
    float m_showTime = 1.5f;  // seconds

    void OnEnable() override { m_elapsed = 0.0f; }
    void Update() override;

private:
    float m_elapsed = 0.0f;
};
