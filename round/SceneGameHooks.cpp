#include "round/SceneGameHooks.h"

#include "balls/BallArt.h"
#include "balls/BallSkin.h"
#include "effects/EffectAddBall.h"
#include "effects/EffectLaser.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "field/GameBuffItemView.h"
#include "progress/ControllerShop.h"

namespace {

// The scene whose hooks are in place: a scene that goes after the next one was built leaves them.
const SceneGameHooks* g_owner = nullptr;

EffectLaser* LaserOf(engine::Node* beam) {
    return beam ? beam->GetBehaviour<EffectLaser>() : nullptr;
}

}  // namespace

void SceneGameHooks::OnEnable() {
    g_owner = this;

    GameBuffItemView::LaserBeamHooks& laser = GameBuffItemView::LaserHooks();
    laser.create = [](engine::Node* parent, const GameBuffData& buff) -> engine::Node* {
        engine::Node* beam = parent->tree()->Instantiate("EffectLaser", parent);
        if (EffectLaser* effect = LaserOf(beam)) {
            effect->SetData(buff.posiX, buff.posiY, buff.type);
        }
        return beam;
    };
    laser.changePosition = [](engine::Node* beam, const GameBuffData& buff) {
        if (EffectLaser* effect = LaserOf(beam)) {
            effect->ChangePosition(buff.posiX, buff.posiY);
        }
    };
    laser.flash = [](engine::Node* beam) {
        if (EffectLaser* effect = LaserOf(beam)) {
            effect->ShowEffect();
        }
    };

    // A bare pointer: the event copies its callback when it fires, and OnDisable removes it first.
    m_ballToken = Controller::Shop::m_eventChangeBall.Add([this] { RefreshBallIcon(); });
    RefreshBallIcon();
}

void SceneGameHooks::OnDisable() {
    Controller::Shop::m_eventChangeBall.Remove(m_ballToken);
    m_ballToken = 0;
    if (g_owner != this) {
        return;
    }
    g_owner = nullptr;
    GameBuffItemView::LaserHooks() = {};
}

void SceneGameHooks::RefreshBallIcon() {
    if (EffectAddBall* effect = m_effectAddBall.Get()) {
        effect->SetBallIcon(BallArt::BallIcon(BallSkin::Selected().index));
    }
}
