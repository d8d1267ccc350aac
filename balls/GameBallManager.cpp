/*
 * Runs a turn's balls from launch to collection and keeps the markers, count text and effects in
 * step with them. A ball's place in the turn is the list that holds it: waiting, in flight or
 * landed. ShotBall sends the first ball at once and FixedUpdate feeds the rest of the stream;
 * floor and saw-tooth callbacks move balls to the landed list, and SetReady or CollectBall returns
 * them to the waiting one. The first landing fixes the place the others walk to, which becomes the
 * next start. Init must run before the other steps, as it sizes the pool and resets the timers
 * that Update counts.
 */
#include "balls/GameBallManager.h"

#include "ingame/IngameData.h"

#include "balls/BallArt.h"
#include "balls/BallDirectionLine.h"
#include "balls/BallSkin.h"
#include "balls/GameBallItem.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/time/Time.h"
#include "progress/ControllerShop.h"
#include "tables/ConstData.h"
#include "tables/PhysicsTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using D = Data::Ingame;

constexpr float kCountOffset = 0.2f;
constexpr float kCountSwitchX = 2.0f;  // left of this the count stands to the right of the ball
constexpr float kArrivePulseScale = 1.5f;
constexpr int kMarkerSortingOrder = 6;

// Erases by shifting, so the launch and landing order of the rest is kept. The result tells
// whether the ball was in the list; the collision callbacks use it to ignore a second report for
// the same ball.
bool Remove(std::vector<GameBallItem*>& list, const GameBallItem* ball) {
    auto it = std::find(list.begin(), list.end(), ball);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

Node* MakeSprite(Node* parent, const char* name, const char* sprite, float size, int sortingOrder) {
    Node* n = parent->CreateChild(name);
    auto* s = n->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = sprite;
    s->size = {size, size};
    s->sortingOrder = sortingOrder;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

BallEffects& GameBallManager::Effects() {
    return m_effectManager ? *m_effectManager : m_nullEffects;
}

void GameBallManager::PlayEffectSound(std::string_view name) const {
    if (m_sound) {
        m_sound->Play(name);
    }
}

// Fits the field to a width of 11 units: 11 columns give 1, 22 columns give 0.5. Without columns
// it falls back to 1 instead of dividing by zero.
float GameBallManager::MapScale() const {
    return D::mapX > 0 ? 11.0f / static_cast<float>(D::mapX) : 1.0f;
}

// A positive m_speed overrides the table's speed; zero or less means no override.
float GameBallManager::speed() const {
    return m_speed > 0.0f ? m_speed : PhysicsTable::BallSpeed();
}

void GameBallManager::OnEnable() {
    // Token 0 means not subscribed, so enabling twice does not register the callback twice.
    // OnDisable removes the subscription and sets the token back to 0, which lets the next enable
    // subscribe again.
    if (m_splashToken == 0) {
        const engine::Ref<GameBallManager> self(this);
        m_splashToken = Controller::Ingame::m_eventChangeSplash.Add([self] {
            if (GameBallManager* m = self.Get()) {
                m->SetChangeSplash();
            }
        });
    }
    if (m_ballToken == 0) {
        // A ball picked in the shop shows on the field at once, not only from the next level.
        const engine::Ref<GameBallManager> self(this);
        m_ballToken = Controller::Shop::m_eventChangeBall.Add([self] {
            // Before Init has finished the pick can be ignored, because Init itself calls
            // ChangeBall.
            if (GameBallManager* m = self.Get(); m && m->m_isInit) {
                m->ChangeBall();
            }
        });
    }
}

void GameBallManager::OnDisable() {
    if (m_splashToken != 0) {
        Controller::Ingame::m_eventChangeSplash.Remove(m_splashToken);
        m_splashToken = 0;
    }
    if (m_ballToken != 0) {
        Controller::Shop::m_eventChangeBall.Remove(m_ballToken);
        m_ballToken = 0;
    }
}

// Creates just the views that are still null, so nodes set beforehand are kept and repeated calls
// add nothing. Parents must come before their children: the arrive light hangs under the arrive
// marker, and the splash and origin-change effects under the start marker.
void GameBallManager::EnsureViews() {
    GameBallItem::RegisterTemplate();
    if (!m_transRootMap) {
        m_transRootMap = node()->CreateChild("RootMap");
    }
    if (!m_transRootBall) {
        m_transRootBall = m_transRootMap->CreateChild("RootBall");
    }
    if (!m_objStartBall) {
        m_objStartBall = MakeSprite(node(), "StartBall", "", 0.26f, kMarkerSortingOrder);
    }
    if (!m_objArriveBall) {
        m_objArriveBall = MakeSprite(node(), "ArriveBall", "", 0.26f, kMarkerSortingOrder);
    }
    if (!m_objArriveLight) {
        m_objArriveLight =
            MakeSprite(m_objArriveBall, "ArriveLight", BallArt::kParticle, 0.6f, kMarkerSortingOrder - 1);
    }
    if (!m_textBallCount) {
        Node* n = node()->CreateChild("BallCount");
        m_textBallCount = n->AddBehaviour<engine::TextRenderer>();
        m_textBallCount->fontSize = 0.3f;
        m_textBallCount->sortingOrder = kMarkerSortingOrder + 1;
        m_textBallCount->perCharacter = true;  // counts down every shot: no layout per count
    }
    if (!m_ballDirectionLine) {
        Node* n = node()->CreateChild("DirectionLine");
        m_ballDirectionLine = n->AddBehaviour<BallDirectionLine>();
        n->SetActive(false);
    }
    if (!m_objGripParticle) {
        m_objGripParticle =
            MakeSprite(node(), "GripParticle", BallArt::kParticle, 0.5f, kMarkerSortingOrder - 1);
        m_objGripParticle->SetActive(false);
    }
    if (!m_objSplashEffect) {
        m_objSplashEffect =
            MakeSprite(m_objStartBall, "SplashEffect", BallArt::kParticle, 0.9f, kMarkerSortingOrder - 1);
        m_objSplashEffect->SetActive(false);
    }
    if (!m_objOriginChangeEffect) {
        m_objOriginChangeEffect = MakeSprite(m_objStartBall, "OriginChangeEffect", BallArt::kLaunchMarker,
                                             0.6f, kMarkerSortingOrder - 1);
        m_objOriginChangeEffect->SetActive(false);
    }
    // Looked up again on each call, and possibly null when a marker set beforehand has no sprite
    // renderer; SetBallSptite tests for that.
    m_spriteStartBall = m_objStartBall->GetBehaviour<engine::SpriteRenderer>();
    m_spriteArriveBall = m_objArriveBall->GetBehaviour<engine::SpriteRenderer>();
}

void GameBallManager::Init(ActionBallArrive actionBallArrive, engine::SoundCues* sound) {
    m_sound = sound;
    EnsureViews();
    const float scale = MapScale();
    if (D::mapX <= 0) {
        engine::Log::Warning("ball manager: the field has no columns; the map is drawn unscaled");
    }
    // The scale is set before the start position is read below, since RootBall is created under
    // RootMap and its world position depends on the parent's scale.
    m_transRootMap->SetLocalScale({scale, scale, 1.0f});

    m_actionBallArrive = std::move(actionBallArrive);
    m_startBallPosi = m_transRootBall->position();
    m_arriveBallPosi = m_startBallPosi;
    m_launchPosi = m_startBallPosi;
    m_isSplashBall = false;
    m_isSpeedUp = false;
    m_isArriveBall = false;
    m_isCollectComplete = true;
    m_isArriveSent = false;
    // A negative value switches a timer off; Update advances just those at zero or above. The same
    // holds for the three timers that follow.
    m_arriveDelay = -1.0f;
    m_arrivePulse = -1.0f;
    m_splashLookLeft = -1.0f;
    m_originChangeLeft = -1.0f;
    // Must be read before SetWaitBall below, which sizes the pool through GetTargetBallCount and
    // so through this value.
    m_addBallByClearLevel = Controller::Ingame::GetAddballCountByClearLevel();
    StopLaunch();
    CancelAllMoves();

    // A second Init in the same scene starts with every ball waiting.
    for (auto* list : {&m_queueArriveBalls, &m_listShotBalls}) {
        for (GameBallItem* ball : *list) {
            HideBall(ball);
            m_queueWaitBalls.push_back(ball);
        }
        list->clear();
    }

    m_ballDirectionLine->ChangeDistance();
    SetWaitBall();
    ChangeBall();
    SetMarker(m_objStartBall, true, m_startBallPosi);
    SetMarker(m_objArriveBall, false, m_arriveBallPosi);
    m_objOriginChangeEffect->SetActive(false);
    m_objArriveLight->SetActive(false);
    SetBallCountPosition(m_startBallPosi);
    ChangeBallCount();
    // Set last, so the shop callback cannot call ChangeBall on a half-prepared manager.
    m_isInit = true;
}

// ---------------------------------------------------------------------------------------------
// Pool

int GameBallManager::GetTargetBallCount() const {
    int count = ConstData::baseBallCount;
    if (D::enableAddBallWithItem) {
        count += ConstData::baseBallCount;
    }
    if (D::enableAddBallWithAds) {
        count += ConstData::baseBallCount;
    }
    count += std::max(D::addBallWithBuff, 0);
    count += BallSkin::Selected().addBallCount;
    count += std::max(m_addBallByClearLevel, 0);
    return count;
}

// Returns a hidden ball that belongs to no list yet; the caller has to queue it. If the template
// yields no GameBallItem, the partial node is destroyed and the built-in tree is used instead.
GameBallItem* GameBallManager::CreateBall() {
    Node* n = tree()->Instantiate("GameBallItem", m_transRootBall);
    GameBallItem* ball = n ? n->GetBehaviourInChildren<GameBallItem>(true) : nullptr;
    if (!ball) {
        // Static, so a broken template is logged once and not again for each ball of the pool.
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Log::Error("ball template GameBallItem has no ball body; the built-in ball stands in");
        }
        if (n) {
            n->Destroy();
        }
        n = GameBallItem::Build(*tree(), m_transRootBall);
        ball = n->GetBehaviour<GameBallItem>();
    }
    ++m_createdBallCount;
    const engine::Ref<GameBallManager> self(this);
    // The callbacks hold a Ref and not a bare pointer, and go on only if it still yields the
    // manager.
    ball->Init(
        [self](GameBallItem& b, float posiX) {
            if (GameBallManager* m = self.Get()) {
                m->CallbackOnCollisionEnd(b, posiX);
            }
        },
        [self](GameBallItem& b) {
            if (GameBallManager* m = self.Get()) {
                m->CallbackOnCollisionSawtooth(b);
            }
        });
    ball->node()->SetLocalPosition({});
    HideBall(ball);
    return ball;
}

void GameBallManager::DestroyBall(GameBallItem* ball) {
    // The move has to go first: Update dereferences the ball of each entry in m_moves, and an
    // entry left behind would point to a destroyed ball.
    CancelMove(ball);
    ball->node()->Destroy();
}

void GameBallManager::HideBall(GameBallItem* ball) {
    if (ball->isFlying()) {
        ball->StopBall();
    }
    ball->node()->SetActive(false);
}

// Grows or shrinks the waiting list to the target. Balls in flight or landed are not counted, so
// callers that want the whole pool resized first bring those back, as Init and SetReady do.
void GameBallManager::SetWaitBall() {
    const int target = GetTargetBallCount();
    while (waitCount() < target) {
        m_queueWaitBalls.push_back(CreateBall());
    }
    while (waitCount() > target) {
        GameBallItem* ball = m_queueWaitBalls.front();
        m_queueWaitBalls.erase(m_queueWaitBalls.begin());
        DestroyBall(ball);
    }
    // Room for every ball in each list, so launches, landings and walks home take nothing from
    // the heap while balls fly.
    const auto balls = static_cast<std::size_t>(std::max(target, 0));
    m_listShotBalls.reserve(balls);
    m_queueArriveBalls.reserve(balls);
    m_moves.reserve(balls);
}

// WAIT is also the answer for a ball that is in none of the lists, such as one just created.
GameBallManager::BALL_BELONG GameBallManager::BelongOf(const GameBallItem& ball) const {
    auto has = [&ball](const std::vector<GameBallItem*>& list) {
        return std::find(list.begin(), list.end(), &ball) != list.end();
    };
    if (has(m_listShotBalls)) {
        return BALL_BELONG::SHOT;
    }
    if (has(m_queueArriveBalls)) {
        return BALL_BELONG::ARRIVE;
    }
    return BALL_BELONG::WAIT;
}

// ---------------------------------------------------------------------------------------------
// Turn

void GameBallManager::SetReady() {
    EnsureViews();
    StopLaunch();
    // Everything goes home now; a pending arrival belongs to a turn that is over.
    CancelAllMoves();
    m_arriveDelay = -1.0f;
    m_isArriveSent = false;
    m_isCollectComplete = true;
    // Cleared before ChangeBallCount below, which reads this flag to choose between the landed and
    // the waiting list.
    m_isArriveBall = false;
    for (auto* list : {&m_queueArriveBalls, &m_listShotBalls}) {
        for (GameBallItem* ball : *list) {
            HideBall(ball);
            m_queueWaitBalls.push_back(ball);
        }
        list->clear();
    }
    for (GameBallItem* ball : m_queueWaitBalls) {
        HideBall(ball);
    }
    SetWaitBall();
    ChangeBallCount();
    SetMarker(m_objStartBall, true, m_startBallPosi);
    SetMarker(m_objArriveBall, false, m_arriveBallPosi);
    SetBallCountPosition(m_startBallPosi);
}

// Drops the item's extra balls for the coming round, gathers the buff balls still due and shows
// the grip particle at the start position.
void GameBallManager::SetNextRound() {
    Controller::Ingame::SetAddBallWithItem(false);
    SumBuffAddBall();
    SetActiveGripParticle(true);
}

Vector2 GameBallManager::GetDirection(Vector3 target) const {
    return DirectionFor(m_startBallPosi, target);
}

// Turns the target into an upward unit vector. The height difference is taken as an absolute
// value, so a target below the start aims up just as one above does. From (0, 0) to (3, 4) the
// slope is 3 / 4 = 0.75, and if kMaxSlope allows it the result is (0.6, 0.8).
Vector2 GameBallManager::DirectionFor(Vector3 start, Vector3 target) {
    const float dy = std::fabs(target.y - start.y);
    const float dxRaw = target.x - start.x;
    float dx = 0.0f;
    if (dy > 1e-6f) {
        dx = std::clamp(dxRaw / dy, -kMaxSlope, kMaxSlope);
    } else if (dxRaw != 0.0f) {
        dx = dxRaw > 0.0f ? kMaxSlope : -kMaxSlope;
    }
    // A NaN ratio passes through clamp unchanged; it becomes a straight shot here instead of
    // spoiling the normalized vector.
    if (!std::isfinite(dx)) {
        dx = 0.0f;
    }
    return Vector2{dx, 1.0f}.Normalized();
}

void GameBallManager::ShotBall(Vector3 target) {
    EnsureViews();
    m_isSpeedUp = false;
    m_direction = GetDirection(target);
    m_isCollectComplete = false;
    m_isArriveSent = false;
    m_arriveDelay = -1.0f;
    // Kept apart from m_startBallPosi, which may move to the landing place while the stream is
    // still leaving. Later balls must start where the first one did.
    m_launchPosi = m_startBallPosi;
    StopLaunch();
    m_isLaunching = true;
    LaunchNext();
}

void GameBallManager::FixedUpdate() {
    if (!m_isLaunching) {
        return;
    }
    // Counted before each step: the next ball leaves once three steps have run since the last.
    if (m_stepsSinceLaunch >= kLaunchSteps) {
        LaunchNext();
    }
    // LaunchNext sets the counter to 0 and this line makes it 1 in the same step, so balls
    // launched from here leave exactly kLaunchSteps steps apart.
    ++m_stepsSinceLaunch;
}

void GameBallManager::LaunchNext() {
    m_stepsSinceLaunch = 0;
    // The stream ends on the call after the last ball, so the start marker stays visible for one
    // more launch interval.
    if (m_queueWaitBalls.empty()) {
        SetMarker(m_objStartBall, false, m_startBallPosi);
        m_isLaunching = false;
        return;
    }
    GameBallItem* ball = m_queueWaitBalls.front();
    m_queueWaitBalls.erase(m_queueWaitBalls.begin());
    // A walk home still running would have Update overwrite the position of the ball in flight.
    CancelMove(ball);
    ball->node()->SetActive(true);
    ball->Teleport(m_launchPosi.xy());
    // Listed before it flies, because the collision callbacks drop balls that are not in
    // m_listShotBalls.
    m_listShotBalls.push_back(ball);
    const float s = speed();
    ball->ShotBall(m_direction, m_isSpeedUp ? s * 2.0f : s);
    // Once a ball has landed the text shows the landed balls, so a launch no longer changes it.
    if (!m_isArriveBall) {
        ChangeBallCount();
    }
}

void GameBallManager::StopLaunch() {
    m_isLaunching = false;
    m_stepsSinceLaunch = 0;
}

// Doubles the base speed and not the ball's current one, so a second call changes nothing further.
// Balls still to be launched read m_isSpeedUp in LaunchNext; ShotBall clears it for the next shot.
void GameBallManager::SpeedUp() {
    m_isSpeedUp = true;
    const float s = speed() * 2.0f;
    for (GameBallItem* ball : m_listShotBalls) {
        ball->ChangeSpeed(s);
    }
}

// Takes a ball that reached the floor out of flight and sends it to the meeting place. The first
// to land sets that place; the others walk to it. The turn ends when nothing is flying and nothing
// is waiting to be launched.
void GameBallManager::CallbackOnCollisionEnd(GameBallItem& ballItem, float posiX) {
    if (!Remove(m_listShotBalls, &ballItem)) {
        return;  // not in flight: nothing of this turn
    }
    const float floorY = m_transRootBall->position().y;
    const float z = ballItem.node()->position().z;
    ballItem.Teleport({posiX, floorY});

    if (m_queueArriveBalls.empty()) {
        m_isArriveBall = true;
        // Only the meeting place is clamped, while the ball was put at the unclamped posiX. If the
        // two differ, the walk computed below covers the gap.
        m_arriveBallPosi = Vector3(std::clamp(posiX, -kArriveClampX, kArriveClampX), floorY, z);
        SetBallCountPosition(m_arriveBallPosi);
        SetMarker(m_objArriveBall, true, m_arriveBallPosi);
        // Queued before the buff balls are gathered, since those go into the same list and are to
        // follow it.
        m_queueArriveBalls.push_back(&ballItem);
        SumBuffAddBall();
        if (m_actionFirstArrive) {
            m_actionFirstArrive(m_arriveBallPosi);
        }
    } else {
        m_queueArriveBalls.push_back(&ballItem);
    }

    const Vector3 from = ballItem.node()->position();
    const float distance = (m_arriveBallPosi - from).Length();
    // Distance over speed gives every walker the same pace. A ball already at the place gets 0 and
    // finishes on the next pass over the moves.
    const float duration = distance / kMoveHomeSpeed;
    if (!m_listShotBalls.empty()) {
        MoveBall(&ballItem, m_arriveBallPosi, duration, false);
        return;
    }
    // The air can be empty while the stream still holds balls, for instance when one lands before
    // the next leaves. Such a landing does not end the turn.
    const bool isLast = m_queueWaitBalls.empty();
    MoveBall(&ballItem, m_arriveBallPosi, duration, isLast);
    if (isLast) {
        m_startBallPosi = m_arriveBallPosi;
        // The end is reported while the last ball may still be walking; m_isCollectComplete
        // follows when its move ends or is cut short.
        CallBallArrive(0.0f);
    }
}

// A ball hit by a saw tooth vanishes where it is, without a walk. It still joins the landed list,
// so it is not lost from the pool and returns to the waiting list with the others.
void GameBallManager::CallbackOnCollisionSawtooth(GameBallItem& ballItem) {
    if (!Remove(m_listShotBalls, &ballItem)) {
        return;
    }
    m_queueArriveBalls.push_back(&ballItem);
    HideBall(&ballItem);
    if (m_listShotBalls.empty() && m_queueWaitBalls.empty()) {
        m_startBallPosi = m_arriveBallPosi;
        // No move is started here that could complete the collection later, so the flag is set
        // directly.
        m_isCollectComplete = true;
        CallBallArrive(0.0f);
    }
}

// Reports the end of the turn once. The one repeat let through is an immediate call while a
// delayed report is pending: after a call with 0.5, a call with 0 reports now and cancels the
// wait, and a third call does nothing.
void GameBallManager::CallBallArrive(float delay) {
    if (m_isArriveSent && !(delay <= 0.0f && m_arriveDelay >= 0.0f)) {
        return;  // this turn already reported its end
    }
    m_isArriveSent = true;
    if (delay > 0.0f) {
        m_arriveDelay = delay;
        return;
    }
    m_arriveDelay = -1.0f;
    if (m_actionBallArrive) {
        m_actionBallArrive();
    }
}

// ---------------------------------------------------------------------------------------------
// Moves home

void GameBallManager::MoveBall(GameBallItem* ball, Vector3 to, float duration, bool isLast) {
    // Keeps at most one move per ball; two would pull it to different places in the same frame.
    CancelMove(ball);
    ball->node()->SetActive(true);
    HomeMove move;
    move.ball = ball;
    move.from = ball->node()->position();
    move.to = to;
    // A zero, negative or non-finite duration is stored as 0, which Update treats as already
    // finished.
    move.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    move.isLast = isLast;
    m_moves.push_back(move);
}

void GameBallManager::CancelMove(GameBallItem* ball) {
    for (auto it = m_moves.begin(); it != m_moves.end(); ++it) {
        if (it->ball == ball) {
            if (it->isLast) {
                m_isCollectComplete = true;  // a cut-short move still ends the collection
            }
            m_moves.erase(it);
            return;
        }
    }
}

void GameBallManager::CancelAllMoves() {
    for (const HomeMove& move : m_moves) {
        if (move.isLast) {
            m_isCollectComplete = true;
        }
    }
    m_moves.clear();
}

void GameBallManager::Update() {
    const float dt = engine::Time::deltaTime();

    // Moves home. An arrival may start or cancel other moves, so walk by index over a stable list.
    for (std::size_t k = 0; k < m_moves.size();) {
        HomeMove& move = m_moves[k];
        move.elapsed += dt;
        const float t = move.duration > 0.0f ? std::min(move.elapsed / move.duration, 1.0f) : 1.0f;
        Node* n = move.ball->node();
        n->SetPosition(Vector3::Lerp(move.from, move.to, t));
        if (t < 1.0f) {
            ++k;
            continue;
        }
        // Copied out because the erase invalidates the reference. The index stays put, as the next
        // move slides into this slot.
        const HomeMove done = move;
        m_moves.erase(m_moves.begin() + static_cast<std::ptrdiff_t>(k));
        OnMoveEnd(done);
    }

    if (m_arriveDelay >= 0.0f) {
        m_arriveDelay -= dt;
        if (m_arriveDelay <= 0.0f) {
            // Switched off before the action runs, so a new delay started by the action is not
            // overwritten afterwards.
            m_arriveDelay = -1.0f;
            if (m_actionBallArrive) {
                m_actionBallArrive();
            }
        }
    }

    if (m_arrivePulse >= 0.0f) {
        m_arrivePulse += dt;
        const float t = std::min(m_arrivePulse / kArrivePulseTime, 1.0f);
        // Rises from 0 to 1 in the first half and falls back in the second. A quarter of the way
        // in, the phase is 0.5 and the scale 1 + 0.5 * 0.5 = 1.25; the peak at half time is 1.5.
        const float phase = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        const float s = 1.0f + (kArrivePulseScale - 1.0f) * phase;
        m_objArriveBall->SetLocalScale({s, s, 1.0f});
        if (t >= 1.0f) {
            m_arrivePulse = -1.0f;
            m_objArriveBall->SetLocalScale({1.0f, 1.0f, 1.0f});
            m_objArriveLight->SetActive(false);
        }
    }

    if (m_splashLookLeft >= 0.0f) {
        m_splashLookLeft -= dt;
        if (m_splashLookLeft <= 0.0f) {
            m_splashLookLeft = -1.0f;
            m_objSplashEffect->SetActive(false);
        }
    }
    if (m_originChangeLeft >= 0.0f) {
        m_originChangeLeft -= dt;
        if (m_originChangeLeft <= 0.0f) {
            m_originChangeLeft = -1.0f;
            m_objOriginChangeEffect->SetActive(false);
        }
    }
}

void GameBallManager::OnMoveEnd(const HomeMove& move) {
    if (move.isLast) {
        m_isCollectComplete = true;
    }
    ChangeBallCount();
    move.ball->node()->SetActive(false);
    ShowArriveEffect();
}

void GameBallManager::ShowArriveEffect() {
    // A pulse already running is left alone, so balls arriving in quick succession do not keep
    // restarting it.
    if (m_arrivePulse >= 0.0f) {
        return;
    }
    m_arrivePulse = 0.0f;
    m_objArriveLight->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Collect

void GameBallManager::CollectBall() {
    EnsureViews();
    StopLaunch();
    for (std::size_t k = 0; k < m_listShotBalls.size(); ++k) {
        GameBallItem* ball = m_listShotBalls[k];
        m_queueArriveBalls.push_back(ball);
        ball->StopBall();
        // The final ball of each group is flagged as last. Both groups take kCollectTime, so their
        // moves finish together and either flag completes the collection.
        MoveBall(ball, m_startBallPosi, kCollectTime, k + 1 == m_listShotBalls.size());
    }
    m_listShotBalls.clear();
    for (std::size_t k = 0; k < m_queueWaitBalls.size(); ++k) {
        GameBallItem* ball = m_queueWaitBalls[k];
        m_queueArriveBalls.push_back(ball);
        // The rest of the stream slides over from where it was to leave.
        ball->node()->SetPosition(m_launchPosi);
        MoveBall(ball, m_startBallPosi, kCollectTime, k + 1 == m_queueWaitBalls.size());
    }
    m_queueWaitBalls.clear();
    for (GameBallItem* ball : m_queueArriveBalls) {
        m_queueWaitBalls.push_back(ball);
    }
    m_queueArriveBalls.clear();
    ChangeBallCount();
    SetMarker(m_objStartBall, true, m_startBallPosi);
    SetMarker(m_objArriveBall, false, m_arriveBallPosi);
}

// The start is moved to the landing place first, because CollectBall sends the balls to the start.
void GameBallManager::RetrieveBall() {
    m_startBallPosi = m_arriveBallPosi;
    CollectBall();
    CallBallArrive(0.0f);
}

void GameBallManager::RetrieveBallWaitTime(float time) {
    m_startBallPosi = m_arriveBallPosi;
    CollectBall();
    // A negative, zero or non-finite time reports the end at once instead of leaving a wait that
    // Update could not count down.
    CallBallArrive(std::isfinite(time) && time > 0.0f ? time : 0.0f);
}

// The reverse of RetrieveBall: the landing place is put back to the start, the balls return there,
// and no end of turn is reported.
void GameBallManager::RestoreStage() {
    m_arriveBallPosi = m_startBallPosi;
    CollectBall();
}

void GameBallManager::SetDisableSplashBall() {
    // The list of flying balls is left out, because StopBall would halt them in mid-air.
    for (auto* list : {&m_queueWaitBalls, &m_queueArriveBalls}) {
        for (GameBallItem* ball : *list) {
            ball->SetSplashLayer(false);
            ball->StopBall();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Extra balls

void GameBallManager::ApplyItem(ITEM_TYPE type) {
    if (type != ITEM_TYPE::ADD_BALL) {
        return;
    }
    PlayEffectSound("addBall50");
    // The flag goes first, since SetWaitBall sizes the pool from a target that includes the item's
    // balls. The count text is left as it is until the effect calls back.
    Controller::Ingame::SetAddBallWithItem(true);
    SetWaitBall();
    const engine::Ref<GameBallManager> self(this);
    Effects().ShowAddBall(m_startBallPosi, [self] {
        if (GameBallManager* m = self.Get()) {
            m->ChangeBallCount();
        }
    });
}

void GameBallManager::AddBallWithAds() {
    Controller::Ingame::SetAddBallWithAds(true);
    // The pool is not resized here; the effect's callback switches the game to READY.
    Effects().ShowAddBall(m_startBallPosi, [] { Controller::Ingame::ChangeState(GAME_STATE::READY); });
}

// Buffs that carry no balls are ignored. If a ball has already landed when the drop effect ends,
// the drop goes on to the landing place by itself; otherwise it stays until SumBuffAddBall gathers
// it at the first landing.
void GameBallManager::AddBuffBall(const std::shared_ptr<GameBuffData>& buffData) {
    if (!buffData || AddBallCount(buffData->type) == 0) {
        return;
    }
    const engine::Ref<GameBallManager> self(this);
    Effects().ShowDropBuffAddBallEffect(buffData, [self](int dropId) {
        GameBallManager* m = self.Get();
        if (m && m->m_isArriveBall) {
            m->Effects().ShowSumBuffAddBallEffect(m->m_arriveBallPosi, dropId, [self](BUFF_TYPE type) {
                if (GameBallManager* mm = self.Get()) {
                    mm->OnBuffBallArrive(type);
                }
            });
        }
    });
}

void GameBallManager::SumBuffAddBall() {
    const engine::Ref<GameBallManager> self(this);
    Effects().ShowSumBuffAddBall(m_arriveBallPosi, [self](BUFF_TYPE type) {
        if (GameBallManager* m = self.Get()) {
            m->OnBuffBallArrive(type);
        }
    });
}

// Adds the new balls, still hidden, to the landed list, so they show in the count now but do not
// fly until a later shot.
void GameBallManager::OnBuffBallArrive(BUFF_TYPE type) {
    const int k = AddBallCount(type);
    for (int i = 0; i < k; ++i) {
        GameBallItem* ball = CreateBall();
        ball->node()->SetPosition(m_arriveBallPosi);
        m_queueArriveBalls.push_back(ball);
    }
    ChangeBallCount();
}

// ---------------------------------------------------------------------------------------------
// Looks

void GameBallManager::SetDirectLine(Vector3 target, bool isCurve) {
    if (m_ballDirectionLine) {
        m_ballDirectionLine->SetDirectionPosition(GetDirection(target), isCurve);
    }
}

void GameBallManager::SetActiveDirectionLine(bool isActive, bool showEffect) {
    EnsureViews();
    Node* line = m_ballDirectionLine->node();
    if (isActive) {
        if (!line->activeSelf()) {
            // Shown anew: straight up, and redrawn in case the field moved since.
            m_ballDirectionLine->SetDirectionPosition({0.0f, 1.0f}, false);
            m_ballDirectionLine->MarkChanged();
        }
        line->SetActive(true);
        m_ballDirectionLine->SetOrigin(m_startBallPosi);
    } else {
        line->SetActive(false);
    }
    SetActiveGripParticle(isActive && showEffect);
}

void GameBallManager::SetActiveGripParticle(bool isActive) {
    EnsureViews();
    if (isActive) {
        m_objGripParticle->SetPosition(m_startBallPosi);
    }
    m_objGripParticle->SetActive(isActive);
}

void GameBallManager::ChangeBall() {
    EnsureViews();
    // During a shot the waiting list is partly used up, and SetWaitBall would refill it. With a
    // target of 50 and 30 launched, it would create 30 balls too many. The looks below change in
    // any state.
    if (D::m_state != GAME_STATE::SHOT) {
        SetWaitBall();
        ChangeBallCount();
    }
    SetBallSptite();
    RefreshBallLooks();
}

void GameBallManager::SetChangeSplash() {
    EnsureViews();
    SetBallSptite();
    RefreshBallLooks();
}

void GameBallManager::RefreshBallLooks() {
    for (auto* list : {&m_queueWaitBalls, &m_listShotBalls, &m_queueArriveBalls}) {
        for (GameBallItem* ball : *list) {
            ball->SetBallSptite();
        }
    }
}

// Updates the two markers; the balls themselves are handled by RefreshBallLooks. While splash is
// on, the marker takes the splash sprite but keeps the size of the selected skin.
void GameBallManager::SetBallSptite() {
    const BallSkin skin = BallSkin::Selected();
    if (D::enableSplash) {
        m_objSplashEffect->SetActive(true);
        m_splashLookLeft = kSplashLookTime;
        m_markerSprite.assign(BallArt::kBallSplash);
        m_isSplashBall = true;
    } else {
        BallArt::BallIcon(skin.index, m_markerSprite);
        m_ballDirectionLine->SetRadius(skin.radius);
        // The change-back effect plays only on the switch from splash to normal, not on each
        // refresh of a normal ball.
        if (m_isSplashBall) {
            m_isSplashBall = false;
            m_objOriginChangeEffect->SetActive(true);
            m_originChangeLeft = kOriginChangeTime;
        }
    }
    // Twice the radius, divided by 100: a radius of 13 gives 0.26, the size the markers are
    // created with.
    const Vector2 size{skin.radius * 0.02f, skin.radius * 0.02f};
    for (engine::SpriteRenderer* s : {m_spriteStartBall, m_spriteArriveBall}) {
        if (s) {
            s->sprite = m_markerSprite;
            s->size = size;
        }
    }
}

void GameBallManager::SetMarker(Node* marker, bool show, Vector3 posi) {
    if (!marker) {
        return;
    }
    // A hidden marker keeps its old position, so the position passed along with false has no
    // effect.
    if (show) {
        marker->SetPosition(posi);
    }
    marker->SetActive(show);
}

void GameBallManager::ChangeBallCount() {
    if (!m_textBallCount) {
        return;
    }
    // Before the first landing the text counts the balls left to launch, after it the balls that
    // are back. At zero the text is hidden.
    const std::size_t n = m_isArriveBall ? m_queueArriveBalls.size() : m_queueWaitBalls.size();
    if (n == 0) {
        m_countText.clear();
        m_textBallCount->node()->SetActive(false);
        return;
    }
    char buffer[24];
    buffer[0] = 'x';
    // The buffer holds the 'x' and the 20 digits of the largest 64-bit count, so the error code
    // can be ignored. to_chars writes no terminator, which is why the text is assigned up to the
    // returned end.
    auto [end, ec] = std::to_chars(buffer + 1, buffer + sizeof(buffer), n);
    (void)ec;
    m_countText.assign(buffer, end);
    // Assigned only on a change, so an unchanged count does not touch the renderer's text.
    if (m_textBallCount->text != m_countText) {
        m_textBallCount->text = m_countText;
    }
    m_textBallCount->node()->SetActive(true);
}

// Puts the count beside the ball and switches sides near the right edge. With 22 columns the
// offset is 0.2 * 0.5 = 0.1: a ball at x 1.5 has its text start at 1.6, and one at 2.5 has it end
// at 2.4.
void GameBallManager::SetBallCountPosition(Vector3 posi) {
    if (!m_textBallCount) {
        return;
    }
    const float offset = kCountOffset * MapScale();
    Node* n = m_textBallCount->node();
    if (posi.x < kCountSwitchX) {
        n->SetPosition({posi.x + offset, posi.y, posi.z});
        m_textBallCount->alignment = engine::TextAlign::Left;
    } else {
        n->SetPosition({posi.x - offset, posi.y, posi.z});
        m_textBallCount->alignment = engine::TextAlign::Right;
    }
}
