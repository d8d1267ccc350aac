#pragma once

#include "ingame/FieldRecords.h"

#include "effects/EffectPool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "field/FieldEffects.h"
#include "tables/TableEnums.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class SoundCues;
}  // namespace engine

class EffectAddBall;
class EffectAddLaser;
class EffectBigBoomExplosion;
class EffectBuffAddBall;
class EffectGetGem;
class EffectGetSplashPoint;
class EffectMissile;
class GameEffect;

// Makes the play field's effects where the round, the field and the ball manager ask for them, in
// the field's space (its root is scaled by 11 / mapX like the field's). Effects are built from
// their templates and pooled by kind: an ended effect's node waits switched off for the next one.
//
// Tracked effects (missiles, gems, energy, new lasers, the big bomb, extra-ball drops) stay in the
// manager's lists while they run; every tracked kind but the drops keeps IsAnyEffect true, which
// holds the turn change until what they land is in. RestoreStage (the undo of a shot) cancels them
// all without their callbacks. Every other effect ends by itself after a fixed time.
//
// Effects are stepped from Update, not routines, so a busy turn takes nothing from the heap once
// WarmPools has built its effects. The tracked kinds with landings are stepped here, in the order
// they set off, so landings of one frame come in that order whatever node each was given.
//
// When an effect cannot be made (its template is missing) it is logged once and its callback runs
// at once, so a gem is still credited and a missile still hits.
class GameEffectManager : public engine::Behaviour, public FieldEffects {
public:
    using OnComplete = std::function<void()>;
    using OnAddBallLanded = std::function<void(EffectBuffAddBall& item)>;
    using OnAddBallArrive = std::function<void(BUFF_TYPE type)>;
    // A world point, asked for when an effect sets off towards it.
    using TargetPoint = std::function<engine::Vector3()>;

    static constexpr float kCell = 0.65f;
    static constexpr float kFlyingDepth = -200.0f;  // gems, energy, new lasers: in front of the field
    static constexpr float kScoreDepth = 100.0f;
    static constexpr float kSumDelay = 0.1f;  // seconds before landed drops slide to the balls

    // Set in the scene; made under this node at Init (or first use) when missing.
    engine::Node* m_transRootMap = nullptr;  // scaled by 11 / mapX
    engine::Node* m_transRoot = nullptr;     // parent of every effect
    EffectAddBall* m_effectAddBall = nullptr;
    // Handed on to the effects that make sounds; null: silent.
    engine::SoundCues* m_sound = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void SetMapSize();
    // Builds the effects a busy turn destroys bricks with (explosions of every colour, scores) up
    // front, so the first turns of a scene build none while balls fly. The scene calls it once.
    void WarmPools();

    static constexpr int kWarmScores = 12;     // a busy turn breaks about ten bricks a second
    static constexpr int kWarmExplosions = 4;  // per colour template (five templates)
    static constexpr int kWarmTracked = 64;    // room in the lists of effects in flight

    // Where gems fly (the HUD's gem counter) and where energy flies (the splash gauge), as world
    // points. Until set, gems go to the top right corner above the field and energy to local
    // (3.25, -0.95) under the effect root.
    void SetTargetCoin(TargetPoint target) { m_targetCoin = std::move(target); }
    void SetTargetSplashGauge(TargetPoint target) { m_targetSplashGauge = std::move(target); }

    // --- untracked: they end by themselves ---
    void ShowBlockExplosion(const std::shared_ptr<BaseBrickData>& brickData);
    void ShowBlockForceExplosion(const std::shared_ptr<BaseBrickData>& brickData);
    void ShowBoomExplosion(const std::shared_ptr<BaseBrickData>& brickData);
    void ShowBoomLineExplosion(const std::shared_ptr<BaseBrickData>& brickData);
    void ShowBoomCrossExplosion(const std::shared_ptr<BaseBrickData>& brickData, bool isCross);
    void ShowScoreEffect(const std::shared_ptr<BaseBrickData>& brickData, int score);
    void ShowKeyOpenEvent(const std::shared_ptr<BaseBrickData>& brickData);
    // The "+50 balls" show at a world point.
    void ShowAddBall(engine::Vector3 posi, OnComplete onComplete);

