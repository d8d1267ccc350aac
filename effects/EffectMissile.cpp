#include "effects/EffectMissile.h"

#include "engine/core/Node.h"
#include "util/EasingCurve.h"
#include "util/Move.h"
#include "util/Tween.h"

#include <cmath>

void EffectTarget::Play() {
    BeginPlay();
    StartRoutine(Pulse());
}

engine::Routine EffectTarget::Pulse() {
    node()->SetLocalScale(engine::Vector3::One());
    engine::Routine pulse =
        Util::Tween::TweenScalePingPong(node(), engine::Vector3::One(), {1.25f, 1.25f, 1.0f}, 0.6f, true,
                                        Util::EASING_TYPE::easeInOutSine, nullptr);
    co_await std::move(pulse);
}

void EffectMissile::Awake() {
    m_picture = node()->Find("Missile");
}

float EffectMissile::heading() const {
    return m_picture ? m_picture->localEulerAngles().z : 0.0f;
}

void EffectMissile::Play(engine::Vector3 from, engine::Vector3 to, std::shared_ptr<BaseBrickData> target,
                         EffectTarget* mark, OnArrive onComplete) {
    const std::uint32_t token = BeginPlay();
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
    StartRoutine(Fly(token, from, to));
}

void EffectMissile::Place(engine::Vector3 p) {
    const engine::Vector3 d = p - m_last;
    if (m_picture && d.x * d.x + d.y * d.y > 1e-10f) {
        m_picture->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(d.y, d.x) * engine::math::kRad2Deg - 90.0f});
    }
    m_last = p;
    node()->SetLocalPosition({p.x, p.y, m_z});
}

engine::Routine EffectMissile::Fly(std::uint32_t token, engine::Vector3 from, engine::Vector3 to) {
    engine::Routine fly = Util::Move::BezierMoveBySpeed(
        from, to, kMoveSpeed, [this](engine::Vector3 p) { Place(p); }, nullptr);
    co_await std::move(fly);
    if (!IsRun(token)) {
        co_return;
    }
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
