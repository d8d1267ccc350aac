/*
 * Runs a level attempt as a chain of state entries over the shared data in Data::Ingame. Releasing
 * the finger launches the balls; while they fly, the field reports broken bricks and touched
 * buffs, which become score, effects, gems and extra balls. The arrival of all balls ends the
 * turn, and CHECK decides between clear, loss and another turn. Entries that need time run as
 * coroutines, which wait for effects and popups before the round goes on. Callbacks hold a handle
 * to the manager and look it up at each call, because effects and popups can answer later.
 */
#include "round/GameManager.h"

#include "data/DataLoad.h"
#include "ingame/AnalyticsSink.h"
#include "ingame/IngameData.h"

#include "balls/GameBallManager.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Rng.h"
#include "engine/time/Time.h"
#include "field/GameBrickManager.h"
#include "round/AttemptRecorder.h"
#include "round/RoundEffects.h"
#include "round/RoundHooks.h"
#include "round/TouchManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using D = Data::Ingame;
using Ctl = Controller::Ingame;
using engine::Vector3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Activation and the state event

void GameManager::Init(const RoundBindings& bindings) {
    m_bindings = bindings;
}

void GameManager::OnEnable() {
    // The event copies its callback at every change; an 8-byte handle keeps that copy off the heap.
    engine::Ref<GameManager> self(this);
    m_stateToken = Ctl::m_eventChangeGameState.Add([self] {
        if (GameManager* m = self.Get()) {
            m->ChangeGameState();
        }
    });
    if (m_touchManager) {
        m_touchManager->SetEvent(
            [self](Vector3 p) {
                if (GameManager* m = self.Get())
                    m->OnPointDown(p);
            },
            [self](Vector3 p) {
                if (GameManager* m = self.Get())
                    m->OnDrag(p);
            },
            [self](Vector3 p) {
                if (GameManager* m = self.Get())
                    m->OnPointUp(p);
            });
    }
    // Comes last, because the INIT entry runs through the subscription made above; set earlier,
    // the change would find no listener here and the round would not start.
    Ctl::ChangeState(GAME_STATE::INIT);
}

void GameManager::OnDisable() {
    Ctl::m_eventChangeGameState.Remove(m_stateToken);
    m_stateToken = 0;
    // As the routines they stand for would: a manager switched off counts no more.
    m_speedUpAt = -1.0;
    m_retrieveGuideAt = -1.0;
}

void GameManager::Update() {
    ChangeAim(engine::Time::deltaTime());
    StepTimers();
}

void GameManager::ChangeAim(float dt) {
    // Only the angle's direction matters to the items, so it is kept within one turn; an angle
    // counting down for hours would lose its precision.
    D::random360 = std::fmod(D::random360 - kRandom360Speed * dt, 360.0f);
    // random90 swings between -45 and 45 degrees at 90 degrees per second, so one sweep takes a
    // second. The clamp makes the limit test hold on the frame that overshoots: 44.5 plus 1.5
    // gives 46, is cut to 45, and the direction flips for the next frame.
    if (m_isUpRandom90) {
        D::random90 = std::min(D::random90 + kRandom90Speed * dt, kRandom90Limit);
        if (D::random90 >= kRandom90Limit) {
            m_isUpRandom90 = false;
        }
    } else {
        D::random90 = std::max(D::random90 - kRandom90Speed * dt, -kRandom90Limit);
        if (D::random90 <= -kRandom90Limit) {
            m_isUpRandom90 = true;
        }
    }
}

// Gives callers an object in every case, so they can start effects and pass callbacks without
// testing for a missing effect manager.
RoundEffects& GameManager::Effects() const {
    return m_effectManager ? *m_effectManager : NullRoundEffects::Instance();
}

void GameManager::SetObjectActive(engine::Node* node, bool isActive) const {
    if (node && node->activeSelf() != isActive) {
        node->SetActive(isActive);
    }
}

// Opens a popup, or carries out its default answer when it can't be shown, so the round never
// waits for a button nobody can press. The fallbacks can chain: an unshown continue offer is
// declined, which opens the result, and an unshown result is closed at once. The attempt recorder
// hears of the end before the result popup is tried, so it is told in both cases.
void GameManager::OpenPopup(ROUND_POPUP popup, RoundPopupRequest request) {
    if (popup == ROUND_POPUP::UIPopupResult) {
        if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
            recorder->OnEnd();
        }
    }
    if (RoundPopups::Open(popup, request)) {
        return;
    }
    // Not shown: carry on as if the player closed it at once with its default choice.
    switch (popup) {
        case ROUND_POPUP::UIPopupGetNewBG:
            if (request.onOK) {
                request.onOK();
            }
            break;
        case ROUND_POPUP::UIPopupContinue:
            DeclineContinue();
            break;
        case ROUND_POPUP::UIPopupResult:
            // Only a result reached from CLEAR moves on to the next level; after DIE the same
            // level is played again.
            CloseResult(D::m_state == GAME_STATE::CLEAR);
            break;
        default:
            break;
    }
}

