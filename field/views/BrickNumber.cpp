#include "field/views/BrickNumber.h"

#include "engine/core/Node.h"
#include "engine/render/TextRenderer.h"

#include <algorithm>

BrickNumber* BrickNumber::Create(engine::Node* parent, const char* name, engine::Vector3 at,
                                 int sortingOrder) {
    engine::Node* node = parent->CreateChild(name);
    node->SetLocalPosition(at);
    // The shadow sits a hair further back, so it draws first at the same sorting order.
    engine::Node* shadowNode = node->CreateChild("Shadow");
    shadowNode->SetLocalPosition({kShadowOffset, -kShadowOffset, 0.01f});
    auto* shadow = shadowNode->AddBehaviour<engine::TextRenderer>();
    auto* label = node->AddBehaviour<engine::TextRenderer>();
    for (engine::TextRenderer* t : {shadow, label}) {
        t->bold = true;
        t->alignment = engine::TextAlign::Center;
        t->sortingOrder = sortingOrder;
        // Every hit changes the count: drawn from digit blocks, a new count costs no layout.
        t->perCharacter = true;
    }
    auto* number = node->AddBehaviour<BrickNumber>();
    number->m_label = label;
    number->m_shadow = shadow;
    number->Apply();
    return number;
}

void BrickNumber::SetFit(float fontSize, float maxWidth) {
    m_fontSize = std::max(0.01f, fontSize);
    m_maxWidth = std::max(0.01f, maxWidth);
    Apply();
}

void BrickNumber::SetValue(int hp) {
    m_value = hp;
    m_text = hp > 0 ? std::to_string(hp) : std::string();
    Apply();
}

void BrickNumber::SetColor(engine::Color color) {
    m_color = color;
    Apply();
}

void BrickNumber::SetAlpha(float alpha) {
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
    Apply();
}

bool BrickNumber::IsShown() const {
    return !m_text.empty() && m_alpha > 0.0f && node()->activeInHierarchy();
}

float BrickNumber::fontSize() const {
    const float digits = static_cast<float>(std::max<std::size_t>(1, m_text.size()));
    return std::min(m_fontSize, m_maxWidth / (digits * kDigitWidth));
}

void BrickNumber::Apply() {
    if (!m_label || !m_shadow) {
        return;
    }
    const float size = fontSize();
    m_label->text = m_text;
    m_label->fontSize = size;
    m_label->color = engine::Color(m_color.r, m_color.g, m_color.b, m_alpha);
    m_shadow->text = m_text;
    m_shadow->fontSize = size;
    m_shadow->color = engine::Color(0.0f, 0.0f, 0.0f, kShadowAlpha * m_alpha);
}
