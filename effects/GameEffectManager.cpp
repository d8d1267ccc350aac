/*
 * Every Show call follows one path: Spawn takes a view from the pool, or has it built, and puts it
 * under the effect root, then the effect's own play method starts the run. Kinds that the round
 * waits for or can undo are put in a typed list before they start, and those with landings also in
 * m_flying, which Update ticks front to back. When a run ends, the callback set by Adopt leads to
 * OnEffectEnd, which takes the effect out of the lists and gives its node back to the pool. Ends
 * can come in the middle of a Show call or of Update, so loops that may cause them walk copies or
 * swapped-out lists.
 */
#include "effects/GameEffectManager.h"

#include "ingame/IngameData.h"

#include "effects/EffectAddBall.h"
#include "effects/EffectAddLaser.h"
#include "effects/EffectBigBoomExplosion.h"
#include "effects/EffectBoomLine.h"
#include "effects/EffectBrickExplosion.h"
#include "effects/EffectBuffAddBall.h"
#include "effects/EffectBurst.h"
#include "effects/EffectGetGem.h"
#include "effects/EffectGetSplashPoint.h"
#include "effects/EffectLaser.h"
#include "effects/EffectMissile.h"
#include "effects/EffectScore.h"
#include "effects/EffectStartItem.h"
#include "effects/EffectTemplates.h"
#include "effects/GameEffect.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "field/EffectArt.h"

#include <algorithm>
#include <string>

namespace {

using D = Data::Ingame;

// Each problem is worth one line, not one per destroyed brick.
void LogOnce(const std::string& message) {
    // Kept for the whole process and compared by full text, so two managers share it, while a
    // message with a different mapX in it gets a line of its own.
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), message) == logged.end()) {
        logged.push_back(message);
        engine::Log::Error(message);
    }
}

// Also sweeps out refs whose effect is gone. The order of the remaining entries is kept, which
// m_flying depends on for its stepping order.
template <class T>
void Erase(std::vector<engine::Ref<T>>& list, const GameEffect& effect) {
    std::erase_if(list, [&effect](const engine::Ref<T>& ref) {
        const T* e = ref.Get();
        return !e || static_cast<const GameEffect*>(e) == &effect;
    });
}

// A ref whose effect is gone counts as not playing, so a destroyed node cannot hold up the turn.
template <class T>
bool AnyPlaying(const std::vector<engine::Ref<T>>& list) {
    return std::any_of(list.begin(), list.end(), [](const engine::Ref<T>& ref) {
        const T* e = ref.Get();
        return e && e->isPlaying();
    });
}

// Cancels every effect of a list that is taken out of the manager first, so the cancels, which
// come back through OnEffectEnd, never walk a list that is being changed.
template <class T>
void CancelAll(std::vector<engine::Ref<T>>& list) {
    std::vector<engine::Ref<T>> running;
    running.swap(list);
    for (auto& ref : running) {
        if (T* effect = ref.Get()) {
            effect->Cancel();
        }
    }
}

// Counts running effects, not entries, so the number can be smaller than the list's size.
template <class T>
int Alive(const std::vector<engine::Ref<T>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const engine::Ref<T>& ref) {
        const T* e = ref.Get();
        return e && e->isPlaying();
    }));
}

}  // namespace

int GameEffectManager::missileCount() const {
    return Alive(m_listMissile);
}
int GameEffectManager::gemCount() const {
    return Alive(m_listGetGem);
}
int GameEffectManager::splashPointCount() const {
    return Alive(m_listGetSplashPoint);
}
int GameEffectManager::addLaserCount() const {
    return Alive(m_listAddLaser);
}
int GameEffectManager::bigBombCount() const {
    return Alive(m_listBigBoomExplosion);
}
int GameEffectManager::addBallDropCount() const {
    return Alive(m_listBuffAddBall);
}

void GameEffectManager::Awake() {
    // Roots are made at Init or first use, so the scene can set its own after adding the manager.
    RegisterEffectTemplates();
}

void GameEffectManager::OnDestroy() {
    // Roots set by the scene may outlive the manager: leave nothing running or idle there.
    CancelAll(m_listMissile);
    CancelAll(m_listBuffAddBall);
    CancelAll(m_listGetGem);
    CancelAll(m_listGetSplashPoint);
    CancelAll(m_listAddLaser);
    CancelAll(m_listBigBoomExplosion);
    m_flying.clear();
    // Comes after the cancels, because a cancel that reaches OnEffectEnd puts its node into the
    // pool; clearing first would leave those nodes behind in it.
    m_pool.Clear();
}

