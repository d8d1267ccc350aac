#pragma once

#include "engine/time/Routine.h"
#include "field/GameGuardBrick.h"

#include <string_view>

namespace engine {
class Node;
class SceneTree;
class SpriteRenderer;
}  // namespace engine

// The drawn guard brick: a glowing block in one cell of the bottom row that balls bounce off.
// It grows in when shown with its appear animation and shrinks away with the hide animation,
// switching itself off at the end. Template "GameGuardBrick".
class GameGuardBrickView : public GameGuardBrick {
public:
    engine::Node* m_transRoot = nullptr;
    engine::SpriteRenderer* m_spriteRender = nullptr;

    void Show(bool isAnimate) override;
    void Hide(bool isAnimate) override;
    void HideImediate() override;
    void OnDisable() override;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    static constexpr float kAppearTime = 0.3f;  // seconds
    static constexpr float kHideTime = 0.25f;   // seconds
    static constexpr float kAlpha = 0.55f;

    bool isAnimating() const { return m_anim.IsRunning(); }

protected:
    void PlayAnimation(std::string_view name) override;

private:
    engine::Routine Appear();
    engine::Routine Disappear();
    void SetLook(float scale, float alpha);

    engine::RoutineHandle m_anim;
};
