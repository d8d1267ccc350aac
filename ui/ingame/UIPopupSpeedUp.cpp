/*
 * Pops a label in by scaling its node and switches the node off after kShowTime; OnEnable restarts
 * the clock, so activating the node shows it again.
 */
#include "ui/ingame/UIPopupSpeedUp.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "ui/ingame/IngameKeys.h"
#include "ui/ingame/IngameLayout.h"

#include <algorithm>

void UIPopupSpeedUp::OnEnable() {
    m_elapsed = 0.0f;
    if (m_text) {
        IngameLayout::SetFitted(*m_text, IngameLayout::Translate(IngameKeys::kSpeedUp), 56.0f);
    }
    node()->SetLocalScale({0.6f, 0.6f, 1.0f});
}

void UIPopupSpeedUp::Update() {
    m_elapsed += engine::Time::deltaTime();
    // A quick pop in, then it stays until it hides.
    const float v = std::min(m_elapsed / 0.2f, 1.0f);
    // The scale overshoots before settling: 0.1 s in, v is 0.5 and s is 0.85; it nears 1.1 just
    // before 0.2 s, then drops to 1.
    const float s = v < 1.0f ? 0.6f + 0.5f * v : 1.0f;
    node()->SetLocalScale({s, s, 1.0f});
    if (m_elapsed >= kShowTime) {
        node()->SetActive(false);
    }
}