void GameEffectManager::Update() {
    if (m_flying.empty()) {
        return;
    }
    // Landings may start, end or cancel effects: walk a copy (their own checks skip the ended).
    m_stepping.assign(m_flying.begin(), m_flying.end());
    // An effect that a landing starts joins m_flying but not this copy, so it normally gets its
    // first Tick next frame. A node that ended and was reused earlier in the same walk is still in
    // the copy; its new wait began in this update phase and is over only in a later frame, so the
    // extra Tick does nothing.
    for (const auto& ref : m_stepping) {
        if (GameEffect* effect = ref.Get()) {
            effect->Tick();
        }
    }
    // Drops the refs but keeps the storage, so the next frame's assign needs no allocation.
    m_stepping.clear();
}

// Erasing first moves an effect that is already listed to the back and keeps it from standing
// there twice, which would tick it twice a frame. Nothing here takes the stepped-by-owner flag
// back, so a pooled effect marked once has to come through Fly on each later run, or it would not
// be stepped.
void GameEffectManager::Fly(GameEffect& effect) {
    effect.SetSteppedByOwner(true);
    Erase(m_flying, effect);
    m_flying.emplace_back(&effect);
}

// Cheap to call again: a root that is set is left alone, so each entry point can call it without
// knowing whether Init has run.
void GameEffectManager::EnsureRoots() {
    if (!m_transRootMap) {
        // Looks for a node of that name before making one, so a root already placed under the
        // manager is used instead of doubled.
        m_transRootMap = node()->Find("RootMap");
        if (!m_transRootMap) {
            m_transRootMap = node()->CreateChild("RootMap");
        }
    }
    if (!m_transRoot) {
        m_transRoot = m_transRootMap->Find("Root");
        if (!m_transRoot) {
            m_transRoot = m_transRootMap->CreateChild("Root");
        }
    }
    // This view hangs from the manager's node and not from the scaled root. While it cannot be
    // made the pointer stays null, and the next call tries again.
    if (!m_effectAddBall) {
        if (engine::Node* view = tree()->Instantiate("EffectAddBall", node())) {
            m_effectAddBall = view->GetBehaviour<EffectAddBall>();
        }
    }
}

void GameEffectManager::Init() {
    EnsureRoots();
    SetMapSize();
}

void GameEffectManager::SetMapSize() {
    EnsureRoots();
    float scale = 1.0f;
    // Keeps the field's drawn width the same for any number of columns: mapX 11 gives scale 1 and
    // mapX 22 gives 0.5, and both 11 * 0.65 * 1 and 22 * 0.65 * 0.5 come to 7.15. The check also
    // keeps a zero width from being divided by. mapX is read only here, so a field of another
    // width needs this call again.
    if (D::mapX > 0) {
        scale = 11.0f / static_cast<float>(D::mapX);
    } else {
        LogOnce("effects: the field has no width (mapX " + std::to_string(D::mapX) +
                "); effects drawn unscaled");
    }
    // z stays at 1, so the depths given to effects are not changed by the width of the field.
    m_transRootMap->SetLocalScale({scale, scale, 1.0f});
}

// Unscaled root units: posiX 3 with centerX 0.325 gives 3 * 0.65 + 0.325 = 2.275. The map scale is
// applied by the root, so it must not be multiplied in here.
engine::Vector3 GameEffectManager::GetCenterBrickPosi(const BaseBrickData& brickData) {
    return {static_cast<float>(brickData.posiX) * kCell + brickData.centerX,
            static_cast<float>(brickData.posiY) * kCell + brickData.centerY, 0.0f};
}

// The bare cell position without a brick's centre offset: cell (4, 2) gives (2.6, 1.3).
engine::Vector3 GameEffectManager::CellPosi(int x, int y, float depth) {
    return {static_cast<float>(x) * kCell, static_cast<float>(y) * kCell, depth};
}

engine::Vector3 GameEffectManager::ToRootSpace(engine::Vector3 world, float depth) const {
    if (!m_transRoot) {
        return {world.x, world.y, depth};
    }
    engine::Vector3 local = m_transRoot->InverseTransformPoint(world);
    // The world point's own depth is of no use here; the caller's depth decides whether the effect
    // is drawn in front of the field.
    local.z = depth;
    return local;
}

