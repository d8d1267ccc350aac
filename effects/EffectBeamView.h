#pragma once

#include "effects/EffectArms.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

// The arm pictures of a beam effect (blast lines, lasers): children "Arm0".."Arm3" of the effect's
// node, each turned to its arm's direction and holding a picture that runs along +x from the
// beam's middle. Unused arms are switched off.
class EffectBeamView {
public:
    static constexpr int kMaxArms = 4;

    // Finds the arm parts; missing ones are skipped.
    void Bind(engine::Node* root);
    // Turns the beam object and its arms; arms beyond `arms.count` are switched off.
    void SetArms(const BeamArms& arms);
    // Draws every arm at `lengthFraction` of its full length.
    void SetShape(float lengthFraction, float thickness, float alpha);
    void SetVisible(bool visible);

    const BeamArms& arms() const { return m_arms; }
    // Drawn length and thickness of arm i (0 when it has no picture).
    engine::Vector2 ArmSize(int index) const;

private:
    engine::Node* m_root = nullptr;
    std::array<engine::Node*, kMaxArms> m_nodes{};
    std::array<engine::SpriteRenderer*, kMaxArms> m_sprites{};
    BeamArms m_arms;
};
