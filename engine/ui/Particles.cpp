/*
 * Runs an emitter over a pool in which the living particles are the first m_alive entries, so
 * spawning appends and dying shrinks the range. Update picks the clock and passes the step to
 * Simulate, which ages and moves what exists before emitting more, so a particle spawned there
 * does not move until the next step.
 */
#include "engine/ui/Particles.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
std::uint64_t NextSeed() {
    static std::uint64_t counter = 0x5eed;
    return ++counter;
}
}  // namespace

Particles::Particles() : m_rng(NextSeed()) {
    raycastTarget = false;
}

void Particles::Reserve() {
    const auto n = static_cast<std::size_t>(std::max(0, settings.maxParticles));
    if (m_particles.size() != n) {
        m_particles.resize(n);
        // A smaller pool drops the living particles past its new end.
        m_alive = std::min(m_alive, static_cast<int>(n));
    }
}

void Particles::Play() {
    Reserve();
    m_emitting = true;
    m_elapsed = 0.0f;
    m_emitCarry = 0.0f;
    Emit(settings.burst);
}

void Particles::Stop(bool clear) {
    m_emitting = false;
    if (clear) {
        m_alive = 0;
    }
}

void Particles::OnEnable() {
    if (settings.playOnEnable) {
        Play();
    }
}

void Particles::Update() {
    Simulate(settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Particles::Emit(int count) {
    Reserve();
    for (int k = 0; k < count && m_alive < static_cast<int>(m_particles.size()); ++k) {
        Particle& p = m_particles[static_cast<std::size_t>(m_alive++)];
        // Angle 90 with spread 60 gives directions from 60 to 120 degrees.
        const float dir = (settings.angle + (m_rng.Value() - 0.5f) * settings.spread) * math::kDeg2Rad;
        const float speed = m_rng.Range(settings.speedMin, std::max(settings.speedMin, settings.speedMax));
        // The square root spreads spawn points evenly over the disc; a plain factor would crowd
        // them at the centre.
        const float r = settings.spawnRadius * std::sqrt(m_rng.Value());
        const float a = m_rng.Value() * 2.0f * math::kPi;
        p.position = {r * std::cos(a), r * std::sin(a)};
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        p.age = 0.0f;
        // The floor keeps the lifetime above zero, as Draw divides by it.
        p.lifetime = std::max(
            0.01f, m_rng.Range(settings.lifetimeMin, std::max(settings.lifetimeMin, settings.lifetimeMax)));
    }
}

void Particles::Simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    for (int k = 0; k < m_alive;) {
        Particle& p = m_particles[static_cast<std::size_t>(k)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = m_particles[static_cast<std::size_t>(--m_alive)];  // swap out the dead one
            // k stays put, because the particle moved into this slot has not been aged in this
            // step yet.
            continue;
        }
        p.velocity += settings.gravity * seconds;
        p.position += p.velocity * seconds;
        ++k;
    }
    if (!m_emitting) {
        return;
    }
    m_elapsed += seconds;
    float emitTime = seconds;
    if (m_elapsed >= settings.duration) {
        if (settings.loop && settings.duration > 0.0f) {
            // With duration 1, an elapsed 1.2 carries on at 0.2. A step spanning several durations
            // still gives a single burst.
            m_elapsed = std::fmod(m_elapsed, settings.duration);
            Emit(settings.burst);
        } else {
            // Only the part of the step before the end emits: with duration 1, going from 0.9 to
            // 1.2 leaves 0.1 of the 0.3.
            emitTime -= m_elapsed - settings.duration;
            m_emitting = false;
        }
    }
    // The fraction is carried over, or low rates would never emit: at 10 per second and steps of
    // 0.05, each step adds 0.5 and every second one spawns a particle.
    m_emitCarry += std::max(0.0f, emitTime) * settings.rate;
    const int count = static_cast<int>(m_emitCarry);
    m_emitCarry -= static_cast<float>(count);
    Emit(count);
}

void Particles::Draw(UiDrawContext& ctx, const Affine& world, float alpha) {
    if (m_alive == 0 || alpha <= 0.0f) {
        return;
    }
    const Texture* texture = settings.sprite.empty() ? nullptr : ctx.textures.Get(settings.sprite);
    // A named picture that cannot be fetched draws nothing, rather than falling back to plain
    // squares.
    if (!settings.sprite.empty() && !texture) {
        return;
    }
    for (int k = 0; k < m_alive; ++k) {
        const Particle& p = m_particles[static_cast<std::size_t>(k)];
        const float u = math::Clamp01(p.age / p.lifetime);
        const float half = math::Lerp(settings.startSize, settings.endSize, u) * 0.5f;
        Color c = Color::Lerp(settings.startColor, settings.endColor, u);
        c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a * alpha};
        if (half <= 0.0f || c.a <= 0.0f) {
            continue;
        }
        Vector2 q = p.position;
        ctx.device.DrawQuad(
            texture,
            {ctx.ToScreen(world, {q.x - half, q.y + half}), ctx.ToScreen(world, {q.x + half, q.y + half}),
             ctx.ToScreen(world, {q.x + half, q.y - half}), ctx.ToScreen(world, {q.x - half, q.y - half})},
            {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c);
    }
}

}  // namespace engine::ui
