#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class EffectAddBall;

// What the field and the effects leave open, connected for as long as a game scene lives: laser
// items carry their beam from the effect layer, and the add-ball show draws the selected ball's
// icon (again whenever another ball is selected). Switched off, it takes the hooks away, so nothing outside
// the scene reaches into it. The field and the effects stay free of the UI layer: only this scene-side piece
// knows both.
class SceneGameHooks : public engine::Behaviour {
public:
    explicit SceneGameHooks(EffectAddBall* effectAddBall) : m_effectAddBall(effectAddBall) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshBallIcon();

    engine::Ref<EffectAddBall> m_effectAddBall;
    engine::Event::Token m_ballToken = 0;
};
