#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "util/EffectSteps.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}  // namespace engine

class EffectParticles;

// The "+50 balls" show at the launch point (an item or an advert added balls): for 0.6 s, every
// 0.02 s the next of its small ball pictures pops in at a random point above `posi` (x ± 0..150,
// y + 30..150 in the effect's own units, 100 per field unit), fades in over 0.2 s and drops into
// `posi` in 0.3 s; 0.5 s after the last one onComplete runs and the effect hides. One lives in the
// game scene. Parts: "Root" (shown while it plays), "Root/Balls" (the pictures, scale 0.01) and
// "Root/Particle" (the badge and its sparkle). Stepped from Update.
class EffectAddBall : public engine::Behaviour {
public:
    using OnComplete = std::function<void()>;
    static constexpr float kLaunchGap = 0.02f;  // seconds between pictures
    static constexpr float kLaunchTime = 0.6f;  // seconds of launching
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kMoveTime = 0.3f;
    static constexpr float kTailTime = 0.5f;  // after the last launch
    static constexpr int kLaunchCount = 30;   // 0.6 / 0.02

    void Awake() override;
    void Update() override;
    // Switched off in mid-show: the show stops where it stands, without its callback.
    void OnDisable() override;
    // The selected ball's icon; the pictures are a third of its own size.
    void SetBallIcon(const std::string& path);
    // `posi` in world space. A show in progress is restarted (its callback is dropped).
    void ShowEffect(engine::Vector3 posi, OnComplete onComplete);

    bool isPlaying() const { return m_playing; }
    int launched() const { return m_launched; }
    // The icon the pictures show; empty until set.
    const std::string& ballIcon() const { return m_ballIcon; }

private:
    struct Ball {
        engine::Node* node = nullptr;
        engine::SpriteRenderer* sprite = nullptr;
        engine::Vector3 start;
        float age = -1.0f;  // seconds since launch; negative: not flying
    };
    // One frame of the show; ends it when all is done.
    void Step();
    void Launch(int index, engine::Vector3 target);

    engine::Node* m_root = nullptr;
    engine::Node* m_balls = nullptr;
    engine::Node* m_particle = nullptr;
    EffectParticles* m_particles = nullptr;
    std::vector<Ball> m_images;
    OnComplete m_onComplete;
    std::string m_ballIcon;
    EffectSteps::Wait m_wait;
    engine::Vector3 m_target;   // in the pictures' space
    float m_elapsed = 0.0f;     // seconds of the show
    float m_lastLaunch = 0.0f;  // show time of the last launch
    int m_launched = 0;
    bool m_playing = false;
};
