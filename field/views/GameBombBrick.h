#pragma once

#include "field/views/GameBrickView.h"
#include "util/AnimationCurve.h"

#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// The bomb brick (several cells, usually 2 x 2): hidden until the level's opening show flies it in
// (ShowFirstEffect) or, entering later from the top, until it fades in. A hit darkens the picture
// once instead of flashing; the number is yellow; there is no splash look.
//
// Its pictures and number sit on "FirstEffect" (m_transFirstEffect, under "Root"), the part that
// flies in; at rest it is at the anchor with scale 1.
class GameBombBrick : public GameBrickView {
public:
    engine::Node* m_transFirstEffect = nullptr;
    Util::AnimationCurve m_curveAppearEffect;  // 0..1 over the fly-in, the share of the way to scale 1
    std::shared_ptr<GameBombBrickData> m_convertBrickData;

    void SetNextRound() override;
    void AppearNewBlock() override;
    engine::Routine ShowFirstEffect() override;
    void Awake() override;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    static constexpr float kFirstEffectScale = 3.0f;
    static constexpr float kFirstEffectDepth = -200.0f;  // in front of everything while it flies
    static constexpr float kFirstEffectX = -0.975f;      // world x on an 11-column field
    static constexpr float kFirstEffectY = 1.0f;
    static constexpr float kHitTint = 0.3f;
    static constexpr float kHitTintTime = 0.1f;

    // Shown (flown or faded in) at least once.
    bool isRevealed() const { return m_isRevealed; }
    bool isFlyingIn() const { return m_flyingIn; }

protected:
    void Layout() override;
    void ResetEffects() override;
    bool HasSplashLook() const override { return false; }
    engine::Color NumberColor() const override { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    void BeginHitFlash() override {}
    bool StepHitFlash(float elapsed) override;

private:
    void Reveal();

    bool m_isRevealed = false;
    bool m_flyingIn = false;
    engine::RoutineHandle m_routineFirstScale;
};