engine::Vector3 GameEffectManager::CoinTarget() const {
    if (m_targetCoin) {
        return ToRootSpace(m_targetCoin(), kFlyingDepth);
    }
    // Already in the effect root's space, so it skips ToRootSpace, unlike a point from the
    // callback, which is in world space.
    return {6.5f, 9.4f, kFlyingDepth};
}

engine::Vector3 GameEffectManager::SplashGaugeTarget() const {
    if (m_targetSplashGauge) {
        return ToRootSpace(m_targetSplashGauge(), kFlyingDepth);
    }
    return {3.25f, -0.95f, kFlyingDepth};
}

// Returns null when the template is unknown, the pool yields no node or the node lacks the wanted
// effect, so callers have to check before they play. The effect comes back placed but not started.
template <class T>
T* GameEffectManager::Spawn(const char* templateName, engine::Vector3 localPosition) {
    EnsureRoots();
    if (!engine::Registry::HasTemplate(templateName)) {
        LogOnce(std::string("effects: no view template named ") + templateName + "; that effect is skipped");
        return nullptr;
    }
    // Set by the pool when the node was newly built. A node that has been here before still
    // carries its end callback, so only new ones are adopted.
    bool created = false;
    engine::Node* view = m_pool.Take(*tree(), templateName, m_transRoot, &created);
    if (!view) {
        return nullptr;
    }
    T* effect = view->GetBehaviour<T>();
    if (!effect) {
        LogOnce(std::string("effects: view template ") + templateName + " has no matching effect at its top");
        PLINKORA_ASSERT(effect != nullptr, "an effect template builds its effect at its top node");
        // Destroyed and not returned to the pool, since the pool would hand the same unusable node
        // out again.
        view->Destroy();
        return nullptr;
    }
    if (created) {
        Adopt(*effect, templateName);
    }
    // A reused node still has the transform its last run left, so all three parts are set on every
    // spawn.
    view->SetLocalPosition(localPosition);
    view->SetLocalEulerAngles({});
    view->SetLocalScale(engine::Vector3::One());
    return effect;
}

// The manager is held by a Ref because effects under a root set by the scene can outlive it; such
// an effect destroys its node when it ends. templateName is captured as a bare pointer, so the
// text must live as long as the effect, as a string literal does.
void GameEffectManager::Adopt(GameEffect& effect, const char* templateName) {
    effect.SetEndCallback([manager = engine::Ref<GameEffectManager>(this), templateName](GameEffect& e) {
        if (GameEffectManager* m = manager.Get()) {
            m->OnEffectEnd(e, templateName);
        } else if (engine::Node* n = e.node()) {
            n->Destroy();
        }
    });
}

void GameEffectManager::WarmPools() {
    EnsureRoots();
    auto warm = [this](const char* templateName, int count) {
        if (!engine::Registry::HasTemplate(templateName)) {
            return;  // logged when the effect is first asked for
        }
        // These views must be adopted now: when Spawn takes one later it is no longer new, and
        // without the callback its end would never reach OnEffectEnd.
        m_pool.Prewarm(*tree(), templateName, m_transRoot, count, [this, templateName](engine::Node& view) {
            if (auto* effect = view.GetBehaviour<GameEffect>()) {
                Adopt(*effect, templateName);
            }
        });
    };
    warm("EffectScore", kWarmScores);
    for (int color = 0; color < static_cast<int>(BRICK_COLOR_TYPE::MAX); ++color) {
        warm(EffectBrickExplosion::TemplateName(static_cast<BRICK_COLOR_TYPE>(color)), kWarmExplosions);
    }
    // What event bricks set off in the middle of a turn: a missile brick fires three missiles,
    // each with its mark and its hit, and a few event bricks often go off together.
    struct Warm {
        const char* name;
        int count;
    };
    // The nines are three missile bricks with three missiles each. The names are literals because
    // Adopt keeps the pointers. These counts are starting stock, not limits: Spawn can still have
    // more views built.
    static constexpr Warm kEvents[] = {
        {"EffectBoomLine", 4},
        {"EffectBoomCross", 4},
        {"EffectBoom", 4},
        {"EffectBrickExplosionForce", 4},
        {"EffectMissile", 9},
        {"EffectTarget", 9},
        {"EffectMissileExplosion", 9},
        {"EffectGetGem", 6},
        {"EffectGetSplashPoint", 4},
        {"EffectAddLaser", 6},
        {"EffectLaser", 6},
        {"EffectBuffAddBall", 6},
        {"EffectOpenKey", 2},
        {"EffectBigBoomExplosion", 1},
    };
    for (const Warm& event : kEvents) {
        warm(event.name, event.count);
    }
    // Only sets room aside; a list that outgrows it still works but allocates again.
    for (auto* list : {&m_flying, &m_stepping}) {
        list->reserve(kWarmTracked);
    }
    m_listMissile.reserve(kWarmTracked);
    m_listGetGem.reserve(kWarmTracked);
    m_listGetSplashPoint.reserve(kWarmTracked);
    m_listAddLaser.reserve(kWarmTracked);
    m_listBigBoomExplosion.reserve(kWarmTracked);
    m_listBuffAddBall.reserve(kWarmTracked);
    m_sending.reserve(kWarmTracked);
}

