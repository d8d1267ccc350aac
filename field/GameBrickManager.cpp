/*
 * Fills the brick field from the level's map columns, turns contacts and blasts into lost hit
 * points and removals, and moves the field down a row at a turn change. The grid of tile records
 * in the shared level data decides what stands where; a placed record points at its view, and the
 * view reports contacts back through a callback. A hit runs from that callback through the
 * hit-point loss to the removal, which clears the cell before the owner is told. Init has to come
 * first, because it builds the roots and fills the grid that the first fill then gives views.
 * Removed brick views wait hidden until the next turn change, while item views go to a pool for
 * reuse.
 */
#include "field/GameBrickManager.h"

#include "ingame/EndlessRun.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "field/FieldEffects.h"
#include "field/FieldHost.h"
#include "field/GameBrickItem.h"
#include "field/GameBuffItem.h"
#include "field/GameGuardBrick.h"
#include "tables/ConstData.h"

#include <algorithm>
#include <utility>

namespace {

using D = Data::Ingame;

float EaseLinear(float t) {
    return t;
}

// Overshoots a little and settles: the field's landing bounce.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    // At t = 0, u is -1 and the terms cancel to 0; at t = 1, u is 0 and the result is exactly 1.
    // In between it peaks at about 1.1 near t = 0.58, so a view dips roughly a tenth of its way
    // past the target before it settles.
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

// One view's path, in its parent's local space. The Ref turns null when the node is destroyed, so
// a list of moves may outlive the views in it.
struct NodeMove {
    engine::Ref<engine::Node> node;
    engine::Vector3 from;
    engine::Vector3 to;
};

// Moves views together in local space; a view destroyed on the way is left alone.
engine::Routine MoveNodes(std::vector<NodeMove> moves, float seconds, float (*ease)(float)) {
    float elapsed = 0.0f;
    for (;;) {
        // Testing for the end before easing keeps a duration of 0 from dividing by zero. With 0.1
        // seconds and frames of 0.04, the passes run at 0, 0.04, 0.08 and 0.12, and the last one
        // ends the move.
        const bool done = elapsed >= seconds;
        const float k = done ? 1.0f : ease(elapsed / seconds);
        for (const NodeMove& m : moves) {
            if (engine::Node* n = m.node.Get()) {
                // The last pass sets the target itself instead of an interpolated point, so views
                // end exactly on their cells and no rounding error builds up over the turns.
                n->SetLocalPosition(done ? m.to : engine::Vector3::Lerp(m.from, m.to, k));
            }
        }
        if (done) {
            co_return;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

FieldEffects& GameBrickManager::Effects() const {
    return m_effectManager ? *m_effectManager : NullFieldEffects::Instance();
}

FieldHost& GameBrickManager::Host() const {
    return m_host ? *m_host : FieldHost::Default();
}

void GameBrickManager::PlaySound(const char* name) const {
    if (m_sound) {
        m_sound->Play(name);
    }
}

// Creates just the roots that do not exist yet, so a second Init keeps the nodes of the first. The
// block root hangs under the map root and takes its scale; the hide root hangs beside it and does
// not.
void GameBrickManager::EnsureRoots() {
    if (!m_transRootMap) {
        m_transRootMap = node()->CreateChild("RootMap");
    }
    if (!m_transRootBlock) {
        m_transRootBlock = m_transRootMap->CreateChild("RootBlock");
    }
    if (!m_transRootHide) {
        m_transRootHide = node()->CreateChild("RootHide");
    }
}

engine::Node* GameBrickManager::BlockRoot() const {
    return m_transRootBlock ? m_transRootBlock : node();
}

engine::Node* GameBrickManager::HideRoot() const {
    return m_transRootHide ? m_transRootHide : node();
}

// Local position under the block root, before the field scale is applied. Row 0 is the bottom line
// and rows grow upwards; row mapY is a valid argument and gives the place just above the field
// where new rows enter.
engine::Vector3 GameBrickManager::CellPosition(int x, int y) {
    return {static_cast<float>(x) * ConstData::blockGap, static_cast<float>(y) * ConstData::blockGap, 0.0f};
}

// Null means either an index out of range or a guard whose view has been destroyed, so callers
// have to test the result even inside a loop over the valid indices.
GameGuardBrick* GameBrickManager::guardBrick(int index) const {
    if (index < 0 || index >= guardBrickCount()) {
        return nullptr;
    }
    return m_arrayGuardBricks[static_cast<std::size_t>(index)].Get();
}

// Counts live views rather than queue entries, since a pooled view may have been destroyed while
// its Ref stayed in the queue.
int GameBrickManager::pooledBuffViewCount() const {
    return static_cast<int>(
        std::count_if(m_queueGameBuff.begin(), m_queueGameBuff.end(),
                      [](const engine::Ref<GameBuffItem>& v) { return v.Get() != nullptr; }));
}

// ---------------------------------------------------------------------------------------------
// Set-up and release

void GameBrickManager::Init(ActionExplosionBrick actionExplosionBrick,
                            ActionCollisionBuff actionCollisionBuff, FieldHost* host,
                            engine::SoundCues* sound) {
    m_host = host;
    m_sound = sound;
    m_actionExplosionBrick = std::move(actionExplosionBrick);
    m_actionCollisionBuff = std::move(actionCollisionBuff);
    EnsureRoots();

    // A second Init in the same scene starts from a clean slate.
    StopRoutine(m_routineNextRound);
    DestroyQueuedViews();
    DestroyGuardBricks();
    m_listLightningTarget.reset();
    m_brickSoundCount = 0;
    m_brickAppearEffectCount = 0;

    const int mapX = D::mapX;
    // The level loader must have sized the grid to mapX by mapY before this call. On a mismatch
    // the roots exist but no guards are made and no row is fed.
    if (mapX <= 0 || D::mapY <= 0 || D::m_arrayTiles.Width() != mapX || D::m_arrayTiles.Height() != D::mapY) {
        engine::Log::Error(
            engine::Format("brick field: no level data ({0} x {1} field), nothing to set up", mapX, D::mapY));
        return;
    }
    const float scale = GetFieldScale(mapX);
    // Scaling the map root fits the field to its width, so cell positions can stay in plain
    // multiples of the block gap for every level size.
    m_transRootMap->SetLocalScale({scale, scale, 1.0f});

    // Guards cover less than half of the bottom line: a width of 7 gives 7 / 2 = 3, and a width of
    // 8 gives 8 / 2 - 1 = 3. Widths 1 and 2 give none.
    const int guards = mapX % 2 == 1 ? mapX / 2 : mapX / 2 - 1;
    for (int i = 0; i < guards; ++i) {
        GameGuardBrick* guard = GameGuardBrick::Create(*tree(), BlockRoot());
        guard->HideImediate();
        m_arrayGuardBricks.emplace_back(guard);
    }

    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();
    // Room for every cell in the lists a hit adds to, so the first turn's removals take nothing
    // from the heap while balls fly.
    const int cells = mapX * D::mapY;
    D::m_listPrevRemoveTiles.reserve(static_cast<std::size_t>(cells));
    m_queueDetroyObject.reserve(static_cast<std::size_t>(cells));
    m_queueGameBuff.reserve(static_cast<std::size_t>(cells));
    HideRoot()->ReserveChildren(cells);
    // Rows are fed from the bottom up because each column hands out its map tiles in order; the
    // first tile of a column must land in the lowest cell.
    for (int y = 0; y < D::mapY; ++y) {
        SetBlockData(y);
    }
}

void GameBrickManager::Release() {
    StopRoutine(m_routineNextRound);
    DestroyQueuedViews();
}

void GameBrickManager::DestroyQueuedViews() {
    for (auto& view : m_queueDetroyObject) {
        if (engine::Node* n = view.Get()) {
            n->Destroy();
        }
    }
    m_queueDetroyObject.clear();
}

void GameBrickManager::DestroyGuardBricks() {
    for (auto& guard : m_arrayGuardBricks) {
        if (GameGuardBrick* g = guard.Get()) {
            g->node()->Destroy();
        }
    }
    m_arrayGuardBricks.clear();
}

// ---------------------------------------------------------------------------------------------
// Row feeding and placing views

bool GameBrickManager::IsOrphanExtra(const GameTilePtr& tile) const {
    auto extra = TileAs<GameBigExtraData>(tile);
    if (!extra || !extra->originBrickData) {
        // Two cases share this line: a tile that is no extra cell gives false, and an extra cell
        // without an owner gives true.
        return static_cast<bool>(extra);
    }
    // Large bricks are never unbreakable, so one that left the mission list was destroyed.
    const auto& mission = D::m_listMissionBrick;
    return std::find(mission.begin(), mission.end(), extra->originBrickData) == mission.end();
}

void GameBrickManager::SetBlockData(int y) {
    auto& grid = D::m_arrayTiles;
    if (y < 0 || y >= grid.Height()) {
        return;
    }
    // The map may have fewer columns than the grid, or more; only columns present in both are fed.
    const int columns = std::min(grid.Width(), static_cast<int>(D::m_arrayLineTiles.size()));
    for (int x = 0; x < columns; ++x) {
        if (!grid.IsEmpty(x, y)) {
            continue;  // the column keeps its next map row for later
        }
        GameLineTileData& line = D::m_arrayLineTiles[static_cast<std::size_t>(x)];
        // A column whose map is used up simply adds nothing more, and its cell stays empty.
        if (line.current < 0 || line.current >= static_cast<int>(line.arrayTiles.size())) {
            continue;
        }
        GameTilePtr tile = line.arrayTiles[static_cast<std::size_t>(line.current)];
        // The cursor moves on even when the map tile is empty or is dropped below, so a gap in the
        // map becomes a gap in the field. A column whose cell was occupied skipped this step and
        // from then on runs a row behind its neighbours.
        ++line.current;
        // The upper cells of a large brick destroyed while only partly shown would otherwise
        // enter as blocks that belong to nothing and hold their column up for good.
        if (IsOrphanExtra(tile)) {
            tile = nullptr;
        }
        grid.Set(x, y, std::move(tile));
    }
}

// Gives the record its cell and its view a place, which may differ: the turn change passes posiY =
// mapY - 1 with viewRow = mapY, so the view starts a row above its cell and slides in. The grid is
// not written here; the caller must have put the record there. An existing view is kept and
// redrawn, and newName applies only to a new one.
GameBrickItem* GameBrickManager::PlaceBrick(const std::shared_ptr<BaseBrickData>& brickData, int posiX,
                                            int posiY, int viewRow, bool isAppearEffect,
                                            const std::string* newName) {
    brickData->posiX = posiX;
    brickData->posiY = posiY;
    GameBrickItem* view = brickData->brickItem.Get();
    if (!view) {
        // The result needs no null test, because a missing template yields a bare view instead of
        // null.
        view = GameBrickItem::GetGameBrick(*brickData, *tree(), BlockRoot());
        if (newName) {
            view->node()->SetName(*newName);
        }
    }
    engine::Node* n = view->node();
    n->SetParent(BlockRoot(), false);
    n->SetActive(true);
    n->SetLocalPosition(CellPosition(posiX, viewRow));
    view->m_sound = m_sound;
    // The callback holds a Ref and not the bare pointer, so a contact that arrives after this
    // manager is destroyed does nothing.
    engine::Ref<GameBrickManager> self(this);
    view->SetData(brickData, [self](const std::shared_ptr<BaseBrickData>& brick, int layer) {
        if (GameBrickManager* manager = self.Get()) {
            manager->OnCollisionBrick(brick, layer);
        }
    });
    if (isAppearEffect) {
        view->AppearNewBlock();
    }
    // The link is made last, so while SetData and AppearNewBlock run for a new view, the record
    // does not lead to it yet.
    brickData->brickItem = view;
    return view;
}

void GameBrickManager::SetBrick(const std::shared_ptr<BaseBrickData>& brickData, int posiX, int posiY,
                                bool isAppearEffect) {
    if (brickData) {
        PlaceBrick(brickData, posiX, posiY, posiY, isAppearEffect, nullptr);
    }
}

void GameBrickManager::RefreshBrickView(const std::shared_ptr<BaseBrickData>& brickData) {
    // A record without a view is left alone, so a redraw cannot bring a removed brick back into
    // the field.
    if (brickData && brickData->brickItem) {
        PlaceBrick(brickData, brickData->posiX, brickData->posiY, brickData->posiY, false, nullptr);
    }
}

// Takes pooled views from the front and drops entries that are destroyed or about to be, until a
// usable one turns up. A new view is created only when the pool runs dry.
GameBuffItem* GameBrickManager::TakeBuffView() {
    while (!m_queueGameBuff.empty()) {
        GameBuffItem* view = m_queueGameBuff.front().Get();
        m_queueGameBuff.erase(m_queueGameBuff.begin());
        if (view && !view->node()->IsDestroying()) {
            return view;
        }
    }
    return GameBuffItem::Create(*tree(), BlockRoot());
}

// The view is unbound from its record before it is hidden, so the next PlaceBuff can bind it to
// another item. The caller has to clear the record's own link to the view.
void GameBrickManager::PoolBuffView(GameBuffItem* view) {
    view->Unbind();
    view->node()->SetActive(false);
    view->node()->SetParent(HideRoot(), false);
    m_queueGameBuff.emplace_back(view);
}

// Works as PlaceBrick does, with record cell and view row kept apart. A view from the pool arrives
// inactive under the hide root, which is why parent, active state and position are all set again
// here.
GameBuffItem* GameBrickManager::PlaceBuff(const std::shared_ptr<GameBuffData>& buffData, int posiX, int posiY,
                                          int viewRow) {
    buffData->posiX = posiX;
    buffData->posiY = posiY;
    GameBuffItem* view = buffData->buffItem.Get();
    if (!view) {
        view = TakeBuffView();
    }
    engine::Node* n = view->node();
    n->SetParent(BlockRoot(), false);
    n->SetActive(true);
    n->SetLocalPosition(CellPosition(posiX, viewRow));
    engine::Ref<GameBrickManager> self(this);
    view->SetData(buffData, [self](const std::shared_ptr<GameBuffData>& buff) {
        if (GameBrickManager* manager = self.Get()) {
            manager->OnCollisionBuff(buff);
        }
    });
    buffData->buffItem = view;
    return view;
}

void GameBrickManager::SetBuff(const std::shared_ptr<GameBuffData>& buffData, int posiX, int posiY) {
    if (buffData) {
        PlaceBuff(buffData, posiX, posiY, posiY);
    }
}

// ---------------------------------------------------------------------------------------------
// First fill and bomb fly-ins

engine::Routine GameBrickManager::SetFirstBrick() {
    m_brickAppearEffectCount = 0;
    m_firstFillColumns.clear();
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        // The columns run side by side, each started kFirstColumnDelay after the one before. The
        // handles are kept so that the wait below can tell whether a column is still placing
        // views.
        m_firstFillColumns.push_back(StartRoutine(FirstFillColumn(x)));
        co_await engine::WaitForSeconds(kFirstColumnDelay);
    }
    // Tall fields place rows for longer than a drop takes, so the count alone can reach 0 early.
    engine::RoutineAwaiter landed = engine::WaitUntil([this] {
        const bool placing = std::any_of(m_firstFillColumns.begin(), m_firstFillColumns.end(),
                                         [](const engine::RoutineHandle& h) { return h.IsRunning(); });
        return !placing && m_brickAppearEffectCount <= 0;
    });
    co_await landed;
    m_firstFillColumns.clear();
    // Gates are linked only now, because an entrance needs the view of its exit and that may stand
    // in the last column.
    SetBuffGateData();
}

engine::Routine GameBrickManager::FirstFillColumn(int x) {
    for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
        GameTilePtr tile = D::m_arrayTiles.Get(x, y);
        if (!tile) {
            // Empty cells and extra cells skip the row delay as well, so a sparse column finishes
            // sooner.
            continue;
        }
        engine::Node* view = nullptr;
        if (auto brick = TileAs<BaseBrickData>(tile)) {
            view = PlaceBrick(brick, x, y, y, false, nullptr)->node();
        } else if (auto buff = TileAs<GameBuffData>(tile)) {
            view = PlaceBuff(buff, x, y, y)->node();
        } else {
            // An extra cell of a large brick has no view of its own; it only has to know where it
            // stands.
            tile->posiX = x;
            tile->posiY = y;
            continue;
        }
        // Counts the views still in the air. The count goes up before the drop starts and down in
        // BrickAppearEnd, so the first fill cannot finish between the two.
        ++m_brickAppearEffectCount;
        const engine::Vector3 to = CellPosition(x, y);
        const engine::Vector3 from = to + engine::Vector3{0.0f, kFirstDropHeight, 0.0f};
        view->SetLocalPosition(from);
        StartRoutine(DropView(engine::Ref<engine::Node>(view), from, to));
        co_await engine::WaitForSeconds(kFirstRowDelay);
    }
}

engine::Routine GameBrickManager::DropView(engine::Ref<engine::Node> view, engine::Vector3 from,
                                           engine::Vector3 to) {
    // Built apart and named: g++ 12 cannot take a braced list inside a co_await expression, and
    // destroys the temporaries of one twice.
    std::vector<NodeMove> moves;
    moves.push_back(NodeMove{std::move(view), from, to});
    engine::Routine drop = MoveNodes(std::move(moves), kFirstDropTime, EaseLinear);
    co_await std::move(drop);
    // Reached even if the view was destroyed on its way, since the move skips dead views but still
    // runs its full time. Without that the landing count would never return to 0 and the first
    // fill would wait for good.
    BrickAppearEnd();
}

void GameBrickManager::BrickAppearEnd() {
    --m_brickAppearEffectCount;
    // Only every seventh landing sounds, so a full field does not stack the same sound.
    if (m_brickSoundCount > 5) {
        PlaySound("brickDown");
        m_brickSoundCount = 0;
    } else {
        // Six silent landings take the count from 0 to 6; the seventh finds 6, plays the sound and
        // starts again at 0.
        ++m_brickSoundCount;
    }
}

engine::Routine GameBrickManager::ShowBombBrickEffect(std::function<void()> onComplete) {
    if (!D::isBombMap) {
        co_return;
    }
    std::vector<engine::Ref<GameBrickItem>> bombs;
    for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
        for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
            auto bomb = TileAs<GameBombBrickData>(D::m_arrayTiles.Get(x, y));
            if (bomb && bomb->brickItem) {
                // The bombs are gathered before the first wait, as Refs, because each fly-in spans
                // many frames and a view may be gone by its turn.
                bombs.emplace_back(bomb->brickItem.Get());
            }
        }
    }
    for (auto& bomb : bombs) {
        if (GameBrickItem* view = bomb.Get()) {
            // Fly-ins run one after another, and onComplete is called after each of them, not once
            // at the end. On a level without bombs it is not called at all.
            co_await view->ShowFirstEffect();
            if (onComplete) {
                onComplete();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Shots, hits and removal

void GameBrickManager::ShotBall() {
    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();
}

// The gate for ordinary hits, splashes and blasts; only ExplosionForceBrick goes around it.
// Protection depends on the state at this moment: a transparent, closed or locked brick can be hit
// again once that state changes.
bool GameBrickManager::IsEnableReduceHp(const BaseBrickData& brickData) const {
    switch (brickData.Kind()) {
        case TileKind::UnbreakBrick:
            return false;
        case TileKind::TransparentBrick:
            if (static_cast<const GameTransparentBrickData&>(brickData).isTransparent) {
                return false;
            }
            break;
        case TileKind::OpenCloseBrick:
            if (!static_cast<const GameOpenCloseBrickData&>(brickData).isOpen) {
                return false;
            }
            break;
        case TileKind::NormalBrick: {
            const auto& normal = static_cast<const GameNormalBrickData&>(brickData);
            if (normal.eventType == BRICK_EVENT_TYPE::locks && normal.isLock) {
                return false;
            }
            break;
        }
        default:
            break;
    }
    // Late contacts and blasts on a brick that has already left the field do nothing.
    return D::m_arrayTiles.Get(brickData.posiX, brickData.posiY).get() == &brickData &&
           brickData.brickItem.Get() != nullptr;
}

void GameBrickManager::OnCollisionBrick(const std::shared_ptr<BaseBrickData>& brickData, int layer) {
    if (!brickData || !IsEnableReduceHp(*brickData)) {
        return;
    }
    // Splash comes either from the field-wide switch or from the layer of the ball that hit, so
    // balls with and without splash can be in play together.
    const bool splash = D::enableSplash || layer == m_ballSplashLayer;
    ReduceBrickHp(brickData, splash);
    if (splash) {
        // Also when the hit destroyed the brick: its cell is still where the splash comes from.
        SplashDamage(brickData);
    }
}

// The caller must have checked IsEnableReduceHp. A brick with 2 hit points drops to 1 and shows
// the hit; one with 1 drops to 0 and explodes.
void GameBrickManager::ReduceBrickHp(const std::shared_ptr<BaseBrickData>& brickData, bool splash) {
    --brickData->hp;
    if (brickData->hp < 1) {
        ExplosionBrick(brickData, true);
    } else if (GameBrickItem* view = brickData->brickItem.Get()) {
        view->CollisionEffect(splash);
        view->SetHp();
    }
    // Runs after the hit has been dealt with, so for a destroyed brick the cell is already empty
    // and the link to its view already cut.
    CheckLightning(brickData);
}

// Takes one hit point from each brick in the surrounding cells that can be hit. It calls
// ReduceBrickHp directly instead of OnCollisionBrick, so a splashed neighbour does not splash in
// turn and the damage stays within one cell.
void GameBrickManager::SplashDamage(const std::shared_ptr<BaseBrickData>& brickData) {
    const int cx = brickData->posiX;
    const int cy = brickData->posiY;
    for (int x = cx - 1; x <= cx + 1; ++x) {
        for (int y = cy - 1; y <= cy + 1; ++y) {
            if (x == cx && y == cy) {
                continue;
            }
            // Extra cells are not hit: a large neighbour is hit only through its own cell.
            auto neighbour = TileAs<BaseBrickData>(D::m_arrayTiles.Get(x, y));
            if (neighbour && IsEnableReduceHp(*neighbour)) {
                ReduceBrickHp(neighbour, true);
            }
        }
    }
}

// Destroys the brick whatever hit points it has left, which is how blasts use it. The false passed
// to the owner's callback tells this apart from a forced removal, which passes true.
void GameBrickManager::ExplosionBrick(const std::shared_ptr<BaseBrickData>& brickData, bool isEnableSFX) {
    if (!brickData || !IsEnableReduceHp(*brickData)) {
        return;  // protected bricks withstand blasts
    }
    if (isEnableSFX) {
        PlaySound("brickExplosion");
    }
    if (!AddRemoveBrick(brickData)) {
        return;
    }
    // The event runs after the removal, so a blast it sets off that comes back to this cell finds
    // the cell empty instead of destroying the same brick again.
    CheckBrickEvent(brickData, isEnableSFX);
    if (m_actionExplosionBrick) {
        m_actionExplosionBrick(brickData, false);
    }
}

// Skips the protection test, so unbreakable, locked, closed and transparent bricks go too. The
// brick only has to stand in its own cell and have a view.
void GameBrickManager::ExplosionForceBrick(const std::shared_ptr<BaseBrickData>& brickData,
                                           bool isEnableSFX) {
    if (!brickData || D::m_arrayTiles.Get(brickData->posiX, brickData->posiY) != brickData) {
        return;
    }
    // Reported only when it really left the field, so a brick is never counted twice.
    if (!AddRemoveBrick(brickData)) {
        return;
    }
    CheckBrickEvent(brickData, isEnableSFX);
    if (m_actionExplosionBrick) {
        m_actionExplosionBrick(brickData, true);
    }
}

void GameBrickManager::RemoveMission(const std::shared_ptr<BaseBrickData>& brickData) {
    auto& mission = D::m_listMissionBrick;
    mission.erase(std::remove(mission.begin(), mission.end(), brickData), mission.end());
}

// Takes a brick out of the field and returns true only if it really left. With no view, or another
// record in its cell, it changes nothing, so a second call for the same brick has no effect.
bool GameBrickManager::AddRemoveBrick(const std::shared_ptr<BaseBrickData>& brickData) {
    auto& grid = D::m_arrayTiles;
    GameBrickItem* view = brickData ? brickData->brickItem.Get() : nullptr;
    if (!view || grid.Get(brickData->posiX, brickData->posiY) != brickData) {
        return false;
    }
    engine::Node* n = view->node();
    // The view is switched off and parked at once but destroyed later, by DestroyQueuedViews, so
    // no views are destroyed while balls fly.
    n->SetActive(false);
    n->SetParent(HideRoot(), false);
    m_queueDetroyObject.emplace_back(n);
    grid.Clear(brickData->posiX, brickData->posiY);
    // Together with the cleared cell, the cut link makes later contacts on this brick fail in
    // IsEnableReduceHp.
    brickData->brickItem.Reset();
    D::m_listPrevRemoveTiles.push_back(brickData);
    if (brickData->IsMultiCell()) {
        // Every extra cell of this brick, wherever its column put it: a cell left behind would
        // stand in the field as a block of nothing.
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                auto extra = TileAs<GameBigExtraData>(grid.Get(x, y));
                if (extra && extra->originBrickData == brickData) {
                    grid.Clear(x, y);
                    D::m_listPrevRemoveTiles.push_back(extra);
                }
            }
        }
    }
    if (brickData->type != BRICK_SHAPE::unbreakable) {
        // The level counts as clear when this list is empty. IsOrphanExtra also reads it, to drop
        // upper cells of this brick that are still waiting in their columns.
        RemoveMission(brickData);
    }
    return true;
}

void GameBrickManager::BombBrick(int x, int y, bool isEnableSFX) {
    GameTilePtr tile = D::m_arrayTiles.Get(x, y);
    if (!tile) {
        return;
    }
    if (auto brick = TileAs<BaseBrickData>(tile)) {
        ExplosionBrick(brick, isEnableSFX);
    } else if (auto extra = TileAs<GameBigExtraData>(tile)) {
        // Any cell of a large brick leads to its owner. A blast over several of its cells destroys
        // it once, because the removal clears the others before they are reached.
        ExplosionBrick(extra->originBrickData, isEnableSFX);
    } else if (auto buff = TileAs<GameBuffData>(tile)) {
        OnCollisionBuff(buff);
    }
}

// ---------------------------------------------------------------------------------------------
// Items

void GameBrickManager::OnCollisionBuff(const std::shared_ptr<GameBuffData>& buffData) {
    if (!buffData || D::m_arrayTiles.Get(buffData->posiX, buffData->posiY) != buffData) {
        return;  // already gone this frame
    }
    // Only reports the touch. The item stays in the grid until AddRemoveBuff takes it out or the
    // turn change removes it.
    if (m_actionCollisionBuff) {
        m_actionCollisionBuff(buffData);
    }
}

// Removes an item at once, without an effect, and adds it to the list of removed tiles.
// RemoveBuffWithEffect, in contrast, plays the effect and does not add to that list.
void GameBrickManager::AddRemoveBuff(const std::shared_ptr<GameBuffData>& buffData) {
    if (!buffData || D::m_arrayTiles.Get(buffData->posiX, buffData->posiY) != buffData) {
        return;
    }
    D::m_arrayTiles.Clear(buffData->posiX, buffData->posiY);
    if (GameBuffItem* view = buffData->buffItem.Get()) {
        PoolBuffView(view);
    }
    buffData->buffItem.Reset();
    D::m_listPrevRemoveTiles.push_back(buffData);
}

void GameBrickManager::RemoveBuffWithEffect(const std::shared_ptr<GameBuffData>& buffData) {
    if (!buffData) {
        return;
    }
    // Only its own cell: an undo may already have put a brick back where this item stood.
    if (D::m_arrayTiles.Get(buffData->posiX, buffData->posiY) == buffData) {
        D::m_arrayTiles.Clear(buffData->posiX, buffData->posiY);
    }
    GameBuffItem* view = buffData->buffItem.Get();
    // The link is cut before the effect starts. If the record is placed again while the old view
    // is still leaving, it gets another view and the two do not disturb each other.
    buffData->buffItem.Reset();
    if (view) {
        StartRoutine(HideBuffView(engine::Ref<GameBuffItem>(view)));
    }
}

engine::Routine GameBrickManager::HideBuffView(engine::Ref<GameBuffItem> view) {
    if (GameBuffItem* v = view.Get()) {
        co_await v->ShowHideEffect();
    }
    // Looked up again because the view may have been destroyed during the effect; only a live one
    // goes back to the pool.
    if (GameBuffItem* v = view.Get()) {
        PoolBuffView(v);
    }
}

// Hits the bricks in the pattern around the cell (x, y), leaving out that cell itself. The cross
// sets both flags, and since its two beams share only the skipped cell, no cell is hit twice.
// Other item types match no pattern and do nothing here.
void GameBrickManager::ApplyBuff(BUFF_TYPE type, int x, int y) {
    auto hit = [this](int cx, int cy) {
        GameTilePtr tile = D::m_arrayTiles.Get(cx, cy);
        if (auto brick = TileBrick(tile)) {
            // A beam is not a ball, so it passes layer 0 in place of a ball's layer; the brick
            // then goes through the same checks as for a contact.
            OnCollisionBrick(brick, 0);
        }
    };
    const int mapX = D::m_arrayTiles.Width();
    const int mapY = D::m_arrayTiles.Height();
    const bool vertical = type == BUFF_TYPE::LASER_UPDOWN || type == BUFF_TYPE::LASER_CROSS;
    const bool horizontal = type == BUFF_TYPE::LASER_LEFTRIGHT || type == BUFF_TYPE::LASER_CROSS;
    if (vertical) {
        for (int r = 0; r < mapY; ++r) {
            if (r != y) {
                hit(x, r);
            }
        }
    }
    if (horizontal) {
        for (int c = 0; c < mapX; ++c) {
            if (c != x) {
                hit(c, y);
            }
        }
    }
    if (type == BUFF_TYPE::LASER_X) {
        // The four arms grow outwards together, nearest cells first. From any column, mapX steps
        // are enough to pass both side walls.
        for (int d = 1; d <= mapX; ++d) {
            hit(x + d, y + d);
            hit(x + d, y - d);
            hit(x - d, y + d);
            hit(x - d, y - d);
        }
    }
    if (type == BUFF_TYPE::LASER_CIRCLE) {
        for (int c = x - 1; c <= x + 1; ++c) {
            for (int r = y - 1; r <= y + 1; ++r) {
                if (c != x || r != y) {
                    hit(c, r);
                }
            }
        }
    }
}

// Returns the first match, column by column and from the bottom up. Null means that no such item
// stands in the field with a view.
GameBuffItem* GameBrickManager::GetGateOut(BUFF_TYPE type) const {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            auto buff = TileAs<GameBuffData>(D::m_arrayTiles.Get(x, y));
            if (buff && buff->type == type && buff->buffItem) {
                return buff->buffItem.Get();
            }
        }
    }
    return nullptr;
}

