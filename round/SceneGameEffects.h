#pragma once

#include "balls/BallEffects.h"
#include "engine/core/Ref.h"
#include "round/RoundEffects.h"

#include <utility>
#include <vector>

class EffectBuffAddBall;
class EffectShake;
class GameEffectManager;

// The round's effect calls on the scene's effect manager, and the screen shake on the camera.
// Either part may be missing: its calls then land at once.
class SceneRoundEffects final : public RoundEffects {
public:
    GameEffectManager* m_effectManager = nullptr;
    EffectShake* m_effectShake = nullptr;

    void SetMapSize() override;
    bool IsAnyEffect() const override;
    void RestoreStage() override;
    void ShowScoreEffect(const Brick& brickData, int score) override;
    void ShowBlockExplosion(const Brick& brickData) override;
    void ShowBlockForceExplosion(const Brick& brickData) override;
    void ShowBoomExplosion(const Brick& brickData) override;
    void ShowBoomLineExplosion(const Brick& brickData) override;
    void ShowBoomCrossExplosion(const Brick& brickData, bool isCross) override;
    void ShowKeyOpenEvent(const Brick& brickData) override;
    void ShowBigBombEffect(int x, int y, OnComplete onComplete) override;
    void ShowEffectGetGem(int x, int y, OnComplete onComplete) override;
    void ShowEffectGetSplashPoint(int x, int y, OnComplete onComplete) override;
    void PlayShake(float power, float time, OnComplete onComplete) override;
};

// The ball manager's effect calls on the scene's effect manager. The ball side names a dropped
// extra-ball item by a number; this keeps which drop each number is.
class SceneBallEffects final : public BallEffects {
public:
    GameEffectManager* m_effectManager = nullptr;

    void ShowAddBall(engine::Vector3 posi, OnComplete onComplete) override;
    void ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                   OnDropped onComplete) override;
    void ShowSumBuffAddBallEffect(engine::Vector3 target, int dropId, OnArrive onComplete) override;
    void ShowSumBuffAddBall(engine::Vector3 target, OnArrive onComplete) override;

private:
    std::vector<std::pair<int, engine::Ref<EffectBuffAddBall>>> m_drops;
    int m_nextId = 1;
    NullBallEffects m_null;
};
