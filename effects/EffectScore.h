#pragma once

#include "effects/GameEffect.h"

#include <string>

namespace engine {
class TextRenderer;
}  // namespace engine

// The points a destroyed brick scored, floating up from it: the text rises from local (0, 0.2) to
// (0, 0.5) in 0.5 s, then fades and shrinks to nothing in 0.4 s; the effect ends 1 s after it
// started. Part: "Text" (its colour is the template's). Stepped from Update: dozens play a turn,
// and a routine each would take the heap.
class EffectScore : public GameEffect {
public:
    static constexpr float kRiseTime = 0.5f;  // seconds
    static constexpr float kFadeTime = 0.4f;
    static constexpr float kLifeTime = 1.0f;

    void Awake() override;
    void Update() override;
    void Play(int score);

    const std::string& text() const;

private:
    // Places and fades the text for a run `age` seconds old.
    void Show(float age);

    engine::Node* m_textNode = nullptr;
    engine::TextRenderer* m_text = nullptr;
    float m_alpha = 1.0f;
};
