#pragma once

#include "ingame/FieldRecords.h"

#include <functional>
#include <memory>

// The effect calls the round makes: scores and explosions of destroyed bricks, the event shows,
// the tracked effects it waits for before the field moves down, and the screen shake. Cells are
// field cells. Tracked effects (big bomb, gems, energy) call `onComplete` once when they end,
// unless RestoreStage cancelled them first.
class RoundEffects {
public:
    using OnComplete = std::function<void()>;
    using Brick = std::shared_ptr<BaseBrickData>;

    virtual ~RoundEffects() = default;

    virtual void SetMapSize() = 0;
    // True while a tracked effect (missile, gem, energy, new laser, big bomb) is running.
    virtual bool IsAnyEffect() const = 0;
    virtual void RestoreStage() = 0;

    virtual void ShowScoreEffect(const Brick& brickData, int score) = 0;
    virtual void ShowBlockExplosion(const Brick& brickData) = 0;
    virtual void ShowBlockForceExplosion(const Brick& brickData) = 0;
    virtual void ShowBoomExplosion(const Brick& brickData) = 0;
    virtual void ShowBoomLineExplosion(const Brick& brickData) = 0;
    virtual void ShowBoomCrossExplosion(const Brick& brickData, bool isCross) = 0;
    virtual void ShowKeyOpenEvent(const Brick& brickData) = 0;
    // Tracked.
    virtual void ShowBigBombEffect(int x, int y, OnComplete onComplete) = 0;
    virtual void ShowEffectGetGem(int x, int y, OnComplete onComplete) = 0;
    virtual void ShowEffectGetSplashPoint(int x, int y, OnComplete onComplete) = 0;
    // The screen shake; `onComplete` may be empty.
    virtual void PlayShake(float power, float time, OnComplete onComplete) = 0;
};

// Shows nothing and lands every tracked effect at once, so the round plays without an effect
// manager (tools, tests of the flow alone).
class NullRoundEffects final : public RoundEffects {
public:
    void SetMapSize() override {}
    bool IsAnyEffect() const override { return false; }
    void RestoreStage() override {}
    void ShowScoreEffect(const Brick&, int) override {}
    void ShowBlockExplosion(const Brick&) override {}
    void ShowBlockForceExplosion(const Brick&) override {}
    void ShowBoomExplosion(const Brick&) override {}
    void ShowBoomLineExplosion(const Brick&) override {}
    void ShowBoomCrossExplosion(const Brick&, bool) override {}
    void ShowKeyOpenEvent(const Brick&) override {}
    void ShowBigBombEffect(int, int, OnComplete onComplete) override { Land(onComplete); }
    void ShowEffectGetGem(int, int, OnComplete onComplete) override { Land(onComplete); }
    void ShowEffectGetSplashPoint(int, int, OnComplete onComplete) override { Land(onComplete); }
    void PlayShake(float, float, OnComplete onComplete) override { Land(onComplete); }

    static NullRoundEffects& Instance();

private:
    static void Land(const OnComplete& onComplete) {
        if (onComplete) {
            onComplete();
        }
    }
};
