#pragma once

#include "engine/core/Ref.h"
#include "field/views/GameBrickView.h"

#include <memory>

namespace engine {
class BoxCollider;
class Node;
class SceneTree;
class SpriteRenderer;
}  // namespace engine

class EffectLightning;

// The one-cell square brick, the only kind that shows its event: the event mark, the arrows of a
// line bomb, the laser glow, saw teeth on one side (with a narrower box, the teeth taking the
// rest of the cell under the physics tag "sawtooth"), the lightning it strikes with, and the lock
// that a key flying in from a destroyed key brick opens.
class GameSquareBrick : public GameBrickView {
public:
    // Parts (set by the template).
    engine::SpriteRenderer* m_spriteEvent = nullptr;
    engine::Node* m_objArrowHorizontal = nullptr;
    engine::Node* m_objArrowVertical = nullptr;
    engine::Node* m_objLaserGlow = nullptr;
    engine::Node* m_objSawTeeth = nullptr;         // the teeth picture, turned to its side
    engine::BoxCollider* m_sawCollider = nullptr;  // on its own node, tagged "sawtooth"
    engine::Node* m_objKey = nullptr;              // child of the root: flies in field space
    engine::Node* m_objUnlockEffect = nullptr;

    std::shared_ptr<GameNormalBrickData> m_convertBrickData;

    void ShowLightning(const BrickList& targets) override;
    void OnDisable() override;

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    // Box of the brick for its event: narrower on a saw side.
    struct Box {
        engine::Vector2 size;
        engine::Vector2 centre;
    };
    static Box BoxFor(BRICK_EVENT_TYPE eventType);
    // Turn of the teeth picture (drawn along its bottom edge) for a saw event; 0 for others.
    static float SawAngle(BRICK_EVENT_TYPE eventType);
    static bool IsSaw(BRICK_EVENT_TYPE eventType);

    static constexpr float kSawDepth = 0.1f;          // field units the teeth take from the cell
    static constexpr float kUnlockEffectTime = 0.5f;  // seconds

    // The lightning effect attached under this brick, null when it has none.
    EffectLightning* lightningEffect() const;

protected:
    void Layout() override;
    void OnRefreshLook() override;
    void OnUnlocked() override;
    engine::Routine KeyFlight(std::shared_ptr<BaseBrickData> keyBrick) override;

private:
    void RefreshMarks();
    void AttachLightning();
    void RemoveLightning();
    engine::Routine UnlockEffect();

    engine::Ref<engine::Node> m_effectLightning;
    engine::RoutineHandle m_routineUnlockEffect;
};
