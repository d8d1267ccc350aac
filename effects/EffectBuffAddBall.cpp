#include "effects/EffectBuffAddBall.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "field/EffectArt.h"
#include "util/EasingCurve.h"

void EffectBuffAddBall::Awake() {
    engine::Node* item = node()->Find("Item");
    m_item = item ? item->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

void EffectBuffAddBall::Play(BUFF_TYPE type, engine::Vector3 from, OnLanded onLanded) {
    BeginPlay();
    m_type = type;
    m_state = DROP_STATE::FALLING;
    m_onLanded = std::move(onLanded);
    m_onArrive = nullptr;
    m_slideWaiting = false;
    if (m_item) {
        m_item->sprite = EffectArt::BuffSprite(type);
    }
    node()->SetLocalPosition(from);
    BeginMove(from, {from.x, 0.0f, from.z}, kFallSpeed, false);
}

bool EffectBuffAddBall::SlideTo(engine::Vector3 target, float delay, OnArrive onArrive) {
    if (!isPlaying() || m_state != DROP_STATE::LANDED) {
        return false;
    }
    m_state = DROP_STATE::SLIDING;
    m_onArrive = std::move(onArrive);
    m_slideTarget = target;
    if (delay > 0.0f) {
        m_slideWaiting = true;
        WaitSeconds(delay);
    } else {
        StartSlide();
    }
    return true;
}

void EffectBuffAddBall::OnStop() {
    m_state = DROP_STATE::NONE;
    m_onLanded = nullptr;
    m_onArrive = nullptr;
    m_slideWaiting = false;
}

void EffectBuffAddBall::StartSlide() {
    m_slideWaiting = false;
    const engine::Vector3 from = node()->position();
    BeginMove(from, {m_slideTarget.x, from.y, from.z}, kSlideSpeed, true);
}

void EffectBuffAddBall::Place(engine::Vector3 p) {
    if (m_moveWorld) {
        node()->SetPosition(p);
    } else {
        node()->SetLocalPosition(p);
    }
}

void EffectBuffAddBall::BeginMove(engine::Vector3 from, engine::Vector3 to, float speed, bool isWorld) {
    m_moveFrom = from;
    m_moveTo = to;
    m_moveWorld = isWorld;
    m_move.Begin(EffectSteps::SpeedDuration(engine::Vector3::Distance(from, to), speed));
    Place(Util::EasingCurve::GetValue(from, to, 0.0f, Util::EASING_TYPE::linear));
    WaitNextFrame();
}

void EffectBuffAddBall::OnStep() {
    if (m_slideWaiting) {
        StartSlide();
        return;
    }
    if (m_move.Advance()) {
        Place(Util::EasingCurve::GetValue(m_moveFrom, m_moveTo, m_move.t, Util::EASING_TYPE::linear));
        WaitNextFrame();
        return;
    }
    Place(m_moveTo);
    const std::uint32_t token = runToken();
    if (m_state == DROP_STATE::FALLING) {
        // Landed: it waits on the floor, playing, until it is sent to the balls.
        m_state = DROP_STATE::LANDED;
        OnLanded onLanded = std::move(m_onLanded);
        if (onLanded) {
            onLanded(*this);
        }
        return;
    }
    OnArrive onArrive = std::move(m_onArrive);
    if (onArrive) {
        onArrive(m_type);
    }
    if (IsRun(token)) {
        End();
    }
}