// The kind is not known here, so each list is searched. The entries have to go before the node
// returns to the pool: a later run on the same node would otherwise be found under the old entry
// too, and be counted twice. During CancelAll the list being cancelled is already empty, so its
// Erase finds nothing.
void GameEffectManager::OnEffectEnd(GameEffect& effect, const char* templateName) {
    Erase(m_flying, effect);
    Erase(m_listBuffAddBall, effect);
    Erase(m_listMissile, effect);
    Erase(m_listGetGem, effect);
    Erase(m_listGetSplashPoint, effect);
    Erase(m_listAddLaser, effect);
    Erase(m_listBigBoomExplosion, effect);
    m_pool.Return(templateName, effect.node());
}

// --- untracked ---

void GameEffectManager::ShowBlockExplosion(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!brickData) {
        return;
    }
    // One colour picks both the template, and so the pool, and the tint, which keeps the two in
    // step.
    const BRICK_COLOR_TYPE color = BaseBrickData::GetBrickShapeColor(*brickData);
    if (auto* effect = Spawn<EffectBrickExplosion>(EffectBrickExplosion::TemplateName(color),
                                                   GetCenterBrickPosi(*brickData))) {
        effect->Play(brickData->type, EffectArt::BrickColor(color));
    }
}

void GameEffectManager::ShowBlockForceExplosion(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!brickData) {
        return;
    }
    if (auto* effect = Spawn<EffectBurst>("EffectBrickExplosionForce", GetCenterBrickPosi(*brickData))) {
        effect->Play();
    }
}

void GameEffectManager::ShowBoomExplosion(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!brickData) {
        return;
    }
    if (auto* effect = Spawn<EffectBurst>("EffectBoom", GetCenterBrickPosi(*brickData))) {
        effect->Play();
    }
}

void GameEffectManager::ShowBoomLineExplosion(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!brickData) {
        return;
    }
    if (auto* effect = Spawn<EffectBoomLine>("EffectBoomLine", GetCenterBrickPosi(*brickData))) {
        effect->ShowLine(brickData->eventType, brickData->posiX, brickData->posiY, D::mapX, D::mapY);
    }
}

void GameEffectManager::ShowContinueBoomLineExplosion(int x, int y) {
    // There is no brick here to take a shape or direction from, so the line starts at the bare
    // cell position and is always the left-right one.
    if (auto* effect = Spawn<EffectBoomLine>("EffectBoomLine", CellPosi(x, y))) {
        effect->ShowLine(BRICK_EVENT_TYPE::bomb_left_right, x, y, D::mapX, D::mapY);
    }
}

void GameEffectManager::ShowBoomCrossExplosion(const std::shared_ptr<BaseBrickData>& brickData,
                                               bool isCross) {
    if (!brickData) {
        return;
    }
    // Same class as the single line but a template name of its own, so the two are pooled apart
    // and never swapped.
    if (auto* effect = Spawn<EffectBoomLine>("EffectBoomCross", GetCenterBrickPosi(*brickData))) {
        effect->ShowCross(isCross, brickData->posiX, brickData->posiY, D::mapX, D::mapY);
    }
}