void GameBrickManager::SetBuffGateData() {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            auto buff = TileAs<GameBuffData>(D::m_arrayTiles.Get(x, y));
            if (!buff || !buff->buffItem) {
                continue;
            }
            if (buff->type == BUFF_TYPE::GATE_01_ENTER || buff->type == BUFF_TYPE::GATE_02_ENTER ||
                buff->type == BUFF_TYPE::GATE_03_ENTER) {
                // Relies on each exit's enum value following directly after its entrance; a value
                // put between them would link the gate to the wrong item type.
                const auto exitType = static_cast<BUFF_TYPE>(static_cast<int>(buff->type) + 1);
                // Set anew after the first fill and at each turn change, because exits enter and
                // leave with the rows. An entrance whose exit is not in the field gets null.
                buff->buffItem->SetGateOut(GetGateOut(exitType));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Turn change

void GameBrickManager::SetNextRound() {
    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();
    for (const auto& brick : D::m_listMissionBrick) {
        // Keeps the hit points each mission brick has as the turn starts, before any later shot
        // changes them.
        brick->prevHp = brick->hp;
    }
    DestroyQueuedViews();
    // The guards last until the turn change. The side does not matter when they are hidden, and if
    // none are up the call returns without a sound.
    SetGuardBrick(true, false, true);
    m_listLightningTarget.reset();
    if (m_routineNextRound.IsRunning()) {
        engine::Log::Warning("brick field: a turn change started while the last one was running");
        // Two turn changes at once would both shift the records and move the same views, so the
        // older one is stopped first.
        StopRoutine(m_routineNextRound);
    }
    m_routineNextRound = StartRoutine(NextRoundRoutine());
}

engine::Routine GameBrickManager::NextRoundRoutine() {
    auto& grid = D::m_arrayTiles;
    const int mapX = grid.Width();
    const int mapY = grid.Height();

    // Items touched during the shot leave first.
    bool removedAny = false;
    for (int y = 0; y < mapY; ++y) {
        for (int x = 0; x < mapX; ++x) {
            auto buff = TileAs<GameBuffData>(grid.Get(x, y));
            if (buff && buff->isCollision) {
                RemoveBuffWithEffect(buff);
                removedAny = true;
            }
        }
    }
    // The wait lets the items leave before the field moves; a turn with nothing to remove goes
    // straight on.
    if (removedAny) {
        co_await engine::WaitForSeconds(kRemoveItemsWait);
    }

    // Only records move here. The views still stand in their old places and catch up in the move
    // at the end.
    MoveDownBlockData();

    // The new top row enters one row above the field and moves in with the rest.
    const int top = mapY - 1;
    EndlessRun::FeedRows();  // an endless run's map grows a row a turn
    SetBlockData(top);
    for (int x = 0; x < mapX; ++x) {
        GameTilePtr tile = grid.Get(x, top);
        if (!tile) {
            continue;
        }
        if (auto brick = TileAs<BaseBrickData>(tile)) {
            // A brick that could not move down is still in the top row with its view. Only records
            // without one are new and need placing.
            if (!brick->brickItem) {
                const std::string name = engine::Format("brick_{0}/{1}", brick->x, brick->y);
                PlaceBrick(brick, x, top, mapY, true, &name);
            }
        } else if (auto buff = TileAs<GameBuffData>(tile)) {
            if (!buff->buffItem) {
                PlaceBuff(buff, x, top, mapY);
            }
        } else {
            tile->posiX = x;
            tile->posiY = top;
        }
    }
    SetBuffGateData();

    // Items never stay on the bottom line.
    for (int x = 0; x < mapX; ++x) {
        // Checked after the records have moved, so an item that has just come down to row 0 leaves
        // now. Its cell is cleared before the list below is built, so its view takes no part in
        // the move.
        if (auto buff = TileAs<GameBuffData>(grid.Get(x, 0))) {
            RemoveBuffWithEffect(buff);
        }
    }

    std::vector<NodeMove> moves;
    for (int x = 0; x < mapX; ++x) {
        for (int y = 0; y < mapY; ++y) {
            GameTilePtr tile = grid.Get(x, y);
            engine::Node* view = nullptr;
            if (auto brick = TileAs<BaseBrickData>(tile)) {
                if (GameBrickItem* item = brick->brickItem.Get()) {
                    // Called for bricks that stay put as well, since their look may change with
                    // the turn.
                    item->SetNextRound();
                    view = item->node();
                }
            } else if (auto buff = TileAs<GameBuffData>(tile)) {
                if (GameBuffItem* item = buff->buffItem.Get()) {
                    item->SetNextRound();
                    view = item->node();
                }
            }
            if (view) {
                moves.push_back(
                    NodeMove{view, view->localPosition(), CellPosition(tile->posiX, tile->posiY)});
            }
        }
    }
    PlaySound("brickDown");
    if (!moves.empty()) {
        engine::Routine moveDown = MoveNodes(std::move(moves), kMoveDownTime, EaseOutBack);
        co_await std::move(moveDown);
    }

    // The outcome check waits until the field has landed, and a level that is already clear keeps
    // that state.
    if (Host().GetState() != GAME_STATE::CLEAR) {
        Host().SetStateCheck();
    }
}

// Moves each record that has room down by one row. Rows go from low to high, so a stack in rows 1
// to 3 over an empty row 0 moves as a whole: each tile leaves its cell before the one above is
// tested. A moved tile lands in a row already visited, so it cannot move twice.
void GameBrickManager::MoveDownBlockData() {
    auto& grid = D::m_arrayTiles;
    const int mapX = grid.Width();
    const int mapY = grid.Height();
    for (int y = 1; y < mapY; ++y) {
        for (int x = 0; x < mapX; ++x) {
            GameTilePtr tile = grid.Get(x, y);
            // Extra cells do not move on their own; the large brick takes them along when its own
            // cell is reached.
            if (!tile || tile->IsExtra()) {
                continue;
            }
            auto brick = TileAs<BaseBrickData>(tile);
            // The flips happen whether or not the brick then moves.
            if (auto* transparent = TileAs<GameTransparentBrickData>(tile.get())) {
                transparent->isTransparent = !transparent->isTransparent;
            } else if (auto* openClose = TileAs<GameOpenCloseBrickData>(tile.get())) {
                openClose->isOpen = !openClose->isOpen;
            }

            if (brick && brick->type == BRICK_SHAPE::unbreakable) {
                // Unbreakable bricks, and the fixed ones below, hold their cell. Tiles above them
                // stop there, and the column feeds no new tile while its top cell is taken.
                continue;
            }
            if (auto* normal = TileAs<GameNormalBrickData>(tile.get());
                normal && normal->eventType == BRICK_EVENT_TYPE::fix) {
                continue;
            }
            if (brick && brick->IsMultiCell()) {
                const int width = brick->CellWidth();
                const int height = brick->CellHeight();
                bool free = true;
                // Only the cells under the bottom row need to be free, because the upper rows move
                // into cells of the same brick. The record's own cell is the one with the lowest x
                // and y. A single blocked column holds the whole brick.
                for (int i = 0; i < width && free; ++i) {
                    free = grid.IsEmpty(x + i, y - 1);
                }
                if (!free) {
                    continue;
                }
                // Bottom row first, so each cell moves into the one just vacated. Cells still
                // waiting above the field are not in the grid and stay in their columns.
                for (int j = 0; j < height; ++j) {
                    for (int i = 0; i < width; ++i) {
                        GameTilePtr part = grid.Get(x + i, y + j);
                        // Skips cells that belong to something else or are still empty, as happens
                        // while the brick is only partly in the field.
                        if (!part || TileBrick(part) != brick) {
                            continue;
                        }
                        grid.Clear(x + i, y + j);
                        grid.Set(x + i, y + j - 1, part);
                        part->posiY = y + j - 1;
                    }
                }
                continue;
            }
            // A blocked tile stays and keeps its cell. Gaps close by one row a turn: a brick in
            // row 3 over empty rows 1 and 2 is in row 2 after this pass.
            if (grid.IsEmpty(x, y - 1)) {
                grid.Clear(x, y);
                grid.Set(x, y - 1, tile);
                tile->posiY = y - 1;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Outcome checks and guard bricks

bool GameBrickManager::IsClear() const {
    return D::m_listMissionBrick.empty();
}

bool GameBrickManager::IsDie() const {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        // Only bricks on the bottom line end the game; items there do not count.
        const GameTilePtr& tile = D::m_arrayTiles.Get(x, 0);
        if (tile && tile->IsBrick()) {
            return true;
        }
    }
    return false;
}

bool GameBrickManager::IsAlertDie() const {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        // The same test one row higher: a brick here could reach the bottom line at the next turn
        // change.
        const GameTilePtr& tile = D::m_arrayTiles.Get(x, 1);
        if (tile && tile->IsBrick()) {
            return true;
        }
    }
    return false;
}

void GameBrickManager::SetGuardBrick(bool isRight, bool isActive, bool isAnimate) {
    // Asking for the state that already holds does nothing, so the sound plays only on a real
    // change.
    if (isActive == D::enableGuardBrick) {
        return;
    }
    PlaySound("guardianBrick");
    for (int i = 0; i < guardBrickCount(); ++i) {
        GameGuardBrick* guard = guardBrick(i);
        if (!guard) {
            continue;
        }
        if (isActive) {
            guard->Show(isAnimate);
            // Guards fill the bottom line from one wall inwards. With a width of 7 and 3 guards,
            // the right side takes columns 6, 5 and 4, and the left side 0, 1 and 2.
            const int c = isRight ? D::mapX - 1 - i : i;
            guard->node()->SetLocalPosition(CellPosition(c, 0));
        } else {
            guard->Hide(isAnimate);
        }
    }
    Controller::Ingame::SetGuardBrick(isActive);
}
