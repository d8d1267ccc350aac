#pragma once

#include "ingame/FieldRecords.h"

#include "balls/BallEffects.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SoundCues;
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

class BallDirectionLine;
class GameBallItem;

// Every ball of the level attempt. Balls sit in exactly one of three containers: waiting to launch
// (hidden), in flight (visible), or landed this turn (hidden once home). The manager launches the
// stream one ball every third physics step, catches the balls on the floor, moves the next launch
// point to where the first one landed, brings them home when the turn is cut short, doubles their
// speed on request and keeps the ball count next to the launch point.
//
// Per turn: SetReady (all balls wait) -> ShotBall -> floor contacts (the first fixes the landing
// point) -> the last one calls the arrival callback -> the moves home end (m_isCollectComplete)
// -> SetNextRound -> SetReady. Bodies are made only when the ball count grows and destroyed only
// when it shrinks: launching, landing and the per-frame work allocate nothing.
//
// Scene set-up: the ball root's position is the floor line, and the floor ("end" tag and layer)
// must lie more than a ball radius below it, or a ball touches it the moment it launches. World
// x = 0 is the middle of the field.
class GameBallManager : public engine::Behaviour {
public:
    enum class BALL_BELONG { WAIT = 0, SHOT = 1, ARRIVE = 2 };

    using ActionBallArrive = std::function<void()>;

    // --- Set in the scene; whatever is missing is made under this node at Init ------------------
    engine::Node* m_transRootBall = nullptr;  // parent of every ball; its position is the floor line
    engine::Node* m_transRootMap = nullptr;   // scaled by 11 / mapX
    engine::Node* m_objStartBall = nullptr;   // start-ball marker (a sprite)
    engine::Node* m_objArriveBall = nullptr;  // arrive-ball marker (a sprite)
    engine::TextRenderer* m_textBallCount = nullptr;
    BallDirectionLine* m_ballDirectionLine = nullptr;
    engine::Node* m_objGripParticle = nullptr;
    engine::Node* m_objSplashEffect = nullptr;
    engine::Node* m_objOriginChangeEffect = nullptr;
    engine::Node* m_objArriveLight = nullptr;
    // Null: effects land at once (NullBallEffects).
    BallEffects* m_effectManager = nullptr;
    // Optional: the first ball of the turn landed; the next turn will leave from `arrivePosi`.
    std::function<void(engine::Vector3 arrivePosi)> m_actionFirstArrive;
    // World units per second; negative until set, then the project's ball speed is used.
    float m_speed = -1.0f;

    // --- Round state machine ---------------------------------------------------------------------
    // `sound` plays the effect sounds ("addBall50"); null: silent.
    void Init(ActionBallArrive actionBallArrive, engine::SoundCues* sound = nullptr);
    void SetFirst() { SetReady(); }
    void SetReady();
    void SetNextRound();
    // Starts the launch stream toward the world point.
    void ShotBall(engine::Vector3 target);
    void SetDirectLine(engine::Vector3 target, bool isCurve);
    void SetActiveDirectionLine(bool isActive, bool showEffect);
    void SetActiveGripParticle(bool isActive);
    // Ends the turn at once and calls the arrival callback now / `time` seconds later.
    void RetrieveBall();
    void RetrieveBallWaitTime(float time);
    void SpeedUp();
    void SetDisableSplashBall();
    void ApplyItem(ITEM_TYPE type);
    void AddBallWithAds();
    void AddBuffBall(const std::shared_ptr<GameBuffData>& buffData);
    // Undo of the shot in progress: every ball goes back to the launch point.
    void RestoreStage();

    // --- Events --------------------------------------------------------------------------------------
    // The shop changed the ball (connect to the shop's ball-change event).
    void ChangeBall();
    // The in-game record's splash event (subscribed while this behaviour is enabled).
    void SetChangeSplash();

    // --- Called by the balls ----------------------------------------------------------------------
    void CallbackOnCollisionEnd(GameBallItem& ballItem, float posiX);
    void CallbackOnCollisionSawtooth(GameBallItem& ballItem);

    // Launch direction toward a world point: always upward, at least 1 in 15 above the horizontal.
    engine::Vector2 GetDirection(engine::Vector3 target) const;
    // The launch direction for a release at `target` from `start`, clamped as every shot is.
    static engine::Vector2 DirectionFor(engine::Vector3 start, engine::Vector3 target);
    // Balls of a turn: 50, plus 50 for the item, 50 for the ad, the field items, the skin and the
    // cleared levels.
    int GetTargetBallCount() const;

    // --- State, read by the round and by tests ---------------------------------------------------
    engine::Vector3 m_startBallPosi;
    // Launch: horizontal over vertical, either side.
    static constexpr float kMaxSlope = 15.0f;
    engine::Vector3 m_arriveBallPosi;
    // True once the last ball of the turn has finished its move home.
    bool IsCollectComplete() const { return m_isCollectComplete; }

