#include "effects/EffectAddLaser.h"

#include "effects/EffectArt.h"
#include "effects/EffectHooks.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "util/Move.h"
#include "util/Tween.h"

void EffectAddLaser::Awake() {
    engine::Node* item = node()->Find("Item");
    m_item = item ? item->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

const std::string& EffectAddLaser::picture() const {
    static const std::string none;
    return m_item ? m_item->sprite : none;
}

void EffectAddLaser::Play(BUFF_TYPE type, engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    if (m_item) {
        m_item->sprite = EffectArt::BuffSprite(type);
    }
    node()->SetLocalPosition(from);
    node()->SetLocalScale({0.5f, 0.5f, 1.0f});
    StartRoutine(Run(token, from, to));
}

engine::Routine EffectAddLaser::Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to) {
    using Util::EASING_TYPE;
    engine::RoutineHandle grow = StartRoutine(Util::Tween::TweenScale(
        node(), {0.5f, 0.5f, 1.0f}, {0.7f, 0.7f, 1.0f}, kFlyTime, EASING_TYPE::linear, nullptr));
    const float z = from.z;
    engine::Routine fly = Util::Move::BezierMoveByTime(
        from, {to.x, to.y, z}, kFlyTime,
        [this, z](engine::Vector3 p) {
            node()->SetLocalPosition({p.x, p.y, z});
        },
        nullptr);
    co_await std::move(fly);
    StopRoutine(grow);
    EffectHooks::PlaySound("laserScatter");
    engine::Routine snap = Util::Tween::TweenScale(node(), {0.7f, 0.7f, 1.0f}, engine::Vector3::One(),
                                                   kSnapTime, EASING_TYPE::linear, nullptr);
    co_await std::move(snap);
    if (!IsRun(token)) {
        co_return;
    }
    OnComplete onComplete = std::move(m_onComplete);
    End();
    if (onComplete) {
        onComplete();
    }
}