void GameManager::ChangeGameState() {
    const GAME_STATE state = D::m_state;
    if (m_ballManager) {
        m_ballManager->SetActiveGripParticle(false);
    }
    // The entries below use both managers without testing them, so this check has to stay ahead of
    // the switch.
    if (!m_ballManager || !m_brickManager) {
        engine::Log::Error("the round has no ball or brick manager; state " +
                           std::string(GameStateName(state)) + " ignored");
        return;
    }
    switch (state) {
        case GAME_STATE::INIT: {
            m_ballManager->SetActiveDirectionLine(false, true);
            if (AnalyticsSink* analytics = m_bindings.analytics) {
                analytics->LevelStart(D::level);
            }
            Effects().SetMapSize();
            engine::Ref<GameManager> self(this);
            m_brickManager->Init(
                [self](const std::shared_ptr<BaseBrickData>& brick, bool isForce) {
                    if (GameManager* m = self.Get()) {
                        m->OnExplosionBrick(brick, isForce);
                    }
                },
                [self](const std::shared_ptr<GameBuffData>& buff) {
                    if (GameManager* m = self.Get()) {
                        m->OnCollisionBuff(buff);
                    }
                },
                nullptr, m_bindings.sound);
            m_ballManager->Init(
                [self] {
                    if (GameManager* m = self.Get()) {
                        m->OnAllBallArrived();
                    }
                },
                m_bindings.sound);
            SetObjectActive(m_objAlertDie, false);
            StopTimerSpeedUp();
            Ctl::ChangeState(GAME_STATE::FISRT_EFFECT);
            break;
        }
        case GAME_STATE::FISRT_EFFECT:
            StartRoutine(FirstEffect());
            break;
        case GAME_STATE::FIRST:
            First();
            break;
        case GAME_STATE::SHOT:
            // Kept for RestoreStage: a shot that starts at 300 points and has reached 550 when it
            // is undone goes back to 300.
            m_scoreAtShot = D::score;
            // Must come before the new deadline is set, since StopTimerSpeedUp clears both
            // deadlines and would wipe it out.
            StopTimerSpeedUp();
            m_speedUpAt = engine::Time::time() + kSpeedUpTime;
            SetObjectActive(m_objAlertDie, false);
            m_ballManager->SetActiveDirectionLine(false, false);
            m_brickManager->ShotBall();
            CloseTutorailPopup();
            break;
        case GAME_STATE::NEXT_ROUND:
            StartRoutine(SetNextRound());
            break;
        case GAME_STATE::WAIT_EVENT:
            break;
        case GAME_STATE::CHECK:
            StopTimerSpeedUp();
            Ctl::SetSplash(false, false);
            Ctl::SetPrevSplashEnergy();
            m_ballManager->SetDisableSplashBall();
            // Clear is tested before die, so a field that meets both conditions counts as won. The
            // danger marker is updated only when the round goes on.
            if (m_brickManager->IsClear()) {
                Ctl::ChangeState(GAME_STATE::CLEAR);
            } else if (m_brickManager->IsDie()) {
                Ctl::ChangeState(GAME_STATE::DIE);
            } else {
                SetObjectActive(m_objAlertDie, m_brickManager->IsAlertDie());
                Ctl::ChangeState(GAME_STATE::READY);
            }
            break;
        case GAME_STATE::READY:
            Ready();
            break;
        case GAME_STATE::USE_ITEM:
            StartRoutine(UseItemSequence());
            break;
        case GAME_STATE::RETRY:
            StartRoutine(Retry());
            break;
        case GAME_STATE::DIE:
            StartRoutine(Die());
            break;
        case GAME_STATE::CLEAR:
            // Called in the entry itself rather than at the end of the sequence, so the clear is
            // reported before the waits for effects, balls and popups.
            if (Hooks().clearLevel) {
                Hooks().clearLevel();
            }
            StartRoutine(Clear());
            break;
        case GAME_STATE::Release:
            m_brickManager->Release();
            if (AnalyticsSink* analytics = m_bindings.analytics) {
                analytics->SendStageGem();
            }
            Release();
            break;
        case GAME_STATE::NONE:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Entries that finish at once

void GameManager::First() {
    // The HUD sees a positive score once, which lights its first star mark.
    Ctl::SetScore(1);
    Ctl::SetScore(0);
    if (D::level <= 1) {
        SetObjectActive(m_objAimGuide, true);
    }
    if (D::enableAddBallWithAds) {
        m_ballManager->AddBallWithAds();  // sets READY when its show ends
    } else {
        Ctl::ChangeState(GAME_STATE::READY);
    }
    CheckGuidePopup();
}

void GameManager::CheckGuidePopup() {
    if (!D::freeItemInfo) {
        return;
    }
    if (m_touchManager) {
        m_touchManager->DisableTouching();
    }
    RoundPopupRequest request;
    request.itemType = D::freeItemInfo->type;
    OpenPopup(ROUND_POPUP::UIPopupTutorialItem, request);
}

// Starts a turn's scoring afresh: with the combo at 0 the next brick gives 10 points. READY is
// also entered after an item, a continue or an undo, so those reset the combo as well.
void GameManager::Ready() {
    D::brickCombo = 0;
    StopTimerSpeedUp();
    CheckTutorialSplash();
    m_ballManager->SetReady();
}

void GameManager::CheckTutorialSplash() {
    // Without a hook to ask, the tutorial counts as shown and stays closed. Otherwise it opens
    // from a splash energy of 5 upwards, on the first READY that finds it so.
    const bool shown = !Hooks().isShowSplashTutorial || Hooks().isShowSplashTutorial();
    if (D::splashEnergyCount <= 4 || shown) {
        return;
    }
    if (m_touchManager) {
        m_touchManager->DisableTouching();
    }
    // Marked as shown before the popup is opened, so an attempt to open it that fails is not
    // repeated at each READY.
    if (Hooks().setShowSplashTutorial) {
        Hooks().setShowSplashTutorial();
    }
    OpenPopup(ROUND_POPUP::UIPopupTutorialSplash);
}

void GameManager::Release() {
    StopTimerSpeedUp();
    RoundPopups::Close(ROUND_POPUP::UIPopupTutorialFocusItem);
    RoundPopups::Close(ROUND_POPUP::UIPopupExclamation);
}

void GameManager::UseStartItem(START_ITEM_TYPE type) {
    switch (type) {
        case START_ITEM_TYPE::LASER:
            m_brickManager->AddStartItemLaser();
            break;
        case START_ITEM_TYPE::ROCKET:
            m_brickManager->AddStartItemRocket();
            break;
        case START_ITEM_TYPE::SPLASH:
            m_brickManager->AddStartItemSplashBall();
            break;
    }
}

void GameManager::Shake(float power, float time) {
    Effects().PlayShake(power, time, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Sequences

engine::Routine GameManager::FirstEffect() {
    m_ballManager->SetFirst();
    RoundPopupRequest banner;
    banner.backAlpha = 0.0f;
    OpenPopup(ROUND_POPUP::UIPopupStartEffect, banner);
    co_await m_brickManager->SetFirstBrick();
    co_await engine::WaitForSeconds(0.5f);
    while (RoundPopups::IsOpen(ROUND_POPUP::UIPopupStartEffect)) {
        co_await engine::NextFrame();
    }
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    engine::Ref<GameManager> self(this);
    std::function<void()> onLanded = [self] {
        if (GameManager* m = self.Get()) {
            m->Shake(0.4f, 0.5f);
        }
    };
    engine::Routine bombs = m_brickManager->ShowBombBrickEffect(onLanded);
    co_await std::move(bombs);
    // A copy: the field's start items must not see the list change under them.
    const std::vector<START_ITEM_TYPE> startItems = D::m_listEnableStartItem;
    for (START_ITEM_TYPE type : startItems) {
        UseStartItem(type);
    }
    if (!startItems.empty()) {
        co_await engine::WaitForSeconds(0.5f);
    }
    // Runs after the loop has applied each start item to the field, and also when the list was
    // empty.
    Ctl::UseStartItem();
    co_await engine::WaitForSeconds(0.3f);
    Ctl::ChangeState(GAME_STATE::FIRST);
}

// The common pause before a sequence changes the field or moves the round on. It waits in turn for
// running effects, for the balls to be collected and for the praise popup to close. A caller must
// make sure the balls are on their way home, or the second wait does not end.
engine::Routine GameManager::WaitEffect() {
    engine::RoutineAwaiter effects = engine::WaitWhile([this] { return Effects().IsAnyEffect(); });
    co_await effects;
    engine::RoutineAwaiter home = engine::WaitUntil([this] { return m_ballManager->IsCollectComplete(); });
    co_await home;
    engine::RoutineAwaiter praise =
        engine::WaitWhile([] { return RoundPopups::IsOpen(ROUND_POPUP::UIPopupExclamation); });
    co_await praise;
}

engine::Routine GameManager::SetNextRound() {
    StopTimerSpeedUp();
    co_await WaitEffect();
    // The praise needs at least 21 bricks in the turn. It is not waited for here: the field moves
    // on beneath it, and its clear background takes no touches. A later WaitEffect waits until it
    // has closed.
    if (D::brickCombo > kExclamationCombo) {
        RoundPopupRequest praise;
        praise.backAlpha = 0.0f;
        praise.isBackRaycastTarget = false;
        OpenPopup(ROUND_POPUP::UIPopupExclamation, praise);
    }
    Ctl::SetRoundGem(0);
    // No state is set in this sequence. The turn goes on to CHECK once the field has moved down.
    m_brickManager->SetNextRound();
    m_ballManager->SetNextRound();
}

engine::Routine GameManager::UseItemSequence() {
    co_await WaitEffect();
    Ctl::ChangeState(GAME_STATE::READY);
}

engine::Routine GameManager::Retry() {
    co_await engine::WaitForSeconds(0.15f);
    // Tries three times to remove a line, and pauses only after a try that removed one. With the
    // opening pause, three removed lines take 0.15 + 3 * 0.15 = 0.6 seconds.
    for (int pass = 0; pass < 3; ++pass) {
        if (m_brickManager->RemoveLastLineContinue()) {
            PlayEffectSound("boom");
            co_await engine::WaitForSeconds(0.15f);
        }
    }
    // A continue that cleared the field has already moved on (the balls' arrival started the
    // turn change): play resumes only if nothing else took over.
    if (D::m_state == GAME_STATE::RETRY) {
        Ctl::ChangeState(GAME_STATE::READY);
    }
}

// Shakes the field, waits a second and then offers a continue if one is left: either the ad, or a
// gem price not yet used up. With three prices in the list, a continueGemCount of 3 leaves only
// the ad. The failed level is reported here only when there is nothing to offer; otherwise
// DeclineContinue reports it.
engine::Routine GameManager::Die() {
    StopTimerSpeedUp();
    Shake(0.4f, 0.5f);
    co_await engine::WaitForSeconds(1.0f);
    if (Hooks().stopBGM) {
        Hooks().stopBGM();
    }
    if (D::isEnableContinueAds || D::continueGemCount < static_cast<int>(D::arrayContinueGem.size())) {
        OpenPopup(ROUND_POPUP::UIPopupContinue);
    } else {
        OpenPopup(ROUND_POPUP::UIPopupResult);
        if (AnalyticsSink* analytics = m_bindings.analytics) {
            analytics->LevelFail(D::level);
        }
        if (Hooks().setEnableAdsSplash) {
            Hooks().setEnableAdsSplash(true);
        }
    }
}

engine::Routine GameManager::Clear() {
    StopTimerSpeedUp();
    // Calls the balls home first, because WaitEffect below holds the sequence until they are
    // collected.
    m_ballManager->RetrieveBall();
    if (Hooks().changeBGMVolume) {
        Hooks().changeBGMVolume(0.5f);
    }
    co_await engine::WaitForSeconds(0.2f);
    co_await WaitEffect();
    CheckOpenBallAndMusic();
}

// Shows the newly opened backgrounds one at a time and the result after the last. With two in the
// list, the first popup's OK opens the second, and the second's OK finds the list empty and opens
// the result. When popups can't be shown, OpenPopup calls onOK directly and this function
// re-enters itself; it still ends, as each pass removes one entry.
void GameManager::CheckOpenBallAndMusic() {
    auto& opened = Data::Background::listOpenBG;
    if (opened.empty()) {
        if (Hooks().stopBGM) {
            Hooks().stopBGM();
        }
        OpenPopup(ROUND_POPUP::UIPopupResult);
        return;
    }
    // Taken off the list before the popup opens: its OK comes back here for the next one.
    RoundPopupRequest request;
    request.background = opened.front();
    opened.pop_front();
    engine::Ref<GameManager> self(this);
    request.onOK = [self] {
        if (GameManager* m = self.Get()) {
            m->CheckOpenBallAndMusic();
        }
    };
    OpenPopup(ROUND_POPUP::UIPopupGetNewBG, std::move(request));
}

// Fires each deadline once: the field is set back to -1 before the action runs. The retrieve guide
// is armed only by the speed-up, so for a shot at time 100 the speed-up comes at about 105 and the
// guide at about 115. The ball manager needs no test here, because the speed-up deadline is set
// only in the SHOT entry, after ChangeGameState has checked it.
void GameManager::StepTimers() {
    const double now = engine::Time::time();
    if (m_speedUpAt >= 0.0 && now >= m_speedUpAt) {
        m_speedUpAt = -1.0;
        SetObjectActive(m_objSpeedUp, true);
        m_ballManager->SpeedUp();
        m_retrieveGuideAt = now + kRetrieveGuideTime;
    }
    if (m_retrieveGuideAt >= 0.0 && now >= m_retrieveGuideAt) {
        m_retrieveGuideAt = -1.0;
        SetObjectActive(m_objRetrieveBallGuide, true);
    }
}

// Cancels both deadlines and hides both notices together, so neither can appear after the shot it
// belongs to. Harmless when nothing is running, which is why so many entries call it.
void GameManager::StopTimerSpeedUp() {
    m_speedUpAt = -1.0;
    m_retrieveGuideAt = -1.0;
    SetObjectActive(m_objSpeedUp, false);
    SetObjectActive(m_objRetrieveBallGuide, false);
}

// ---------------------------------------------------------------------------------------------
// Touch

void GameManager::OnPointDown(Vector3 posi) {
    // FIRST is accepted as well as READY, since the state stays FIRST while the balls gained from
    // an ad are being added.
    if (D::m_state != GAME_STATE::READY && D::m_state != GAME_STATE::FIRST) {
        return;
    }
    SetObjectActive(m_objAimGuide, false);
    m_ballManager->SetActiveDirectionLine(true, true);
    m_ballManager->SetDirectLine(posi, false);
}

void GameManager::OnDrag(Vector3 posi) {
    if (D::m_state != GAME_STATE::READY && D::m_state != GAME_STATE::FIRST) {
        return;
    }
    // Dragging below the aiming area hides the line as a sign that a release there will not shoot;
    // dragging back up shows it again. A point exactly at -5 still aims, the same as in OnPointUp.
    if (posi.y < kAimBottomY) {
        m_ballManager->SetActiveDirectionLine(false, false);
        return;
    }
    SetObjectActive(m_objAimGuide, false);
    m_ballManager->SetActiveDirectionLine(true, true);
    m_ballManager->SetDirectLine(posi, false);
}

void GameManager::OnPointUp(Vector3 posi) {
    if ((D::m_state == GAME_STATE::READY || D::m_state == GAME_STATE::FIRST) && posi.y >= kAimBottomY) {
        SetObjectActive(m_objAimGuide, false);
        m_ballManager->SetDirectLine(posi, false);
        // The recorder takes the start position and the aim point before ShotBall runs, so it
        // notes the position the shot is made from.
        if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
            recorder->OnShot(m_ballManager->m_startBallPosi, posi);
        }
        m_ballManager->ShotBall(posi);
        Ctl::ChangeState(GAME_STATE::SHOT);
    }
    // Outside the condition, so the line also goes away when the release was too low or came in a
    // state that takes no shot.
    m_ballManager->SetActiveDirectionLine(false, false);
}

// ---------------------------------------------------------------------------------------------
// Field and balls

void GameManager::OnAllBallArrived() {
    // CLEAR is final; a second report of the same turn changes nothing.
    if (D::m_state == GAME_STATE::CLEAR || D::m_state == GAME_STATE::NEXT_ROUND) {
        return;
    }
    Ctl::ChangeState(GAME_STATE::NEXT_ROUND);
}

// Scores a broken brick, shows it and starts what it sets off. Each brick of a turn is worth 10
// more than the one before: three bricks give 10 + 20 + 30 = 60. Forced explosions count towards
// the combo too. The clear test comes last, after the bomb and event handling.
void GameManager::OnExplosionBrick(const std::shared_ptr<BaseBrickData>& brickData, bool isForce) {
    if (!brickData) {
        return;
    }
    ++D::brickCombo;
    const int score = 10 * D::brickCombo;
    Ctl::AddScore(score);
    Effects().ShowScoreEffect(brickData, score);
    if (isForce) {
        Effects().ShowBlockForceExplosion(brickData);
    } else {
        Effects().ShowBlockExplosion(brickData);
    }
    CheckBigBomb(brickData);
    CheckEvent(brickData);
    if (m_brickManager->IsClear()) {
        // The turn ends at once; the clear still passes through NEXT_ROUND and CHECK.
        m_ballManager->RetrieveBall();
    }
}

void GameManager::CheckBigBomb(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!TileAs<GameBombBrickData>(std::static_pointer_cast<GameTileData>(brickData))) {
        return;
    }
    engine::Ref<GameManager> self(this);
    // The shake and the blast belong to the effect's callback, not to this call. Without an effect
    // manager the callback runs at once, so the blast then happens inside OnExplosionBrick, before
    // its event and clear checks.
    Effects().ShowBigBombEffect(brickData->posiX, brickData->posiY, [self] {
        if (GameManager* m = self.Get()) {
            m->Shake(0.6f, 0.8f);
            m->m_brickManager->ExplosionBigBomb();
        }
    });
}

void GameManager::CheckEvent(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!TileAs<GameNormalBrickData>(std::static_pointer_cast<GameTileData>(brickData))) {
        return;
    }
    switch (brickData->eventType) {
        case BRICK_EVENT_TYPE::bomb:
            Effects().ShowBoomExplosion(brickData);
            break;
        case BRICK_EVENT_TYPE::bomb_left_right:
        case BRICK_EVENT_TYPE::bomb_up_down:
            Effects().ShowBoomLineExplosion(brickData);
            break;
        case BRICK_EVENT_TYPE::bomb_4direction:
            Effects().ShowBoomCrossExplosion(brickData, true);
            break;
        case BRICK_EVENT_TYPE::bomb_x:
            Effects().ShowBoomCrossExplosion(brickData, false);
            break;
        case BRICK_EVENT_TYPE::gems: {
            const int n = engine::Rng::Global().Range(1, 3);
            // Counts the gems in flight. On arrival the same n is taken off again and added to the
            // round's gems: for n = 2 the count goes up by 2, then down by 2, and the round's gems
            // rise by 2. Those two counters are settled even if the manager is gone by then; only
            // the hook and the analytics need it.
            Ctl::AddGemCount(n);
            // The balance grows only when the flying gems arrive.
            Effects().ShowEffectGetGem(
                brickData->posiX, brickData->posiY,
                // An 8-byte handle, not a copy of the hooks: the callback stays in std::function's own room.
                [n, self = engine::Ref<GameManager>(this)] {
                    Ctl::AddGemCount(-n);
                    Ctl::AddRoundGem(n);
                    const GameManager* m = self.Get();
                    if (!m) {
                        return;
                    }
                    if (m->m_bindings.hooks.addGem) {
                        m->m_bindings.hooks.addGem(n);
                    }
                    if (m->m_bindings.analytics) {
                        m->m_bindings.analytics->AddStageGem(n);
                    }
                });
            break;
        }
        case BRICK_EVENT_TYPE::key:
            Effects().ShowKeyOpenEvent(brickData);
            // The key ends the shot it was hit by; taken by an item between shots, there is no
            // shot to end and the field must not move.
            if (D::m_state == GAME_STATE::SHOT) {
                m_ballManager->RetrieveBallWaitTime(kKeyNextRoundDelay);
            }
            break;
        default:
            break;  // the field runs the other events itself
    }
}

void GameManager::OnCollisionBuff(const std::shared_ptr<GameBuffData>& buffData) {
    if (!buffData) {
        return;
    }
    // Set for every kind of buff; the gate and arrow cases below clear it again.
    buffData->isCollision = true;
    switch (buffData->type) {
        case BUFF_TYPE::ADD_BALL_1:
        case BUFF_TYPE::ADD_BALL_2:
        case BUFF_TYPE::ADD_BALL_3:
        case BUFF_TYPE::ADD_BALL_4:
        case BUFF_TYPE::ADD_BALL_5:
            PlayEffectSound("addBallTouch");
            m_ballManager->AddBuffBall(buffData);
            m_brickManager->AddRemoveBuff(buffData);
            Ctl::AddBuffBall(AddBallCount(buffData->type));
            break;
        case BUFF_TYPE::LASER_UPDOWN:
        case BUFF_TYPE::LASER_LEFTRIGHT:
        case BUFF_TYPE::LASER_CROSS:
        case BUFF_TYPE::LASER_X:
        case BUFF_TYPE::LASER_CIRCLE: {
            const double now = engine::Time::realtimeSinceStartup();
            // Limits only the sound; the laser itself is applied at every touch. Touches at 10.00,
            // 10.05 and 10.12 seconds play the sound for the first and the third. Real time is
            // used, so a change in game speed does not alter the gap.
            if (now - m_lastPlayLaserSound > kLaserSoundGap) {
                PlayEffectSound("buffTouch");
                m_lastPlayLaserSound = now;
            }
            m_brickManager->ApplyBuff(buffData->type, buffData->posiX, buffData->posiY);
            break;
        }
        case BUFF_TYPE::RANDOM_90:
        case BUFF_TYPE::RANDOM_360:
            PlayEffectSound("brickImpact");
            break;
        case BUFF_TYPE::SPLASH_ENERGY:
            // The buff is handed over for removal right away, but the energy is added only in the
            // effect's callback.
            Effects().ShowEffectGetSplashPoint(buffData->posiX, buffData->posiY,
                                               [] { Ctl::AddSplashEnergy(); });
            m_brickManager->AddRemoveBuff(buffData);
            break;
        case BUFF_TYPE::GATE_01_ENTER:
        case BUFF_TYPE::GATE_01_EXIT:
        case BUFF_TYPE::GATE_02_ENTER:
        case BUFF_TYPE::GATE_02_EXIT:
        case BUFF_TYPE::GATE_03_ENTER:
        case BUFF_TYPE::GATE_03_EXIT:
        case BUFF_TYPE::MOVE_LEFT_UP:
        case BUFF_TYPE::MOVE_RIGHT_UP:
        case BUFF_TYPE::MOVE_RIGHT_DOWN:
        case BUFF_TYPE::MOVE_LEFT_DOWN:
            buffData->isCollision = false;  // gates and arrows stay on the field
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// HUD commands

bool GameManager::RetrieveBall() {
    if (D::m_state != GAME_STATE::SHOT) {
        return false;
    }
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnRetrieve();
    }
    m_ballManager->RetrieveBall();
    return true;
}

// Refusals come first, then the test for owning the item, then the use. The order matters: an item
// that can't be used now must neither open the shop nor be spent.
bool GameManager::UseItem(const ItemData& itemData) {
    const ITEM_TYPE type = itemData.type;
    if (!itemData.saveData || itemData.saveData->state == LOCK_STATE::CLOSE || D::isBombMap) {
        return false;
    }
    if (type == ITEM_TYPE::REMOVE_LASTLINE && !m_brickManager->IsEnableRemoveLastLine()) {
        return false;
    }
    if (type == ITEM_TYPE::ADD_BALL && (!m_brickManager->IsAnyBrickInMap() || D::enableAddBallWithItem)) {
        return false;
    }
    // The 50 balls join the ones waiting for the shot; once the stream is out there are none to
    // join (the refill would launch on top of the balls in flight, or wait for a shot never made).
    if (type == ITEM_TYPE::ADD_BALL && D::m_state != GAME_STATE::READY && D::m_state != GAME_STATE::FIRST) {
        return false;
    }
    // A free item can be used with a count of 0. The answer is kept in a local because it is
    // needed again after ApplyItem, which has by then called UseFreeItem.
    const bool isFreeItem = D::freeItemInfo && D::freeItemInfo->type == type &&
                            D::freeItemInfo->state != FREE_ITEM_STATE::NOT_FREE;
    if (itemData.saveData->count <= 0 && !isFreeItem) {
        PlayEffectSound("button");
        RoundPopupRequest request;
        request.itemType = type;
        OpenPopup(ROUND_POPUP::UIPopupItemShop, request);
        return false;
    }
    CloseTutorailPopup();
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnItem(type);
    }
    ApplyItem(itemData, isFreeItem);
    if (isFreeItem && m_bindings.analytics) {
        m_bindings.analytics->UseTutorialItem(D::level, itemData.index);
    }
    return true;
}

// Applies the item to the field and then to the balls, both of which get every type. A free item
// is marked as used instead of being taken from the player's stock, so exactly one of the two is
// charged.
void GameManager::ApplyItem(const ItemData& itemData, bool isFreeItem) {
    m_brickManager->ApplyItem(itemData.type, m_ballManager->m_startBallPosi);
    m_ballManager->ApplyItem(itemData.type);
    if (isFreeItem) {
        Ctl::UseFreeItem(itemData.type);
    } else if (Hooks().useItem) {
        Hooks().useItem(itemData.type, 1);
    }
}

bool GameManager::RestoreStage() {
    if (D::m_state != GAME_STATE::SHOT) {
        return false;
    }
    m_brickManager->RestoreStage();
    m_ballManager->RestoreStage();
    // Balls that passed a splash-ball item are plain again, as they would be after CHECK.
    m_ballManager->SetDisableSplashBall();
    Effects().RestoreStage();
    // Takes back the gems that have already reached the balance, and so has to run before
    // SetRoundGem(0) below. With 3 gems gained in the round, the hook is called with -3.
    if (Hooks().addGem && D::roundGem != 0) {
        Hooks().addGem(-D::roundGem);
    }
    Ctl::SetSplashEnergy(D::prevSplashEnergyCount);
    // The bricks are back, so are the points they gave.
    Ctl::SetScore(m_scoreAtShot);
    Ctl::SetRoundGem(0);
    Ctl::SetGemCount(0);
    // Last, once field, balls, score and gems are back, because the READY entry prepares the next
    // shot from them.
    Ctl::ChangeState(GAME_STATE::READY);
    return true;
}

void GameManager::ShowAdsAddBall() {
    m_ballManager->AddBallWithAds();
}

void GameManager::CloseTutorailPopup() {
    if (RoundPopups::IsOpen(ROUND_POPUP::UIPopupTutorialFocusItem)) {
        RoundPopups::Close(ROUND_POPUP::UIPopupTutorialFocusItem);
    }
}

// ---------------------------------------------------------------------------------------------
// Continue and result

bool GameManager::ContinueByGems() {
    if (D::m_state != GAME_STATE::DIE ||
        D::continueGemCount >= static_cast<int>(D::arrayContinueGem.size())) {
        return false;
    }
    // Price and balance are read before anything is charged, so the recorder gets the balance from
    // before the purchase. Without a balance hook the balance counts as 0, and any price above 0
    // is refused.
    const int price = Ctl::GetContinueGem();
    const int balance = Hooks().gemBalance ? Hooks().gemBalance() : 0;
    if (balance < price) {
        return false;
    }
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnContinue("gems", balance);
    }
    if (Hooks().addGem) {
        Hooks().addGem(-price);
    }
    if (AnalyticsSink* analytics = m_bindings.analytics) {
        analytics->UseGem(engine::Format("continnue_{0}", D::level));
    }
    RoundPopups::Close(ROUND_POPUP::UIPopupContinue);
    Ctl::Continue(false);
    Ctl::ChangeState(GAME_STATE::RETRY);
    return true;
}

