#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Node;
class TextRenderer;
}  // namespace engine

// The hit-point number of a brick: bold digits over a soft shadow (2 px down and right, black at
// 35 %). The font shrinks so the digits stay inside the room the brick's shape leaves, whatever
// the count; at 0 or below the number is hidden. Lives on its own node (the one the hit flash
// scales), with the shadow label on a child just behind it.
class BrickNumber : public engine::Behaviour {
public:
    static constexpr float kShadowOffset = 0.02f;  // field units: 2 px at 100 px per unit
    static constexpr float kShadowAlpha = 0.35f;
    // Width of one digit in ems, a little over the bold face's, so a fitted number never spills.
    static constexpr float kDigitWidth = 0.6f;

    // A number node `name` under `parent` at `at`, with its shadow.
    static BrickNumber* Create(engine::Node* parent, const char* name, engine::Vector3 at, int sortingOrder);

    // Largest font size (field units) and widest the digits may be.
    void SetFit(float fontSize, float maxWidth);
    void SetValue(int hp);
    // The digits' colour; alpha comes from SetAlpha.
    void SetColor(engine::Color color);
    void SetAlpha(float alpha);

    bool IsShown() const;
    const std::string& text() const { return m_text; }
    int value() const { return m_value; }
    // Font size in use for the current value.
    float fontSize() const;
    engine::Color color() const { return m_color; }
    float alpha() const { return m_alpha; }
    engine::TextRenderer* label() const { return m_label; }
    engine::TextRenderer* shadow() const { return m_shadow; }

private:
    void Apply();

    engine::TextRenderer* m_label = nullptr;
    engine::TextRenderer* m_shadow = nullptr;
    std::string m_text;
    int m_value = 0;
    float m_fontSize = 0.3f;
    float m_maxWidth = 0.54f;
    engine::Color m_color = engine::Color::White();
    float m_alpha = 1.0f;
};
