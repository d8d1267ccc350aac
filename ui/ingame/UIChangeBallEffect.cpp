/*
 * Cycles through the ball icons with two images, one at rest and one arriving. OnEnable starts
 * from ball 0, and Update drives the rest from m_elapsed: hold, cross over, then hand the new icon
 * to the main image and start again. It does nothing unless both images are set.
 */
#include "ui/ingame/UIChangeBallEffect.h"

#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/SpriteManager.h"

#include <algorithm>

int UIChangeBallEffect::NextBallIndex(int index) {
    return Data::Ball::GetBallData(index + 1) ? index + 1 : 0;
}

void UIChangeBallEffect::ShowIcon(engine::ui::Image& image, int index) {
    image.SetSprite(SpriteManager::GetBallIconPath(index));
    const engine::Vector2 native = image.NativeSize();
    // Keeps the picture's proportions at a fixed height: a 90 by 60 icon becomes 67.5 by 45.
    // Without a native height it falls back to a square, avoiding a division by zero.
    const float width = native.y > 0.0f ? kIconHeight * native.x / native.y : kIconHeight;
    if (auto* rect = image.rectTransform()) {
        rect->SetSize({width, kIconHeight});
    }
}

void UIChangeBallEffect::OnEnable() {
    m_index = 0;
    m_next = NextBallIndex(0);
    m_elapsed = 0.0f;
    if (m_imgMain) {
        ShowIcon(*m_imgMain, m_index);
        m_imgMain->node()->SetLocalPosition({});
    }
    if (m_imgIncoming) {
        m_imgIncoming->node()->SetActive(false);
    }
}

void UIChangeBallEffect::Update() {
    if (!m_imgMain || !m_imgIncoming) {
        return;
    }
    const float before = m_elapsed;
    m_elapsed += engine::Time::deltaTime();
    // True only on the frame that crosses the hold time, so the incoming icon is loaded once per
    // cycle.
    if (before < kHoldTime && m_elapsed >= kHoldTime) {
        ShowIcon(*m_imgIncoming, m_next);
        m_imgIncoming->node()->SetActive(true);
    }
    if (m_elapsed >= kHoldTime) {
        // The new ball rolls in from the right while the old one leaves to the left.
        const float v = std::min((m_elapsed - kHoldTime) / kChangeTime, 1.0f);
        // At 3.2 seconds v is 0.5: the new ball is at x 15, turned 180 degrees, and the old one at
        // x -15, both half transparent.
        m_imgIncoming->node()->SetLocalPosition({30.0f * (1.0f - v), 0.0f, 0.0f});
        m_imgIncoming->node()->SetLocalEulerAngles({0.0f, 0.0f, 360.0f * (1.0f - v)});
        m_imgIncoming->SetAlpha(v);
        m_imgMain->node()->SetLocalPosition({-30.0f * v, 0.0f, 0.0f});
        m_imgMain->SetAlpha(1.0f - v);
        if (v >= 1.0f) {
            m_index = m_next;
            m_next = NextBallIndex(m_index);
            ShowIcon(*m_imgMain, m_index);
            m_imgMain->node()->SetLocalPosition({});
            m_imgMain->SetAlpha(1.0f);
            m_imgIncoming->node()->SetActive(false);
            m_elapsed = 0.0f;
        }
    }
}
