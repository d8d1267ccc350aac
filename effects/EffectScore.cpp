#include "effects/EffectScore.h"

#include "engine/core/Node.h"
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <string>

void EffectScore::Awake() {
    m_textNode = node()->Find("Text");
    m_text = m_textNode ? m_textNode->GetBehaviour<engine::TextRenderer>() : nullptr;
    if (m_text) {
        m_alpha = m_text->color.a;
    }
}

const std::string& EffectScore::text() const {
    static const std::string empty;
    return m_text ? m_text->text : empty;
}

void EffectScore::Play(int score) {
    BeginPlay();
    if (m_text) {
        m_text->text = std::to_string(score);
    }
    Show(0.0f);
}

void EffectScore::Update() {
    if (!isPlaying()) {
        return;
    }
    const float age = Age();
    Show(age);
    if (age >= kLifeTime) {
        End();
    }
}

void EffectScore::Show(float age) {
    if (!m_textNode) {
        return;
    }
    const float rise = std::min(age / kRiseTime, 1.0f);
    m_textNode->SetLocalPosition({0.0f, 0.2f + 0.3f * rise, 0.0f});
    const float v = 1.0f - std::clamp((age - kRiseTime) / kFadeTime, 0.0f, 1.0f);
    m_textNode->SetLocalScale({v, v, 1.0f});
    if (m_text) {
        m_text->color.a = m_alpha * v;
    }
}
