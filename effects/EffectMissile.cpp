#include "effects/EffectMissile.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "util/EasingCurve.h"
#include "util/Tween.h"

#include <cmath>

void EffectTarget::Play() {
    BeginPlay();
    node()->SetLocalScale(engine::Vector3::One());
    m_pulse.Begin(0.6f);
    OnStep();
}

void EffectTarget::OnStep() {
    // Pulses until the missile ends it.
    if (m_pulse.t >= 1.0f) {
        m_pulse.t = 0.0f;
    }
    m_pulse.Next();
    node()->SetLocalScale(EffectSteps::PingPongScale(engine::Vector3::One(), {1.25f, 1.25f, 1.0f},
                                                     Util::Tween::PingPongPhase(m_pulse.t),
                                                     Util::EASING_TYPE::easeInOutSine));
    WaitNextFrame();
}

void EffectMissile::Awake() {
    m_picture = node()->Find("Missile");
}

float EffectMissile::heading() const {
    return m_picture ? m_picture->localEulerAngles().z : 0.0f;
}

void EffectMissile::Play(engine::Vector3 from, engine::Vector3 to, std::shared_ptr<BaseBrickData> target,
                         EffectTarget* mark, OnArrive onComplete) {
    BeginPlay();
    m_target = std::move(target);
    m_mark = mark;
    m_onComplete = std::move(onComplete);
    m_z = from.z;
    m_last = from;
    node()->SetLocalPosition(from);
    if (m_picture) {
        // Before the first step it points where it is going.
        const engine::Vector3 d = to - from;
        m_picture->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(d.y, d.x) * engine::math::kRad2Deg - 90.0f});
    }
    m_path.SetRandomMissile(from, to);
    m_flight.Begin(EffectSteps::SpeedDuration(m_path.Length(), kMoveSpeed));
    Place(m_path.start());
    OnStep();
}

void EffectMissile::Place(engine::Vector3 p) {
    const engine::Vector3 d = p - m_last;
    if (m_picture && d.x * d.x + d.y * d.y > 1e-10f) {
        m_picture->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(d.y, d.x) * engine::math::kRad2Deg - 90.0f});
    }
    m_last = p;
    node()->SetLocalPosition({p.x, p.y, m_z});
}

void EffectMissile::OnStep() {
    if (m_flight.Next()) {
        Place(m_path.Evaluate(engine::math::Clamp01(m_flight.t)));
        WaitNextFrame();
        return;
    }
    Place(m_path.last());
    Arrive();
}

void EffectMissile::Arrive() {
    const std::uint32_t token = runToken();
    OnArrive onComplete = std::move(m_onComplete);
    std::shared_ptr<BaseBrickData> target = m_target;
    if (onComplete) {
        onComplete(target);
    }
    if (IsRun(token)) {
        End();
    }
}

void EffectMissile::OnStop() {
    if (EffectTarget* mark = m_mark.Get()) {
        mark->Cancel();
    }
    m_mark.Reset();
    m_target.reset();
    m_onComplete = nullptr;
}
