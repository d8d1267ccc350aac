#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A small burst of soft dots flying out from the node and fading: the sparkle of a landing gem, a
// landed start item, a key opening. The dots are the node's sprite children, made by the template.
// Stepped from Update, so a burst takes nothing from the heap.
class EffectParticles : public engine::Behaviour {
public:
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    // Starts a burst (restarting a running one); the dots reach `radius` field units in `time` s.
    void Play(engine::Color color, float radius = 0.6f, float time = 0.45f);
    void Stop();
    bool isPlaying() const { return m_t >= 0.0f; }

private:
    struct Dot {
        engine::Node* node = nullptr;
        engine::SpriteRenderer* sprite = nullptr;
        engine::Vector2 direction;
        float reach = 1.0f;
    };
    // Places the dots for progress t (0..1).
    void Show(float t);
    void Hide();

    std::vector<Dot> m_dots;
    engine::Color m_color;
    float m_radius = 0.6f;
    float m_time = 0.45f;
    float m_t = -1.0f;  // progress of the burst, -1 while none runs
};
