#include "effects/EffectGetSplashPoint.h"

#include "effects/EffectHooks.h"
#include "engine/core/Node.h"
#include "util/Move.h"
#include "util/Tween.h"

void EffectGetSplashPoint::Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    node()->SetLocalPosition(from);
    node()->SetLocalScale(engine::Vector3::One());
    StartRoutine(Run(token, from, to));
}

engine::Routine EffectGetSplashPoint::Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to) {
    using Util::EASING_TYPE;
    const engine::Vector3 big{2.0f, 2.0f, 1.0f};
    engine::Routine swell = Util::Tween::TweenScale(node(), engine::Vector3::One(), big, kSwellTime,
                                                    EASING_TYPE::linear, nullptr);
    co_await std::move(swell);
    const float travel = engine::Vector3::Distance(from, to) / kMoveSpeed;
    engine::RoutineHandle shrink = StartRoutine(
        Util::Tween::TweenScale(node(), big, engine::Vector3::One(), travel, EASING_TYPE::linear, nullptr));
    engine::Routine move =
        Util::Move::MoveBySpeed(node(), from, to, false, false, kMoveSpeed, EASING_TYPE::linear, nullptr);
    co_await std::move(move);
    if (!IsRun(token)) {
        co_return;
    }
    StopRoutine(shrink);
    node()->SetLocalScale(engine::Vector3::One());
    EffectHooks::PlaySound("energyGathering");
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
    if (IsRun(token)) {
        End();
    }
}
