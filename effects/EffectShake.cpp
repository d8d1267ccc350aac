#include "effects/EffectShake.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "field/EffectHooks.h"
#include "util/EasingCurve.h"

void EffectShake::Start() {
    if (!m_remembered) {
        RememberPosition();
    }
}

void EffectShake::RememberPosition() {
    m_rest = node()->position();
    m_remembered = true;
}

void EffectShake::OnDisable() {
    // Deactivation stops the routine; the node must not stay off its rest position.
    if (m_shaking) {
        m_shaking = false;
        Restore();
    }
    m_routine.Reset();
    m_localStepping = false;
    m_localWait.Clear();
    m_localDone = nullptr;
}

float EffectShake::Jolt(float power, float timer, float sign) {
    const float e = Util::EasingCurve::EaseOutCirc(1.0f, 0.0f, timer);
    return sign * EffectHooks::Random().Value() * e * power;
}

void EffectShake::Restore() {
    if (m_local) {
        node()->SetLocalPosition({});
    } else if (m_remembered) {
        node()->SetPosition(m_rest);
    }
}

void EffectShake::StopShake() {
    StopRoutine(m_routine);
    m_localStepping = false;
    m_localWait.Clear();
    m_localDone = nullptr;
    if (m_shaking) {
        m_shaking = false;
        Restore();
    }
}

void EffectShake::PlayShake(float shakePower, float shakeTime, OnComplete onComplete) {
    StopShake();
    if (!node()->activeInHierarchy()) {
        // Nothing can shake a switched-off node; whoever waits still goes on.
        if (onComplete) {
            onComplete();
        }
        return;
    }
    if (!m_remembered) {
        RememberPosition();
    }
    m_local = false;
    m_shaking = true;
    m_routine = StartRoutine(ShakeStepped(shakePower, shakeTime, std::move(onComplete)));
}

void EffectShake::PlayShakeLocalPosi(float shakePower, float shakeTime, OnComplete onComplete) {
    StopShake();
    if (!node()->activeInHierarchy()) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    m_local = true;
    m_shaking = true;
    m_localStepping = true;
    m_localDone = std::move(onComplete);
    m_localPower = shakePower;
    m_localTime = shakeTime;
    m_localTimer = 0.0f;
    m_localSign = 1.0f;
    if (StepLocal()) {
        m_localWait.NextFrame(tree());
    }
}

void EffectShake::Update() {
    if (m_localStepping && m_localWait.Due(tree())) {
        m_localWait.Clear();
        if (StepLocal()) {
            m_localWait.NextFrame(tree());
        }
    }
}

engine::Routine EffectShake::ShakeStepped(float shakePower, float shakeTime, OnComplete onComplete) {
    float timer = 0.0f;
    float sign = 1.0f;
    while (shakeTime > 0.0f) {
        timer += kStep / shakeTime;
        if (timer >= 1.0f) {
            break;
        }
        node()->SetPosition(m_rest + engine::Vector3{Jolt(shakePower, timer, sign), 0.0f, 0.0f});
        sign = -sign;
        co_await engine::WaitForSeconds(kStep);
    }
    node()->SetPosition(m_rest);
    m_shaking = false;
    m_routine.Reset();
    if (onComplete) {
        onComplete();
    }
}

bool EffectShake::StepLocal() {
    if (m_localTime > 0.0f) {
        m_localTimer += engine::Time::deltaTime() / m_localTime;
        if (m_localTimer < 1.0f) {
            node()->SetLocalPosition({Jolt(m_localPower, m_localTimer, m_localSign), 0.0f, 0.0f});
            m_localSign = -m_localSign;
            return true;
        }
    }
    node()->SetLocalPosition({});
    m_shaking = false;
    m_localStepping = false;
    m_routine.Reset();
    OnComplete onComplete = std::move(m_localDone);
    m_localDone = nullptr;
    if (onComplete) {
        onComplete();
    }
    return false;
}
