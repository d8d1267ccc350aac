#include "effects/EffectBuffAddBall.h"

#include "effects/EffectArt.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "util/Move.h"

void EffectBuffAddBall::Awake() {
    engine::Node* item = node()->Find("Item");
    m_item = item ? item->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

void EffectBuffAddBall::Play(BUFF_TYPE type, engine::Vector3 from, OnLanded onLanded) {
    const std::uint32_t token = BeginPlay();
    m_type = type;
    m_state = DROP_STATE::FALLING;
    m_onLanded = std::move(onLanded);
    m_onArrive = nullptr;
    if (m_item) {
        m_item->sprite = EffectArt::BuffSprite(type);
    }
    node()->SetLocalPosition(from);
    StartRoutine(Fall(token, from));
}

bool EffectBuffAddBall::SlideTo(engine::Vector3 target, float delay, OnArrive onArrive) {
    if (!isPlaying() || m_state != DROP_STATE::LANDED) {
        return false;
    }
    m_state = DROP_STATE::SLIDING;
    m_onArrive = std::move(onArrive);
    StartRoutine(Slide(runToken(), target, delay));
    return true;
}

void EffectBuffAddBall::OnStop() {
    m_state = DROP_STATE::NONE;
    m_onLanded = nullptr;
    m_onArrive = nullptr;
}

engine::Routine EffectBuffAddBall::Fall(std::uint32_t token, engine::Vector3 from) {
    engine::Routine fall = Util::Move::MoveBySpeed(node(), from, {from.x, 0.0f, from.z}, false, false,
                                                   kFallSpeed, Util::EASING_TYPE::linear, nullptr);
    co_await std::move(fall);
    if (!IsRun(token)) {
        co_return;
    }
    m_state = DROP_STATE::LANDED;
    OnLanded onLanded = std::move(m_onLanded);
    if (onLanded) {
        onLanded(*this);
    }
}

engine::Routine EffectBuffAddBall::Slide(std::uint32_t token, engine::Vector3 target, float delay) {
    if (delay > 0.0f) {
        co_await engine::WaitForSeconds(delay);
    }
    const engine::Vector3 from = node()->position();
    engine::Routine slide = Util::Move::MoveBySpeed(node(), from, {target.x, from.y, from.z}, true, false,
                                                    kSlideSpeed, Util::EASING_TYPE::linear, nullptr);
    co_await std::move(slide);
    if (!IsRun(token)) {
        co_return;
    }
    OnArrive onArrive = std::move(m_onArrive);
    if (onArrive) {
        onArrive(m_type);
    }
    if (IsRun(token)) {
        End();
    }
}
