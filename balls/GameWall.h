#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// A side or top wall of the field that flashes when a ball hits it.
class GameWall : public engine::Behaviour {
public:
    // The hit highlight (a sprite view); found as the child "Flash" when not set.
    engine::Node* m_objHighlight = nullptr;

    static constexpr float kFlashTime = 0.1f;    // seconds
    static constexpr float kFlashAlpha = 0.6f;   // the first hit's highlight
    static constexpr float kHeatPerHit = 0.5f;   // each hit dims the next flash...
    static constexpr float kHeatCooling = 1.5f;  // ...until the wall has rested (per second)

    bool isFlashing() const { return m_flashLeft >= 0.0f; }
    // Opacity of the highlight of a hit now: a stream of balls keeps the wall glowing softly
    // instead of strobing it at full strength.
    float FlashAlpha() const { return kFlashAlpha / (1.0f + m_heat); }

    // A static wall on the layer "wall" centred on the world point `center`: a box of `size` (in the
    // node's space, so it scales with `parent`) with its picture and highlight.
    static GameWall* Create(engine::SceneTree& tree, engine::Node* parent, const char* name,
                            engine::Vector2 center, engine::Vector2 size, bool isTop);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ShowHighlight(bool show);

    float m_flashLeft = -1.0f;  // seconds; negative while not flashing
    float m_heat = 0.0f;        // recent hits
};
