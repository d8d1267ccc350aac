#include "effects/EffectBeamView.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

#include <string>

void EffectBeamView::Bind(engine::Node* root) {
    m_root = root;
    for (int i = 0; i < kMaxArms; ++i) {
        engine::Node* arm = root ? root->Find("Arm" + std::to_string(i)) : nullptr;
        m_nodes[static_cast<std::size_t>(i)] = arm;
        m_sprites[static_cast<std::size_t>(i)] = arm ? arm->GetBehaviour<engine::SpriteRenderer>() : nullptr;
    }
}

void EffectBeamView::SetArms(const BeamArms& arms) {
    m_arms = arms;
    if (m_root) {
        m_root->SetLocalEulerAngles({0.0f, 0.0f, arms.angle});
    }
    for (int i = 0; i < kMaxArms; ++i) {
        engine::Node* arm = m_nodes[static_cast<std::size_t>(i)];
        if (!arm) {
            continue;
        }
        const bool used = i < arms.count;
        arm->SetActive(used);
        if (used) {
            arm->SetLocalEulerAngles({0.0f, 0.0f, arms.arms[static_cast<std::size_t>(i)].localAngle});
        }
    }
}

void EffectBeamView::SetShape(float lengthFraction, float thickness, float alpha) {
    for (int i = 0; i < m_arms.count && i < kMaxArms; ++i) {
        if (engine::SpriteRenderer* sprite = m_sprites[static_cast<std::size_t>(i)]) {
            sprite->size = {m_arms.arms[static_cast<std::size_t>(i)].length * lengthFraction, thickness};
            sprite->color.a = alpha;
        }
    }
}

void EffectBeamView::SetVisible(bool visible) {
    for (int i = 0; i < kMaxArms; ++i) {
        if (engine::Node* arm = m_nodes[static_cast<std::size_t>(i)]) {
            arm->SetActive(visible && i < m_arms.count);
        }
    }
}

engine::Vector2 EffectBeamView::ArmSize(int index) const {
    if (index < 0 || index >= kMaxArms || !m_sprites[static_cast<std::size_t>(index)]) {
        return {};
    }
    return m_sprites[static_cast<std::size_t>(index)]->size;
}
