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
    engine::Routine warm = Glow();  // carves the frame's block size now, as EffectBoomLine does
}

void EffectBigBoomExplosion::Play(OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    if (m_flash) {
        StartRoutine(Glow());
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
    if (m_shake) {
        m_shake->StopShake();
    }
}

engine::Routine EffectBigBoomExplosion::Glow() {
    EffectSteps::Progress glow;
    glow.Begin(kShakeTime);
    while (glow.Next()) {
        ShowGlow(EffectSteps::Eased(0.3f, 1.0f, glow.t, Util::EASING_TYPE::easeOutQuad));
        co_await engine::NextFrame();
    }
    ShowGlow(1.0f);
}

void EffectBigBoomExplosion::ShowGlow(float v) {
    m_flash->color.a = v;
    m_flash->node()->SetLocalScale({0.8f + 0.4f * v, 0.8f + 0.4f * v, 1.0f});
}
