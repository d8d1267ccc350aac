#include "effects/EffectParticles.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "field/EffectHooks.h"
#include "util/EasingCurve.h"

#include <cmath>

void EffectParticles::Awake() {
    m_dots.clear();
    for (int i = 0; i < node()->childCount(); ++i) {
        engine::Node* child = node()->GetChild(i);
        if (auto* sprite = child->GetBehaviour<engine::SpriteRenderer>()) {
            m_dots.push_back(Dot{child, sprite, {}, 1.0f});
        }
    }
    Hide();
}

void EffectParticles::Play(engine::Color color, float radius, float time) {
    Stop();
    m_color = color;
    engine::Rng& rng = EffectHooks::Random();
    const int count = static_cast<int>(m_dots.size());
    for (int i = 0; i < count; ++i) {
        Dot& dot = m_dots[static_cast<std::size_t>(i)];
        const float angle = (static_cast<float>(i) + rng.Range(-0.35f, 0.35f)) / static_cast<float>(count) *
                            2.0f * engine::math::kPi;
        dot.direction = {std::cos(angle), std::sin(angle)};
        dot.reach = rng.Range(0.6f, 1.0f);
        dot.node->SetActive(true);
        dot.node->SetLocalPosition({});
    }
    m_radius = radius;
    m_time = time;
    m_t = 0.0f;
    Show(m_t);
}

void EffectParticles::Stop() {
    m_t = -1.0f;
    Hide();
}

void EffectParticles::OnDisable() {
    // As a routine would have been: a burst cut short by its node going off ends there.
    m_t = -1.0f;
}

void EffectParticles::Update() {
    if (m_t < 0.0f) {
        return;
    }
    m_t += m_time > 0.0f ? engine::Time::deltaTime() / m_time : 1.0f;
    if (m_t >= 1.0f) {
        m_t = -1.0f;
        Hide();
        return;
    }
    Show(m_t);
}

void EffectParticles::Hide() {
    for (Dot& dot : m_dots) {
        dot.node->SetActive(false);
    }
}

void EffectParticles::Show(float t) {
    const float out = Util::EasingCurve::EaseOutQuad(0.0f, 1.0f, t);
    for (Dot& dot : m_dots) {
        const engine::Vector2 p = dot.direction * (m_radius * dot.reach * out);
        dot.node->SetLocalPosition({p.x, p.y, 0.0f});
        dot.node->SetLocalScale(engine::Vector3::One() * (1.0f - 0.5f * t));
        dot.sprite->color = {m_color.r, m_color.g, m_color.b, m_color.a * (1.0f - t)};
    }
}
