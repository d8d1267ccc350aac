#pragma once

#include "engine/core/Rng.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

// A small particle effect on the UI (sparkles on a ready gauge, a landing burst). Particles live in
// the node's local space, come from a fixed pool and draw as tinted squares or pictures. It does not
// catch touches. Each emitter draws from its own random source, so effects never shift the game's
// random sequence.
class Particles : public Graphic {
public:
    struct Settings {
        int maxParticles = 32;
        // Emission length in seconds; a looped emitter starts over at the end.
        float duration = 1.0f;
        bool loop = true;
        float rate = 10.0f;  // particles per second while emitting
        int burst = 0;       // particles at each start of the emission
        float lifetimeMin = 0.5f;
        float lifetimeMax = 1.0f;
        float speedMin = 50.0f;  // canvas units per second
        float speedMax = 100.0f;
        float angle = 90.0f;    // direction in degrees (0 right, 90 up)
        float spread = 360.0f;  // full width of the direction cone in degrees
        float spawnRadius = 0.0f;
        Vector2 gravity;  // canvas units per second squared
        float startSize = 16.0f;
        float endSize = 0.0f;
        Color startColor = Color::White();
        Color endColor{1, 1, 1, 0};
        // Picture of one particle; empty draws squares.
        std::string sprite;
        // Real time by default: UI effects go on while the game is paused.
        bool useUnscaledTime = true;
        bool playOnEnable = true;
    };

    Settings settings;

    Particles();

    void Play();
    // Stops emitting; `clear` also removes the living particles.
    void Stop(bool clear = false);
    void Clear() { m_alive = 0; }
    bool isEmitting() const { return m_emitting; }
    // Emitting or with particles still alive.
    bool isPlaying() const { return m_emitting || m_alive > 0; }
    int aliveCount() const { return m_alive; }
    void Seed(std::uint64_t seed) { m_rng.Seed(seed); }

    // Moves the effect on by `seconds` (Update does it with the frame's time).
    void Simulate(float seconds);

    void OnEnable() override;
    void Update() override;
    void Draw(UiDrawContext& context, const Affine& world, float alpha) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    void Emit(int count);
    void Reserve();

    std::vector<Particle> m_particles;
    int m_alive = 0;
    bool m_emitting = false;
    float m_elapsed = 0.0f;
    float m_emitCarry = 0.0f;
    Rng m_rng;
};

}  // namespace engine::ui
