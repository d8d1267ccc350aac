/*
 * Plays a short burst of ball pictures that drop into a point, then reports completion. ShowEffect
 * resets the state and takes the first step itself; after that Update advances the clock and the
 * ages, and Step launches what is due, moves what is flying and decides whether to wait for
 * another frame or finish. The pictures are a fixed pool collected in Awake and reused in turn,
 * with a negative age marking one as free.
 */
#include "effects/EffectAddBall.h"

#include "effects/EffectParticles.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/time/Time.h"
#include "field/EffectArt.h"
#include "field/EffectHooks.h"

#include <algorithm>

void EffectAddBall::Awake() {
    m_root = node()->Find("Root");
    m_balls = node()->Find("Root/Balls");
    m_particle = node()->Find("Root/Particle");
    m_particles = m_particle ? m_particle->GetBehaviour<EffectParticles>() : nullptr;
    m_images.clear();
    if (m_balls) {
        for (int i = 0; i < m_balls->childCount(); ++i) {
            engine::Node* child = m_balls->GetChild(i);
            // Children without a sprite are left out of the pool and keep their active state.
            if (auto* sprite = child->GetBehaviour<engine::SpriteRenderer>()) {
                m_images.push_back(Ball{child, sprite, {}, -1.0f});
                child->SetActive(false);
            }
        }
    }
    if (m_root) {
        m_root->SetActive(false);
    }
}

void EffectAddBall::SetBallIcon(const std::string& path) {
    m_ballIcon = path;
    engine::Vector2 size = engine::TextureCache::Instance().SourceSize(path);
    // A picture whose size is unknown falls back to 60 by 60, which gives 20 by 20 after the
    // division by 3.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        size = {60.0f, 60.0f};  // ball icons are drawn 60 units across
    }
    for (Ball& ball : m_images) {
        ball.sprite->sprite = path;
        ball.sprite->size = size / 3.0f;
    }
}

void EffectAddBall::ShowEffect(engine::Vector3 posi, OnComplete onComplete) {
    m_playing = false;
    m_wait.Clear();
    m_onComplete = std::move(onComplete);
    // The callback is moved out before it is called, so it may start another show without
    // overwriting the function being run.
    if (!m_root || !m_balls) {
        // Nothing to show; the balls are added all the same.
        OnComplete done = std::move(m_onComplete);
        if (done) {
            done();
        }
        return;
    }
    m_root->SetActive(true);
    // Converted once into the pictures' own space, where the launch offsets and the flight are
    // computed.
    const engine::Vector3 local = m_balls->InverseTransformPoint(posi);
    if (m_particle) {
        m_particle->SetPosition(posi);
    }
    if (m_particles) {
        m_particles->Play(EffectArt::kStar, 0.5f, 0.5f);
    }
    for (Ball& ball : m_images) {
        ball.age = -1.0f;
        ball.node->SetActive(false);
    }
    m_launched = 0;
    m_target = local;
    m_elapsed = 0.0f;
    m_lastLaunch = 0.0f;
    m_playing = true;
    Step();
}

void EffectAddBall::OnDisable() {
    m_playing = false;
    m_wait.Clear();
}

void EffectAddBall::Update() {
    // Returns before the clock moves, so time spent waiting does not count towards the show.
    if (!m_playing || !m_wait.Due(tree())) {
        return;
    }
    m_wait.Clear();
    const float dt = engine::Time::deltaTime();
    m_elapsed += dt;
    // Ages grow before Step launches anything, so a new picture is drawn at age 0 in its first
    // frame.
    for (Ball& ball : m_images) {
        if (ball.age >= 0.0f) {
            ball.age += dt;
        }
    }
    Step();
}

void EffectAddBall::Launch(int index, engine::Vector3 target) {
    if (m_images.empty()) {
        return;
    }
    // Launches wrap round the pool: with 20 pictures, launch 20 takes picture 0 again. A picture
    // still in flight would start over.
    const int k = index % static_cast<int>(m_images.size());
    Ball& ball = m_images[static_cast<std::size_t>(k)];
    engine::Rng& rng = EffectHooks::Random();
    // Even pictures start to the right of the target and odd ones to the left.
    const float side = (k % 2 == 0) ? 1.0f : -1.0f;
    ball.start = target + engine::Vector3{side * rng.Range(0.0f, 150.0f), rng.Range(30.0f, 150.0f), 0.0f};
    ball.age = 0.0f;
    ball.node->SetActive(true);
    ball.node->SetLocalPosition(ball.start);
    ball.sprite->color.a = 0.0f;
}

void EffectAddBall::Step() {
    const engine::Vector3 target = m_target;
    // Launches due by now, so a slow frame still sends every picture.
    while (m_launched < kLaunchCount && static_cast<float>(m_launched) * kLaunchGap <= m_elapsed) {
        // Records the planned time, not the frame's time. If the clock goes from 0 to 0.05 s,
        // launches 1 and 2 (0.02 and 0.04 s) both go out in that step.
        m_lastLaunch = static_cast<float>(m_launched) * kLaunchGap;
        Launch(m_launched++, target);
    }
    bool flying = false;
    for (Ball& ball : m_images) {
        if (ball.age < 0.0f) {
            continue;
        }
        if (ball.age >= kMoveTime) {
            ball.age = -1.0f;
            ball.node->SetActive(false);
            continue;
        }
        flying = true;
        const float t = ball.age / kMoveTime;
        ball.node->SetLocalPosition(engine::Vector3::Lerp(ball.start, target, t));
        // At age 0.1 s a picture is half opaque and a third of the way down.
        ball.sprite->color.a = std::min(ball.age / kFadeTime, 1.0f);
    }
    // The last launch is planned at 29 × 0.02 = 0.58 s, so the show ends at about 1.08 s, after
    // the last picture has landed.
    if (m_launched < kLaunchCount || flying || m_elapsed < m_lastLaunch + kTailTime) {
        m_wait.NextFrame(tree());
        return;
    }
    // The state is closed and the root hidden before the callback runs, so a show started from
    // inside it is not switched off again.
    m_playing = false;
    m_root->SetActive(false);
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
}
