#pragma once

#include "ingame/FieldRecords.h"
#include "ingame/GameState.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "round/RoundBindings.h"
#include "round/RoundPopups.h"

#include <memory>
#include <string_view>

namespace engine {
class Node;
}

class GameBallManager;
class GameBrickManager;
class RoundEffects;
class TouchManager;
struct ItemData;

// The round state machine: one level attempt, from the first appearance of the bricks to the
// result. The state lives in Data::Ingame::m_state and changes only through
// Controller::Ingame::ChangeState, whose event runs the new state's entry action here; an entry
// either finishes (often by asking for the next state, which is applied once this entry and the
// other listeners are done) or starts a sequence that runs over several frames and changes the
// state when it ends.
//
// A turn: READY -> (release at y >= -5) SHOT -> (every ball home) NEXT_ROUND -> (field moved
// down) CHECK -> READY, or CLEAR / DIE. CLEAR is final within the scene.
//
// Scene set-up: set the collaborators, Init with the scene's bindings, then activate the node;
// activation subscribes to the state event, hands the touch callbacks to the touch surface and
// sets INIT.
class GameManager : public engine::Behaviour {
public:
    // --- Set in the scene ----------------------------------------------------------------------
    GameBallManager* m_ballManager = nullptr;
    GameBrickManager* m_brickManager = nullptr;
    // Null: effects land at once (NullRoundEffects).
    RoundEffects* m_effectManager = nullptr;
    TouchManager* m_touchManager = nullptr;
    engine::Node* m_objSpeedUp = nullptr;            // the speed-up notice
    engine::Node* m_objRetrieveBallGuide = nullptr;  // pointer to the retrieve button
    engine::Node* m_objAimGuide = nullptr;           // the aiming hand of level 1
    engine::Node* m_objAlertDie = nullptr;           // danger marker: bricks one row above the bottom

    // World y of the bottom of the valid aiming area: a release below it shoots nothing.
    static constexpr float kAimBottomY = -5.0f;
    static constexpr float kSpeedUpTime = 5.0f;         // seconds after the shot
    static constexpr float kRetrieveGuideTime = 10.0f;  // seconds after the speed-up
    static constexpr float kLaserSoundGap = 0.1f;       // real seconds between laser-touch sounds
    static constexpr int kExclamationCombo = 20;        // more bricks than this in a turn: praise
    static constexpr float kKeyNextRoundDelay = 1.0f;   // seconds from a key brick to the next round
    static constexpr float kRandom360Speed = 180.0f;    // degrees per second
    static constexpr float kRandom90Speed = 90.0f;      // degrees per second
    static constexpr float kRandom90Limit = 45.0f;      // degrees either side

    // Before activation: the services the round hands on to the field and the balls.
    void Init(const RoundBindings& bindings);
    // The hooks handed in at Init.
    const RoundHooks& Hooks() const { return m_bindings.hooks; }
    RoundHooks& Hooks() { return m_bindings.hooks; }

    // --- Touch (world points of the finger) ----------------------------------------------------
    void OnPointDown(engine::Vector3 posi);
    void OnDrag(engine::Vector3 posi);
    void OnPointUp(engine::Vector3 posi);

    // --- HUD commands --------------------------------------------------------------------------
    // Retrieve button: the balls come home at once. Only while they fly (SHOT).
    bool RetrieveBall();
    // Item button. True when the item was applied; a refusal is silent, an item not owned opens
    // the item shop.
    bool UseItem(const ItemData& itemData);
    // Undo of the shot in progress (the caller has charged for it). Only in SHOT; false otherwise.
    bool RestoreStage();
    void ShowAdsAddBall();
    void CloseTutorailPopup();

    // --- What the continue and result popups do with the round ---------------------------------
    // Gem continue: false (nothing changed) when the balance is short. Otherwise the price is
    // taken, the popup closes and the state goes to RETRY.
    bool ContinueByGems();
    // Ad continue after a watched ad: false when the ad continue was used. The state goes to
    // RETRY one second later.
    bool ContinueByAds();
    // Declined, or the countdown ran out: the result popup.
    void DeclineContinue();
    // The result popup closed: the field is released, the level moves on for `isNext`, and the
    // next attempt starts.
    void CloseResult(bool isNext);

    // --- State, for tests and tools ------------------------------------------------------------
    bool isUpRandom90() const { return m_isUpRandom90; }
    bool isSpeedUpTimerRunning() const { return m_speedUpAt >= 0.0; }
    bool isRetrieveGuideTimerRunning() const { return m_retrieveGuideAt >= 0.0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Reached only through what this manager subscribes and hands over at activation and INIT:
    // the state event, and the field's and the balls' callbacks.
    // Runs the entry action of Data::Ingame::m_state.
    void ChangeGameState();
    void OnAllBallArrived();
    void OnExplosionBrick(const std::shared_ptr<BaseBrickData>& brickData, bool isForce);
    void OnCollisionBuff(const std::shared_ptr<GameBuffData>& buffData);

    RoundEffects& Effects() const;
    void PlayEffectSound(std::string_view name) const;
    void OpenPopup(ROUND_POPUP popup, RoundPopupRequest request = {});
    void SetObjectActive(engine::Node* node, bool isActive) const;
    void ChangeAim(float dt);

    void First();
    void Ready();
    void CheckGuidePopup();
    void CheckTutorialSplash();
    void UseStartItem(START_ITEM_TYPE type);
    void ApplyItem(const ItemData& itemData, bool isFreeItem);
    void CheckBigBomb(const std::shared_ptr<BaseBrickData>& brickData);
    void CheckEvent(const std::shared_ptr<BaseBrickData>& brickData);
    void CheckOpenBallAndMusic();
    void StopTimerSpeedUp();
    // The speed-up and the retrieve guide come due while balls fly; counted here rather than in
    // routines, which would take the heap in flight.
    void StepTimers();
    void Shake(float power, float time);
    void Release();

    engine::Routine FirstEffect();
    engine::Routine SetNextRound();
    engine::Routine WaitEffect();
    engine::Routine UseItemSequence();
    engine::Routine Retry();
    engine::Routine Die();
    engine::Routine Clear();
    engine::Routine ContinueAfterAds();

    RoundBindings m_bindings;
    engine::Event::Token m_stateToken = 0;
    // Game time (scaled seconds) at which each comes due; -1 while not counting.
    double m_speedUpAt = -1.0;
    double m_retrieveGuideAt = -1.0;
    bool m_isUpRandom90 = true;
    double m_lastPlayLaserSound = -1.0e9;  // real seconds since start-up
    int m_scoreAtShot = 0;                 // the undo takes back what the shot scored
};
