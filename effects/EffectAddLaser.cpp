/*
 * Flies a picture along a curve to its cell, snaps it to full size and then calls back. Play sets
 * up two timers, one for growth and one for the flight, and takes their first step at once; later
 * frames come through OnStep, which follows m_phase. Landing switches from FLY to SNAP and reuses
 * the flight timer for the snap.
 */
#include "effects/EffectAddLaser.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "field/EffectArt.h"
#include "util/EasingCurve.h"

void EffectAddLaser::Awake() {
    engine::Node* item = node()->Find("Item");
    m_item = item ? item->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

const std::string& EffectAddLaser::picture() const {
    // Gives the reference something lasting to point at when there is no "Item" part.
    static const std::string none;
    return m_item ? m_item->sprite : none;
}

void EffectAddLaser::Play(BUFF_TYPE type, engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    BeginPlay();
    m_onComplete = std::move(onComplete);
    if (m_item) {
        m_item->sprite = EffectArt::BuffSprite(type);
    }
    node()->SetLocalPosition(from);
    node()->SetLocalScale({0.5f, 0.5f, 1.0f});
    m_phase = PHASE::FLY;
    m_grow.Begin(kFlyTime);
    StepGrow();
    // The whole flight stays at the starting depth; the z of the target is not used.
    m_z = from.z;
    m_path.SetRandomSmall(from, {to.x, to.y, m_z});
    m_tween.Begin(kFlyTime);
    node()->SetLocalPosition({m_path.start().x, m_path.start().y, m_z});
    StepFlight();
}

void EffectAddLaser::OnStep() {
    if (m_phase == PHASE::FLY) {
        // The growth steps before the flight in each frame, as it started first.
        StepGrow();
        StepFlight();
    } else {
        StepSnap();
    }
}

void EffectAddLaser::StepGrow() {
    // The growth may finish before the flight does; the scale then rests at 0.7.
    if (!m_grow.running) {
        return;
    }
    const engine::Vector3 flying{0.7f, 0.7f, 1.0f};
    if (m_grow.Next()) {
        // Linear, so halfway through the scale is 0.6.
        node()->SetLocalScale(
            Util::EasingCurve::GetValue({0.5f, 0.5f, 1.0f}, flying, m_grow.t, Util::EASING_TYPE::linear));
    } else {
        node()->SetLocalScale(flying);
        m_grow.running = false;
    }
}

void EffectAddLaser::StepFlight() {
    if (m_tween.Next()) {
        const engine::Vector3 p = m_path.Evaluate(engine::math::Clamp01(m_tween.t));
        node()->SetLocalPosition({p.x, p.y, m_z});
        WaitNextFrame();
        return;
    }
    node()->SetLocalPosition({m_path.last().x, m_path.last().y, m_z});
    // Stops the growth on landing, so the scale belongs to the snap from here on.
    m_grow.running = false;
    if (m_sound) {
        m_sound->Play("laserScatter");
    }
    m_phase = PHASE::SNAP;
    m_tween.Begin(kSnapTime);
    // The snap takes its first step in the landing frame. It starts from 0.7, which has to match
    // the final scale in StepGrow to avoid a jump.
    StepSnap();
}

void EffectAddLaser::StepSnap() {
    if (m_tween.Next()) {
        node()->SetLocalScale(Util::EasingCurve::GetValue({0.7f, 0.7f, 1.0f}, engine::Vector3::One(),
                                                          m_tween.t, Util::EASING_TYPE::linear));
        WaitNextFrame();
        return;
    }
    node()->SetLocalScale(engine::Vector3::One());
    // Moved out before End because OnStop empties m_onComplete. Calling it last lets the callback
    // find the effect already ended.
    OnComplete onComplete = std::move(m_onComplete);
    End();
    if (onComplete) {
        onComplete();
    }
}