void GameEffectManager::ShowScoreEffect(const std::shared_ptr<BaseBrickData>& brickData, int score) {
    if (!brickData) {
        return;
    }
    engine::Vector3 at = GetCenterBrickPosi(*brickData);
    // Only the depth differs from the brick's other effects; x and y stay at its middle.
    at.z = kScoreDepth;
    if (auto* effect = Spawn<EffectScore>("EffectScore", at)) {
        effect->Play(score);
    }
}

void GameEffectManager::ShowKeyOpenEvent(const std::shared_ptr<BaseBrickData>& brickData) {
    if (!brickData) {
        return;
    }
    if (auto* effect = Spawn<EffectBurst>("EffectOpenKey", GetCenterBrickPosi(*brickData))) {
        effect->Play();
    }
}

void GameEffectManager::ShowMissileExplosionEffect(int x, int y) {
    if (auto* effect = Spawn<EffectBurst>("EffectMissileExplosion", CellPosi(x, y))) {
        effect->Play();
    }
}

void GameEffectManager::ShowLaserEffect(int x, int y, BUFF_TYPE type) {
    if (auto* effect = Spawn<EffectLaser>("EffectLaser", CellPosi(x, y))) {
        effect->SetData(x, y, type, D::mapX, D::mapY);
        effect->ShowEffectDestroy();
    }
}

void GameEffectManager::ShowStartItemEffect(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to,
                                            OnComplete onComplete) {
    auto* effect = Spawn<EffectStartItem>("EffectStartItem", {});
    if (!effect) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Handed over on each run and not once at adoption, because m_sound can be changed while the
    // effect waits in the pool.
    effect->m_sound = m_sound;
    effect->Play(type, from, to, std::move(onComplete));
}

void GameEffectManager::ShowAddBall(engine::Vector3 posi, OnComplete onComplete) {
    // One shared view, outside the pool and the tracked lists: IsAnyEffect does not wait for it
    // and RestoreStage does not cancel it.
    EnsureRoots();
    if (!m_effectAddBall) {
        LogOnce("effects: no add-ball effect in the scene; balls are added without it");
        if (onComplete) {
            onComplete();
        }
        return;
    }
    m_effectAddBall->ShowEffect(posi, std::move(onComplete));
}

// --- tracked ---

void GameEffectManager::ShowMissileEffect(int x, int y, std::shared_ptr<BaseBrickData> target,
                                          OnMissileArrive onComplete) {
    // A null target and a view that cannot be made end the same way: the callback runs at once
    // with the target as it was given, so it has to cope with null.
    auto* missile = target ? Spawn<EffectMissile>("EffectMissile", CellPosi(x, y)) : nullptr;
    if (!missile) {
        if (onComplete) {
            onComplete(target);
        }
        return;
    }
    // Worked out before the target is moved into Play below.
    const engine::Vector3 to = GetCenterBrickPosi(*target);
    // The mark is optional: without its template the missile still flies, with a null mark.
    EffectTarget* mark = Spawn<EffectTarget>("EffectTarget", to);
    if (mark) {
        mark->Play();
    }
    // Listed before Play, so that an end inside Play already finds the entry and removes it. Added
    // afterwards, an ended missile would stay in the list.
    m_listMissile.emplace_back(missile);
    Fly(*missile);
    missile->Play(CellPosi(x, y), to, std::move(target), mark, std::move(onComplete));
}

void GameEffectManager::ShowEffectGetGem(int x, int y, OnComplete onComplete) {
    const engine::Vector3 from = CellPosi(x, y, kFlyingDepth);
    auto* effect = Spawn<EffectGetGem>("EffectGetGem", from);
    if (!effect) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    effect->m_sound = m_sound;
    m_listGetGem.emplace_back(effect);
    Fly(*effect);
    // The target is worked out once, at this moment, so a counter that moves later does not change
    // where this gem was sent.
    effect->Play(from, CoinTarget(), std::move(onComplete));
}

void GameEffectManager::ShowEffectGetSplashPoint(int x, int y, OnComplete onComplete) {
    const engine::Vector3 from = CellPosi(x, y, kFlyingDepth);
    auto* effect = Spawn<EffectGetSplashPoint>("EffectGetSplashPoint", from);
    if (!effect) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    effect->m_sound = m_sound;
    m_listGetSplashPoint.emplace_back(effect);
    Fly(*effect);
    effect->Play(from, SplashGaugeTarget(), std::move(onComplete));
}