    // --- tracked ---
    void ShowEffectGetGem(int x, int y, OnComplete onComplete);
    void ShowEffectGetSplashPoint(int x, int y, OnComplete onComplete);
    void ShowBigBombEffect(int x, int y, OnComplete onComplete);
    // An extra-ball item drops to the floor; onComplete gets the drop when it has landed.
    void ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData, OnAddBallLanded onComplete);
    // After 0.1 s every landed drop slides to the world x of `target`; onComplete once per drop.
    void ShowSumBuffAddBall(engine::Vector3 target, OnAddBallArrive onComplete);
    // One landed drop slides there at once; false when it is not a landed drop of this manager.
    bool ShowSumBuffAddBallEffect(engine::Vector3 target, EffectBuffAddBall& effectItem,
                                  OnAddBallArrive onComplete);

    // --- FieldEffects ---
    void ShowMissileEffect(int x, int y, std::shared_ptr<BaseBrickData> target,
                           OnMissileArrive onComplete) override;
    void ShowMissileExplosionEffect(int x, int y) override;
    void ShowEffectAddLser(BUFF_TYPE type, int x, int y, int targetX, int targetY,
                           OnComplete onComplete) override;
    void ShowLaserEffect(int x, int y, BUFF_TYPE type) override;
    void ShowContinueBoomLineExplosion(int x, int y) override;
    void ShowStartItemEffect(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to,
                             OnComplete onComplete) override;
    bool IsAnyEffect() const override;
    void RestoreStage() override;

    // A brick's middle for effects, in the effect root's space.
    static engine::Vector3 GetCenterBrickPosi(const BaseBrickData& brickData);
    static engine::Vector3 CellPosi(int x, int y, float depth = 0.0f);

    // --- state, for the round's tools and tests ---
    const EffectPool& pool() const { return m_pool; }
    int missileCount() const;
    int gemCount() const;
    int splashPointCount() const;
    int addLaserCount() const;
    int bigBombCount() const;
    int addBallDropCount() const;
    const std::vector<engine::Ref<EffectMissile>>& missiles() const { return m_listMissile; }
    const std::vector<engine::Ref<EffectBuffAddBall>>& addBallDrops() const { return m_listBuffAddBall; }

private:
    template <class T>
    T* Spawn(const char* templateName, engine::Vector3 localPosition);
    // Hands the effect back to this manager (and its pool) when it ends.
    void Adopt(GameEffect& effect, const char* templateName);
    void OnEffectEnd(GameEffect& effect, const char* templateName);
    // Steps the effect from this manager's Update from now on, after those already in flight.
    void Fly(GameEffect& effect);
    void EnsureRoots();
    engine::Vector3 ToRootSpace(engine::Vector3 world, float depth) const;
    engine::Vector3 CoinTarget() const;
    engine::Vector3 SplashGaugeTarget() const;

    EffectPool m_pool;
    TargetPoint m_targetCoin;
    TargetPoint m_targetSplashGauge;
    std::vector<engine::Ref<EffectBuffAddBall>> m_listBuffAddBall;
    std::vector<engine::Ref<EffectMissile>> m_listMissile;
    std::vector<engine::Ref<EffectGetGem>> m_listGetGem;
    std::vector<engine::Ref<EffectGetSplashPoint>> m_listGetSplashPoint;
    std::vector<engine::Ref<EffectAddLaser>> m_listAddLaser;
    std::vector<engine::Ref<EffectBigBoomExplosion>> m_listBigBoomExplosion;
    std::vector<engine::Ref<GameEffect>> m_flying;          // stepped here, in the order they set off
    std::vector<engine::Ref<GameEffect>> m_stepping;        // this frame's walk over m_flying
    std::vector<engine::Ref<EffectBuffAddBall>> m_sending;  // drops sent to the balls at once
};
