#include "effects/EffectBigBoomExplosion.h"

#include "effects/EffectShake.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "util/EasingCurve.h"
#include "util/Tween.h"

void EffectBigBoomExplosion::Awake() {
    engine::Node* shake = node()->Find("Shake");
    m_shake = shake ? shake->GetBehaviour<EffectShake>() : nullptr;
    engine::Node* flash = node()->Find("Shake/Flash");
    m_flash = flash ? flash->GetBehaviour<engine::SpriteRenderer>() : nullptr;
}

void EffectBigBoomExplosion::Play(OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    StartRoutine(Glow());
    auto done = [this, token] {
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
    };
    if (m_shake) {
        m_shake->PlayShakeLocalPosi(kShakePower, kShakeTime, done);
    } else {
        done();
    }
}

void EffectBigBoomExplosion::OnStop() {
    m_onComplete = nullptr;
    if (m_shake) {
        m_shake->StopShake();
    }
}

engine::Routine EffectBigBoomExplosion::Glow() {
    if (!m_flash) {
        co_return;
    }
    engine::Routine flash = Util::Tween::TweenFloat(
        0.3f, 1.0f, kShakeTime, false, Util::EASING_TYPE::easeOutQuad, nullptr, [this](float v) {
            m_flash->color.a = v;
            m_flash->node()->SetLocalScale({0.8f + 0.4f * v, 0.8f + 0.4f * v, 1.0f});
        });
    co_await std::move(flash);
}
