#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// One guard-brick view, without drawing: the drawn view plays its animations in PlayAnimation
// and switches itself off at the end of the hide animation.
class GameGuardBrick : public engine::Behaviour {
public:
    virtual void Show(bool isAnimate);
    virtual void Hide(bool isAnimate);
    virtual void HideImediate();
    void SetData(bool isActive, bool isAnimate);

    // A new view from the template "GameGuardBrick" under `parent`; a bare view (logged) when the
    // template is missing.
    static GameGuardBrick* Create(engine::SceneTree& tree, engine::Node* parent);

    const std::string& lastAnimation() const { return m_lastAnimation; }

protected:
    virtual void PlayAnimation(std::string_view name) { m_lastAnimation = name; }

    std::string m_lastAnimation;
};