    engine::Vector2 direction() const { return m_direction; }
    float speed() const;
    bool isSpeedUp() const { return m_isSpeedUp; }
    bool isArriveBall() const { return m_isArriveBall; }
    bool isSplashBall() const { return m_isSplashBall; }
    bool isLaunching() const { return m_isLaunching; }
    int waitCount() const { return static_cast<int>(m_queueWaitBalls.size()); }
    int shotCount() const { return static_cast<int>(m_listShotBalls.size()); }
    int arriveCount() const { return static_cast<int>(m_queueArriveBalls.size()); }
    int ballCount() const { return waitCount() + shotCount() + arriveCount(); }
    // Bodies made since the manager was created (pool growth).
    int createdBallCount() const { return m_createdBallCount; }
    const std::vector<GameBallItem*>& shotBalls() const { return m_listShotBalls; }
    const std::vector<GameBallItem*>& waitBalls() const { return m_queueWaitBalls; }
    const std::vector<GameBallItem*>& arriveBalls() const { return m_queueArriveBalls; }
    BALL_BELONG BelongOf(const GameBallItem& ball) const;
    // The count label as shown ("" while hidden).
    const std::string& ballCountText() const { return m_countText; }

    static constexpr float kArriveClampX = 3.4f;      // world units either side of the middle
    static constexpr float kMoveHomeSpeed = 20.0f;    // world units per second
    static constexpr float kCollectTime = 0.4f;       // seconds
    static constexpr int kLaunchSteps = 3;            // physics steps between launches
    static constexpr float kArrivePulseTime = 0.1f;   // seconds
    static constexpr float kSplashLookTime = 1.5f;    // seconds
    static constexpr float kOriginChangeTime = 0.6f;  // seconds

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    struct HomeMove {
        GameBallItem* ball = nullptr;
        engine::Vector3 from;
        engine::Vector3 to;
        float duration = 0.0f;  // seconds; 0 ends at the next frame
        float elapsed = 0.0f;
        bool isLast = false;
    };

    BallEffects& Effects();
    void PlayEffectSound(std::string_view name) const;
    void EnsureViews();
    void SetWaitBall();
    GameBallItem* CreateBall();
    void DestroyBall(GameBallItem* ball);
    void HideBall(GameBallItem* ball);
    void LaunchNext();
    void StopLaunch();
    void CollectBall();
    void MoveBall(GameBallItem* ball, engine::Vector3 to, float duration, bool isLast);
    void CancelMove(GameBallItem* ball);
    void CancelAllMoves();
    void OnMoveEnd(const HomeMove& move);
    void ShowArriveEffect();
    void ChangeBallCount();
    void SetBallCountPosition(engine::Vector3 posi);
    void SetBallSptite();
    void SetMarker(engine::Node* marker, bool show, engine::Vector3 posi);
    void OnBuffBallArrive(BUFF_TYPE type);
    void SumBuffAddBall();
    // The arrival callback, at most once per turn; a later immediate call replaces a pending one.
    void CallBallArrive(float delay);
    void RefreshBallLooks();
    float MapScale() const;

    std::vector<GameBallItem*> m_queueWaitBalls;
    std::vector<GameBallItem*> m_listShotBalls;
    std::vector<GameBallItem*> m_queueArriveBalls;
    std::vector<HomeMove> m_moves;

    engine::Vector2 m_direction{0.0f, 1.0f};
    engine::Vector3 m_launchPosi;  // where this turn's stream leaves from
    bool m_isSpeedUp = false;
    bool m_isArriveBall = false;
    bool m_isSplashBall = false;
    int m_addBallByClearLevel = 0;
    ActionBallArrive m_actionBallArrive;
    engine::SoundCues* m_sound = nullptr;
    bool m_isCollectComplete = true;

    bool m_isLaunching = false;
    int m_stepsSinceLaunch = 0;
    bool m_isArriveSent = false;     // the arrival callback ran (or is pending) this turn
    float m_arriveDelay = -1.0f;     // seconds until a pending callback; negative: none
    float m_arrivePulse = -1.0f;     // seconds into the arrive pulse; negative: not running
    float m_splashLookLeft = -1.0f;  // seconds the splash look stays
    float m_originChangeLeft = -1.0f;
    int m_createdBallCount = 0;

    NullBallEffects m_nullEffects;
    engine::SpriteRenderer* m_spriteStartBall = nullptr;
    engine::SpriteRenderer* m_spriteArriveBall = nullptr;
    std::string m_countText;
    std::string m_markerSprite;
    engine::Event::Token m_splashToken = 0;
    engine::Event::Token m_ballToken = 0;
    bool m_isInit = false;  // ChangeBall waits for the first Init
};
