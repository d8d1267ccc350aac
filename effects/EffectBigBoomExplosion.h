#pragma once

#include "effects/GameEffect.h"

#include <cstdint>
#include <functional>

class EffectShake;
namespace engine {
class SpriteRenderer;
}  // namespace engine

// The bomb brick going off: its blast trembles in place (power 0.4 for 0.3 s), then onComplete
// runs (the whole field is blown) and the effect ends. Part: "Shake" (an EffectShake holding the
// pictures) and its flash "Shake/Flash", which glows up over the shake.
class EffectBigBoomExplosion : public GameEffect {
public:
    using OnComplete = std::function<void()>;
    static constexpr float kShakePower = 0.4f;
    static constexpr float kShakeTime = 0.3f;  // seconds

    void Awake() override;
    void Play(OnComplete onComplete);

protected:
    void OnStop() override;

private:
    void Done(std::uint32_t token);
    engine::Routine Glow();
    void ShowGlow(float v);

    EffectShake* m_shake = nullptr;
    engine::SpriteRenderer* m_flash = nullptr;
    OnComplete m_onComplete;
};
