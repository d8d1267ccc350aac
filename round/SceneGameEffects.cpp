/*
 * Passes the round's and the balls' effect calls on to the scene's effect manager, and keeps play
 * going when there is none. The round side then completes a call at once, while the ball side
 * hands it to its null implementation. Extra-ball items take two calls: the drop stores the item
 * under a new number and reports that number, and the later sum call trades the number back for
 * the item.
 */
#include "round/SceneGameEffects.h"

#include "effects/EffectBuffAddBall.h"
#include "effects/EffectShake.h"
#include "effects/GameEffectManager.h"

#include <algorithm>

namespace {

// Stands in for the end of an effect that is not shown, so a caller waiting on the callback goes
// on. An empty callback is allowed.
void Land(const RoundEffects::OnComplete& onComplete) {
    if (onComplete) {
        onComplete();
    }
}

}  // namespace

void SceneRoundEffects::SetMapSize() {
    if (m_effectManager) {
        m_effectManager->SetMapSize();
    }
}

bool SceneRoundEffects::IsAnyEffect() const {
    return m_effectManager && m_effectManager->IsAnyEffect();
}

void SceneRoundEffects::RestoreStage() {
    if (m_effectManager) {
        m_effectManager->RestoreStage();
    }
}

void SceneRoundEffects::ShowScoreEffect(const Brick& brickData, int score) {
    if (m_effectManager) {
        m_effectManager->ShowScoreEffect(brickData, score);
    }
}

void SceneRoundEffects::ShowBlockExplosion(const Brick& brickData) {
    if (m_effectManager) {
        m_effectManager->ShowBlockExplosion(brickData);
    }
}

void SceneRoundEffects::ShowBlockForceExplosion(const Brick& brickData) {
    if (m_effectManager) {
        m_effectManager->ShowBlockForceExplosion(brickData);
    }
}

void SceneRoundEffects::ShowBoomExplosion(const Brick& brickData) {
    if (m_effectManager) {
        m_effectManager->ShowBoomExplosion(brickData);
    }
}

void SceneRoundEffects::ShowBoomLineExplosion(const Brick& brickData) {
    if (m_effectManager) {
        m_effectManager->ShowBoomLineExplosion(brickData);
    }
}

void SceneRoundEffects::ShowBoomCrossExplosion(const Brick& brickData, bool isCross) {
    if (m_effectManager) {
        m_effectManager->ShowBoomCrossExplosion(brickData, isCross);
    }
}

void SceneRoundEffects::ShowKeyOpenEvent(const Brick& brickData) {
    if (m_effectManager) {
        m_effectManager->ShowKeyOpenEvent(brickData);
    }
}

void SceneRoundEffects::ShowBigBombEffect(int x, int y, OnComplete onComplete) {
    if (m_effectManager) {
        m_effectManager->ShowBigBombEffect(x, y, std::move(onComplete));
    } else {
        // The callback is moved only in the other branch, so it is still whole here.
        Land(onComplete);
    }
}

void SceneRoundEffects::ShowEffectGetGem(int x, int y, OnComplete onComplete) {
    if (m_effectManager) {
        m_effectManager->ShowEffectGetGem(x, y, std::move(onComplete));
    } else {
        Land(onComplete);
    }
}

void SceneRoundEffects::ShowEffectGetSplashPoint(int x, int y, OnComplete onComplete) {
    if (m_effectManager) {
        m_effectManager->ShowEffectGetSplashPoint(x, y, std::move(onComplete));
    } else {
        Land(onComplete);
    }
}

void SceneRoundEffects::PlayShake(float power, float time, OnComplete onComplete) {
    // A shake that is present but switched off counts as missing: the callback runs right away
    // instead of being handed to a disabled behaviour.
    if (m_effectShake && m_effectShake->isActiveAndEnabled()) {
        m_effectShake->PlayShake(power, time, std::move(onComplete));
    } else {
        Land(onComplete);
    }
}

// ---------------------------------------------------------------------------------------------

void SceneBallEffects::ShowAddBall(engine::Vector3 posi, OnComplete onComplete) {
    if (m_effectManager) {
        m_effectManager->ShowAddBall(posi, std::move(onComplete));
    } else {
        m_null.ShowAddBall(posi, std::move(onComplete));
    }
}

void SceneBallEffects::ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                                 OnDropped onComplete) {
    if (!m_effectManager) {
        m_null.ShowDropBuffAddBallEffect(buffData, std::move(onComplete));
        return;
    }
    // Forgets drops whose item is gone by now and was never summed, so the list does not grow over
    // a long round.
    std::erase_if(m_drops, [](const auto& drop) { return !drop.second; });
    // Numbers start at 1 and count up without reuse, so an old number cannot come to mean a newer
    // drop.
    const int id = m_nextId++;
    // The callback holds a bare this, so this object has to live until the manager has run or
    // dropped it. The number is captured by value, which keeps several drops under way at once
    // apart.
    m_effectManager->ShowDropBuffAddBallEffect(buffData, [this, id, onComplete](EffectBuffAddBall& item) {
        // Stored before the number is reported, so the receiver may ask for the sum from inside
        // its callback.
        m_drops.emplace_back(id, engine::Ref<EffectBuffAddBall>(&item));
        if (onComplete) {
            onComplete(id);
        }
    });
}

void SceneBallEffects::ShowSumBuffAddBallEffect(engine::Vector3 target, int dropId, OnArrive onComplete) {
    if (!m_effectManager) {
        m_null.ShowSumBuffAddBallEffect(target, dropId, std::move(onComplete));
        return;
    }
    auto it = std::find_if(m_drops.begin(), m_drops.end(),
                           [dropId](const auto& drop) { return drop.first == dropId; });
    // A number that is unknown or already used ends here, and onComplete is not called.
    if (it == m_drops.end()) {
        return;
    }
    // Read out before the erase, which invalidates the iterator. Erasing first also means that
    // each number works once, even if the effect calls back into this object.
    EffectBuffAddBall* item = it->second.Get();
    m_drops.erase(it);
    // The item may have been destroyed since it dropped; the Ref then gives null and no effect is
    // started.
    if (item) {
        m_effectManager->ShowSumBuffAddBallEffect(target, *item, std::move(onComplete));
    }
}

void SceneBallEffects::ShowSumBuffAddBall(engine::Vector3 target, OnArrive onComplete) {
    if (m_effectManager) {
        m_effectManager->ShowSumBuffAddBall(target, std::move(onComplete));
    } else {
        m_null.ShowSumBuffAddBall(target, std::move(onComplete));
    }
}
