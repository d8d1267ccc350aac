#include "effects/EffectBigBoomExplosion.h"

#include "effects/EffectShake.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "util/EasingCurve.h"

void EffectBigBoomExplosion::Awake() {
    engine::Node* shake = node()->Find("Shake");
    m_shake = shake ? shake->GetBehaviour<EffectShake>() : nullptr;
    engine::Node* flash = node()->Find("Shake/Flash");
    m_flash = flash ? flash->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

void EffectBigBoomExplosion::Play(OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    m_glow.running = m_flash != nullptr;
    if (m_glow.running) {
        m_glow.Begin(kShakeTime);
        OnStep();
    }
    if (m_shake) {
        m_shake->PlayShakeLocalPosi(kShakePower, kShakeTime, [this, token] { Done(token); });
    } else {
        Done(token);
    }
}

void EffectBigBoomExplosion::Done(std::uint32_t token) {
    if (!IsRun(token)) {
        return;
    }
    OnComplete cb = std::move(m_onComplete);
    if (cb) {
        cb();
    }
    if (IsRun(token)) {
        End();
    }
}

void EffectBigBoomExplosion::OnStop() {
    m_onComplete = nullptr;
    m_glow.running = false;
    if (m_shake) {
        m_shake->StopShake();
    }
}

void EffectBigBoomExplosion::OnStep() {
    if (!m_glow.running || !m_flash) {
        return;
    }
    float v = 1.0f;
    if (m_glow.Next()) {
        v = EffectSteps::Eased(0.3f, 1.0f, m_glow.t, Util::EASING_TYPE::easeOutQuad);
        WaitNextFrame();
    } else {
        m_glow.running = false;
    }
    m_flash->color.a = v;
    m_flash->node()->SetLocalScale({0.8f + 0.4f * v, 0.8f + 0.4f * v, 1.0f});
}