void GameEffectManager::ShowEffectAddLser(BUFF_TYPE type, int x, int y, int targetX, int targetY,
                                          OnComplete onComplete) {
    const engine::Vector3 from = CellPosi(x, y, kFlyingDepth);
    auto* effect = Spawn<EffectAddLaser>("EffectAddLaser", from);
    if (!effect) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    effect->m_sound = m_sound;
    m_listAddLaser.emplace_back(effect);
    Fly(*effect);
    // The target is another cell and not a point of the HUD, so it is in root space already.
    effect->Play(type, from, CellPosi(targetX, targetY, kFlyingDepth), std::move(onComplete));
}

void GameEffectManager::ShowBigBombEffect(int x, int y, OnComplete onComplete) {
    auto* effect = Spawn<EffectBigBoomExplosion>("EffectBigBoomExplosion", CellPosi(x, y));
    if (!effect) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Listed but not given to Fly: it holds the turn and can be cancelled like the others, yet
    // steps itself.
    m_listBigBoomExplosion.emplace_back(effect);
    effect->Play(std::move(onComplete));
}

void GameEffectManager::ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                                  OnAddBallLanded onComplete) {
    // Unlike the other tracked kinds, a drop that cannot be made does not run its callback, as
    // there would be no item to pass to it.
    if (!buffData) {
        return;
    }
    const engine::Vector3 from = CellPosi(buffData->posiX, buffData->posiY);
    auto* effect = Spawn<EffectBuffAddBall>("EffectBuffAddBall", from);
    if (!effect) {
        return;  // the ball manager counts the item when it is summed; nothing to land here
    }
    m_listBuffAddBall.emplace_back(effect);
    Fly(*effect);
    effect->Play(buffData->type, from, std::move(onComplete));
}

void GameEffectManager::ShowSumBuffAddBall(engine::Vector3 target, OnAddBallArrive onComplete) {
    // Drops that land later are sent one by one by the ball manager.
    m_sending.assign(m_listBuffAddBall.begin(), m_listBuffAddBall.end());
    // Walks a copy because starting a slide may change the list of drops. The callback is copied
    // for each drop, not moved, since several may need it. Drops that refuse the slide are left as
    // they are.
    for (const auto& ref : m_sending) {
        if (EffectBuffAddBall* drop = ref.Get(); drop && drop->SlideTo(target, kSumDelay, onComplete)) {
            Fly(*drop);  // a slide sets off now: it steps after what is already in flight
        }
    }
    m_sending.clear();
}

bool GameEffectManager::ShowSumBuffAddBallEffect(engine::Vector3 target, EffectBuffAddBall& effectItem,
                                                 OnAddBallArrive onComplete) {
    // Compared by address against this manager's own list, so an ended drop or one of another
    // manager is refused before it is touched.
    const bool tracked = std::any_of(m_listBuffAddBall.begin(), m_listBuffAddBall.end(),
                                     [&effectItem](const auto& ref) { return ref.Get() == &effectItem; });
    if (!tracked || !effectItem.SlideTo(target, 0.0f, std::move(onComplete))) {
        return false;
    }
    // A drop whose run ended inside SlideTo has already been taken out by OnEffectEnd and must not
    // be put back among the flying.
    if (effectItem.isPlaying()) {
        Fly(effectItem);
    }
    return true;
}

bool GameEffectManager::IsAnyEffect() const {
    // A new tracked kind needs a place here if it is to hold the turn, and in OnEffectEnd,
    // RestoreStage and OnDestroy in any case.
    return AnyPlaying(m_listMissile) || AnyPlaying(m_listGetGem) || AnyPlaying(m_listAddLaser) ||
           AnyPlaying(m_listGetSplashPoint) || AnyPlaying(m_listBigBoomExplosion);
}

// m_flying needs no clearing of its own, because each cancelled effect is taken out of it through
// OnEffectEnd. Untracked effects run on to their end.
void GameEffectManager::RestoreStage() {
    CancelAll(m_listMissile);  // each takes its target mark with it
    CancelAll(m_listBuffAddBall);
    CancelAll(m_listGetGem);
    CancelAll(m_listAddLaser);
    CancelAll(m_listBigBoomExplosion);
    CancelAll(m_listGetSplashPoint);
}