bool GameManager::ContinueByAds() {
    if (D::m_state != GAME_STATE::DIE || !D::isEnableContinueAds) {
        return false;
    }
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnContinue("ad", -1);
    }
    RoundPopups::Close(ROUND_POPUP::UIPopupContinue);
    StartRoutine(ContinueAfterAds());
    return true;
}

engine::Routine GameManager::ContinueAfterAds() {
    co_await engine::WaitForSeconds(1.0f);
    // Checked again after the wait, since the round may have left DIE during that second; a
    // continue must not pull it back to RETRY.
    if (D::m_state != GAME_STATE::DIE) {
        co_return;
    }
    if (AnalyticsSink* analytics = m_bindings.analytics) {
        analytics->ShowRewardAds(engine::Format("continue_{0}", D::level),
                                 engine::Format("{0:D4}", D::level));
    }
    Ctl::Continue(true);
    Ctl::ChangeState(GAME_STATE::RETRY);
}

void GameManager::DeclineContinue() {
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnContinue("decline", -1);
    }
    RoundPopups::Close(ROUND_POPUP::UIPopupContinue);
    OpenPopup(ROUND_POPUP::UIPopupResult);
    if (AnalyticsSink* analytics = m_bindings.analytics) {
        analytics->LevelFail(D::level);
    }
    if (Hooks().setEnableAdsSplash) {
        Hooks().setEnableAdsSplash(true);
    }
}

// Ends the attempt in a fixed order: release is requested, then the level number moves, then the
// hook starts the next attempt, which therefore finds the new number. Clearing level 12 leads to
// 13; losing it leads to 12 again.
void GameManager::CloseResult(bool isNext) {
    RoundPopups::Close(ROUND_POPUP::UIPopupResult);
    if (D::m_state == GAME_STATE::Release) {
        return;  // closed twice
    }
    Ctl::ChangeState(GAME_STATE::Release);
    if (isNext) {
        Ctl::SetLevel(D::level + 1);
    }
    if (Hooks().startNextAttempt) {
        Hooks().startNextAttempt();
    }
}

void GameManager::PlayEffectSound(std::string_view name) const {
    // Without a sound service the round simply plays silently.
    if (m_bindings.sound) {
        m_bindings.sound->Play(name);
    }
}
