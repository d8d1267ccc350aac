/*
 * Builds the data of a round and changes it during play. Data::Ingame holds the values;
 * Controller::Ingame alters them and often fires an event so that listeners can follow. InitData
 * starts a level attempt: SetBlockData turns the loaded map into columns of records and a mission
 * list, the star scores are derived from that list, and the counters go back to their start.
 * ChangeState passes state changes through a queue. Inventory, analytics and other outside
 * services are reached through hooks, most of which are tested before use.
 */
#include "ingame/IngameData.h"

#include "ingame/EndlessRun.h"
#include "ingame/TableMap.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "tables/ConstData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using D = Data::Ingame;

// State changes asked for while one is being applied (from an entry action or any other
// listener) wait here, so every listener sees every state, in order, and each entry has ended
// before the next begins. A fixed ring: changing state takes nothing from the heap.
struct PendingStates {
    static constexpr int kCapacity = 16;
    std::array<GAME_STATE, kCapacity> items{};
    int head = 0;
    int count = 0;
    bool applying = false;
};
PendingStates g_pendingStates;

IngameHooks& HookStorage() {
    static IngameHooks hooks = IngameHooks::Defaults();
    return hooks;
}

// Compares pointers, so it removes this very record and not another brick with the same values.
void RemoveMissionBrick(const std::shared_ptr<BaseBrickData>& brick) {
    auto& list = D::m_listMissionBrick;
    list.erase(std::remove(list.begin(), list.end(), brick), list.end());
}

// Slot for a column and map row, or null outside the map. The pointer goes stale once the column
// is resized.
GameTilePtr* LineCell(int x, int y) {
    if (x < 0 || static_cast<std::size_t>(x) >= D::m_arrayLineTiles.size()) {
        return nullptr;
    }
    auto& column = D::m_arrayLineTiles[static_cast<std::size_t>(x)].arrayTiles;
    if (y < 0 || static_cast<std::size_t>(y) >= column.size()) {
        return nullptr;
    }
    return &column[static_cast<std::size_t>(y)];
}

// A later map entry for a cell replaces the earlier one. The earlier one goes entirely: a brick
// left half-covered would keep stale extra cells, and a brick left in the mission list without a
// cell could never be destroyed, so the level could never be cleared.
void EvictCell(const std::string& name, int x, int y) {
    GameTilePtr* cell = LineCell(x, y);
    if (!cell || !*cell) {
        return;
    }
    engine::Log::Warning(engine::Format(
        "{0}: cell ({1}, {2}) is given twice, the later entry replaces the earlier", name, x, y));
    // An extra cell leads to its origin brick here, so hitting any cell of a large brick removes
    // all of it. Holding the record keeps it alive while its cells are emptied.
    auto brick = TileBrick(*cell);
    if (!brick) {
        cell->reset();
        return;
    }
    // A 2 x 2 brick at (3, 4) that is hit at (4, 5) is cleared from columns 3 to 4, rows 4 to 5.
    // The ownership test spares any cell that holds something else.
    for (int i = 0; i < brick->CellWidth(); ++i) {
        for (int j = 0; j < brick->CellHeight(); ++j) {
            GameTilePtr* covered = LineCell(brick->x + i, brick->y + j);
            if (covered && *covered && TileBrick(*covered) == brick) {
                covered->reset();
            }
        }
    }
    RemoveMissionBrick(brick);
}

// Values the views index tables with; out of range they fall back to the first value.
void NormaliseBrickEntry(const std::string& name, std::size_t index, TableGameBrick& entry) {
    // The entry is the caller's copy and is corrected in place. A bad shape is not mended here;
    // SetBlockData skips such bricks.
    if (entry.c < 0 || entry.c >= static_cast<int>(BRICK_COLOR_TYPE::MAX)) {
        engine::Log::Warning(
            engine::Format("{0}: brick {1} has colour {2}, blue used", name, index, entry.c));
        entry.c = static_cast<int>(BRICK_COLOR_TYPE::blue);
    }
    if (entry.r < 0 || entry.r > static_cast<int>(BRICK_ROTATION_TYPE::ROTATION_270)) {
        engine::Log::Warning(engine::Format("{0}: brick {1} has rotation {2}, 0 used", name, index, entry.r));
        entry.r = static_cast<int>(BRICK_ROTATION_TYPE::ROTATION_0);
    }
    if (entry.e < static_cast<int>(BRICK_EVENT_TYPE::NONE) ||
        entry.e > static_cast<int>(BRICK_EVENT_TYPE::saw_left)) {
        engine::Log::Warning(engine::Format("{0}: brick {1} has event {2}, none used", name, index, entry.e));
        entry.e = static_cast<int>(BRICK_EVENT_TYPE::NONE);
    }
}

// Rounded half to even after a single-precision multiply.
int StarScore(std::int64_t fullScore, float ratePercent) {
    return RoundHalfEven(static_cast<float>(fullScore) * (ratePercent / 100.0f));
}

}  // namespace

namespace Data {

void Ingame::Clear() {
    level = 1;
    m_state = GAME_STATE::NONE;
    m_listMissionBrick.clear();
    m_listPrevRemoveTiles.clear();
    m_listAddtiveLaserBuff.clear();
    m_arrayLineTiles.clear();
    m_arrayTiles.Reset(0, 0);
    mapX = 0;
    mapY = 0;
    isBombMap = false;
    brickType = 1;
    score = 0;
    secondStarScore = 0;
    maxStarScore = 0;
    brickCombo = 0;
    gemCount = 0;
    roundGem = 0;
    splashEnergyCount = 0;
    prevSplashEnergyCount = 0;
    enableSplash = false;
    enableGuardBrick = false;
    addBallWithBuff = 0;
    enableAddBallWithItem = false;
    enableAddBallWithAds = false;
    enableGoldenAim = false;
    random90 = 0.0f;
    random360 = 0.0f;
    m_listEnableStartItem.clear();
    isEnableContinueAds = true;
    continueGemCount = 0;
    freeItemInfo.reset();
}

}  // namespace Data

namespace Controller {

IngameHooks& Ingame::Hooks() {
    return HookStorage();
}

void Ingame::SetHooks(IngameHooks hooks) {
    HookStorage() = std::move(hooks);
}

void Ingame::Reset() {
    Data::Ingame::Clear();
    g_pendingStates = {};
    for (engine::Event* event :
         {&m_eventChangeGameState, &m_eventChangeScore, &m_eventChangeGemCount, &m_eventChangeFreeItem,
          &m_eventChangeSplash, &m_eventChangeGuardBrick, &m_eventChangeStartItem}) {
        event->Clear();
    }
    SetHooks(IngameHooks::Defaults());
}

// A call from inside a listener only joins the queue and returns before its state is applied; the
// outermost call works through the queue until it is empty. So m_state may still be the old one
// right after a nested call.
void Ingame::ChangeState(GAME_STATE state) {
    PendingStates& pending = g_pendingStates;
    if (pending.count == PendingStates::kCapacity) {
        engine::Log::Error(
            engine::Format("state {0} dropped: {1} state changes already wait (a loop of entries?)",
                           GameStateName(state), PendingStates::kCapacity));
        return;
    }
    // The first free slot wraps round the ring: head 14 with 3 waiting gives 17 % 16 = 1.
    pending.items[(pending.head + pending.count) % PendingStates::kCapacity] = state;
    ++pending.count;
    if (pending.applying) {
        return;  // the change being applied finishes first, with every listener
    }
    pending.applying = true;
    // Clears the flag on the way out even if a listener throws; left set, it would make every
    // later call only queue.
    struct Done {
        ~Done() { g_pendingStates.applying = false; }
    } done;
    while (pending.count > 0) {
        const GAME_STATE next = pending.items[pending.head];
        pending.head = (pending.head + 1) % PendingStates::kCapacity;
        --pending.count;
        // Set before the event fires, so listeners that read m_state see the new state.
        D::m_state = next;
        engine::Log::Dev(engine::Format("State = {0}", GameStateName(next)));
        m_eventChangeGameState.Fire();
    }
}

// Caps the level at the last one the hook reports: 120 with a last level of 100 becomes 100.
// Without a known last level the value is taken as it is.
void Ingame::SetLevel(int level) {
    std::optional<int> last;
    if (Hooks().lastLevel) {
        last = Hooks().lastLevel();
    }
    D::level = last ? std::min(level, *last) : level;
}

// Returns false when the level has no map; the previous attempt's tiles and counters then stay as
// they were, though any run has already been stopped.
bool Ingame::InitData() {
    EndlessRun::Stop();  // a level attempt leaves any run behind
    auto tableMap = Table::Map::GetTableMap(D::level);
    if (!tableMap) {
        return false;
    }
    // Fires before the new map is built, so listeners still find the previous attempt's tiles.
    m_eventInitData.Fire();
    D::brickCombo = 0;
    engine::Rng& rng = Hooks().rng ? *Hooks().rng : engine::Rng::Global();
    D::brickType = rng.Range(1, 3);
    // SetBlockData sizes the columns and the visible grid from mapX and mapY, so both are set
    // first.
    D::mapX = tableMap->w;
    D::mapY = GetMapY(tableMap->w);
    SetFreeItemState();
    SetBlockData(*tableMap);
    // Nothing of the previous attempt may be undone into this one.
    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();
    D::roundGem = 0;
    D::prevSplashEnergyCount = 0;
    // Needs the mission list that SetBlockData has just filled.
    SetScoreStarPoint();
    SetScore(0);
    D::addBallWithBuff = 0;
    D::enableAddBallWithItem = false;
    D::enableAddBallWithAds = false;
    D::enableGoldenAim = false;
    SetGuardBrick(false);
    SetSplash(false, false);
    SetSplashEnergy(0);
    SetGemCount(0);
    InitContinueCount();
    return true;
}

// Fills the map columns from a table map. Each entry is checked, clears what lies on its cells and
// is then placed, so a rejected entry leaves earlier ones untouched. Items come after all bricks,
// so an item on a brick's cell removes that brick.
void Ingame::SetBlockData(const TableMap& tableMap) {
    const std::string name =
        tableMap.name.empty() ? engine::Format("level map {0}", tableMap.l) : tableMap.name;
    const int columns = std::max(D::mapX, 0);
    // Taller maps are cut at kMaxHeight, and entries above the cut are skipped below.
    const int rows = std::clamp(tableMap.h, 0, Table::Map::kMaxHeight);

    D::m_listMissionBrick.clear();
    D::m_arrayLineTiles.assign(static_cast<std::size_t>(columns), GameLineTileData{});
    for (auto& line : D::m_arrayLineTiles) {
        line.arrayTiles.assign(static_cast<std::size_t>(rows), nullptr);
    }
    D::m_arrayTiles.Reset(D::mapX, D::mapY);
    D::isBombMap = false;

    for (std::size_t index = 0; index < tableMap.br.size(); ++index) {
        TableGameBrick entry = tableMap.br[index];
        if (entry.t < 0 || entry.t > static_cast<int>(BRICK_SHAPE::bomb)) {
            engine::Log::Warning(engine::Format("{0}: brick {1} at ({2}, {3}) has shape {4}, skipped", name,
                                                index, entry.x, entry.y, entry.t));
            continue;
        }
        if (entry.x < 0 || entry.x >= columns || entry.y < 0 || entry.y >= rows) {
            engine::Log::Warning(
                engine::Format("{0}: brick {1} at ({2}, {3}) is outside the {4} x {5} map, skipped", name,
                               index, entry.x, entry.y, columns, rows));
            continue;
        }
        NormaliseBrickEntry(name, index, entry);
        auto brick = BaseBrickData::GetBrickData(entry);
        if (!brick) {
            continue;
        }
        if (brick->IsMultiCell()) {
            const int w = brick->CellWidth();
            const int h = brick->CellHeight();
            // Subtracting from the map size avoids the overflow that entry.x + w could hit with a
            // huge w. In 11 columns, x = 9 leaves 2, so a width of 3 is skipped.
            if (w < 1 || h < 1 || w > columns - entry.x || h > rows - entry.y) {
                engine::Log::Warning(engine::Format(
                    "{0}: brick {1} of {2} x {3} cells at ({4}, {5}) does not fit the {6} x {7} map, skipped",
                    name, index, w, h, entry.x, entry.y, columns, rows));
                continue;
            }
        }
        // Every cell is emptied before the brick is placed; the other way round it would evict
        // itself.
        for (int i = 0; i < brick->CellWidth(); ++i) {
            for (int j = 0; j < brick->CellHeight(); ++j) {
                EvictCell(name, entry.x + i, entry.y + j);
            }
        }
        *LineCell(entry.x, entry.y) = brick;
        CreateBigBrickData(brick);
        if (brick->type != BRICK_SHAPE::unbreakable) {
            D::m_listMissionBrick.push_back(brick);
        }
    }

    for (std::size_t index = 0; index < tableMap.bu.size(); ++index) {
        const TableGameBuff& entry = tableMap.bu[index];
        if (entry.buff < 0 || entry.buff > static_cast<int>(BUFF_TYPE::SPLASH_BALL)) {
            engine::Log::Warning(engine::Format("{0}: item {1} at ({2}, {3}) has type {4}, skipped", name,
                                                index, entry.x, entry.y, entry.buff));
            continue;
        }
        if (entry.x < 0 || entry.x >= columns || entry.y < 0 || entry.y >= rows) {
            engine::Log::Warning(
                engine::Format("{0}: item {1} at ({2}, {3}) is outside the {4} x {5} map, skipped", name,
                               index, entry.x, entry.y, columns, rows));
            continue;
        }
        EvictCell(name, entry.x, entry.y);
        auto buff = std::make_shared<GameBuffData>();
        buff->x = entry.x;
        buff->y = entry.y;
        buff->type = static_cast<BUFF_TYPE>(entry.buff);
        buff->isCollision = false;
        *LineCell(entry.x, entry.y) = std::move(buff);
    }

    // Decided on the final records, so a bomb replaced by a later entry does not count.
    D::isBombMap = std::any_of(D::m_listMissionBrick.begin(), D::m_listMissionBrick.end(),
                               [](const auto& brick) { return brick->type == BRICK_SHAPE::bomb; });
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes one argument.
void Ingame::CreateBigBrickData(const std::shared_ptr<BaseBrickData>& brickData) {
    ::CreateBigBrickData(D::m_arrayLineTiles, brickData);
}

void Ingame::SetScoreStarPoint() {
    // The sum below is 10 * n(n + 1) / 2, so 10 bricks give 550. Working in 64 bits keeps the
    // product from overflowing an int when there are many bricks.
    const auto n = static_cast<std::int64_t>(D::m_listMissionBrick.size());
    // The score of destroying every brick in one turn: 10 + 20 + ... + 10n.
    const std::int64_t fullScore = 5 * n * (n + 1);
    D::maxStarScore = StarScore(fullScore, ConstData::threeStarScoreRate);
    D::secondStarScore = StarScore(fullScore, ConstData::twoStarScoreRate);
}

// A score equal to either limit gets 2 stars. With limits of 200 and 400, 199 gives 1, 200 and 400
// give 2, and 401 gives 3.
int Ingame::GetStarCount(int score) {
    if (score > D::maxStarScore) {
        return 3;
    }
    if (score < D::secondStarScore) {
        return 1;
    }
    return 2;
}

void Ingame::SetScore(int score) {
    D::score = score;
    m_eventChangeScore.Fire();
}

void Ingame::AddScore(int score) {
    D::score += score;
    m_eventChangeScore.Fire();
}

void Ingame::SetGuardBrick(bool isActive) {
    D::enableGuardBrick = isActive;
    m_eventChangeGuardBrick.Fire();
}

// Switches the splash in one of two ways. With isAds it ignores the energy and, when turning on,
// tells the hook to end the ad offer. Otherwise it needs a full energy count, which it spends; a
// request without one turns the splash off.
void Ingame::SetSplash(bool isEnable, bool isAds) {
    if (isAds) {
        D::enableSplash = isEnable;
        if (isEnable && Hooks().setEnableAdsSplash) {
            Hooks().setEnableAdsSplash(false);
        }
    } else if (isEnable && D::splashEnergyCount >= ConstData::splashEnergyMaxCount) {
        // Energy drops to 0 before the copy is taken, so the previous count is 0 too; in the other
        // order it would still hold the spent energy.
        SetSplashEnergy(0);
        SetPrevSplashEnergy();
        D::enableSplash = true;
    } else {
        D::enableSplash = false;
    }
    m_eventChangeSplash.Fire();
}

void Ingame::SetSplashEnergy(int count) {
    D::splashEnergyCount = count;
    m_eventChangeSplash.Fire();
}

void Ingame::AddSplashEnergy() {
    D::splashEnergyCount = std::min(D::splashEnergyCount + 1, ConstData::splashEnergyMaxCount);
    if (Hooks().setEnableAdsSplash) {
        Hooks().setEnableAdsSplash(false);
    }
    m_eventChangeSplash.Fire();
}

void Ingame::SetPrevSplashEnergy() {
    D::prevSplashEnergyCount = D::splashEnergyCount;
}

void Ingame::SetGemCount(int count) {
    D::gemCount = count;
    m_eventChangeGemCount.Fire();
}

void Ingame::AddGemCount(int count) {
    D::gemCount += count;
    m_eventChangeGemCount.Fire();
}

void Ingame::SetRoundGem(int count) {
    D::roundGem = count;
}

void Ingame::AddRoundGem(int count) {
    D::roundGem += count;
}

void Ingame::InitContinueCount() {
    D::continueGemCount = 0;
    D::isEnableContinueAds = true;
}

// The ad way closes after one use, while each continue by gems moves on to the next price.
// InitContinueCount puts both back for a new attempt.
void Ingame::Continue(bool isAds) {
    if (isAds) {
        D::isEnableContinueAds = false;
    } else {
        ++D::continueGemCount;
    }
    if (EndlessRun::IsActive()) {
        // A run gets one second chance, by gems or by ad.
        D::isEnableContinueAds = false;
        // This is one past the last index; GetContinueGem clamps it and so still returns the last
        // price.
        D::continueGemCount = static_cast<int>(D::arrayContinueGem.size());
    }
}

// With 3 prices, counts 0, 1 and 2 pick each in turn and any later count repeats the last.
int Ingame::GetContinueGem() {
    const int last = static_cast<int>(D::arrayContinueGem.size()) - 1;
    return D::arrayContinueGem[static_cast<std::size_t>(std::clamp(D::continueGemCount, 0, last))];
}

void Ingame::SetAddBallWithItem(bool isEnable) {
    D::enableAddBallWithItem = isEnable;
}

void Ingame::SetAddBallWithAds(bool isEnable) {
    D::enableAddBallWithAds = isEnable;
}

void Ingame::SetGoldenAim(bool isEnable) {
    D::enableGoldenAim = isEnable;
}

void Ingame::SetBuffBall(int count) {
    D::addBallWithBuff = count;
}

void Ingame::AddBuffBall(int count) {
    D::addBallWithBuff += count;
}

// Asking twice for the same thing changes nothing: no item is listed twice, and analytics hears
// only of a newly added one. The event fires either way.
void Ingame::SetFirstUseItem(START_ITEM_TYPE type, bool isEnable) {
    auto& list = D::m_listEnableStartItem;
    auto it = std::find(list.begin(), list.end(), type);
    if (isEnable && it == list.end()) {
        list.push_back(type);
        if (AnalyticsSink* analytics = Hooks().analytics) {
            analytics->EquipStartItem(D::level, type);
        }
    } else if (!isEnable && it != list.end()) {
        list.erase(it);
    }
    m_eventChangeStartItem.Fire();
}

// Spends one of each chosen item, reports the choice, even an empty one, and then clears it so
// that a second call spends nothing.
void Ingame::UseStartItem() {
    // A copy: the inventory hook may reach back into the list.
    const std::vector<START_ITEM_TYPE> chosen = D::m_listEnableStartItem;
    for (START_ITEM_TYPE type : chosen) {
        if (Hooks().useStartItem) {
            Hooks().useStartItem(type, 1);
        }
    }
    if (AnalyticsSink* analytics = Hooks().analytics) {
        analytics->UseStartItem(D::level, chosen);
    }
    RemoveStartItem();
}

void Ingame::RemoveStartItem() {
    D::m_listEnableStartItem.clear();
    m_eventChangeStartItem.Fire();
}

// Without an offer the old info is dropped, so one from another level cannot linger. A single free
// item gets count 1; an infinite one gets 0, since UseFreeItem leaves it alone. No event is fired.
void Ingame::SetFreeItemState() {
    std::optional<FreeItemSource> item;
    if (Hooks().findFreeItem) {
        item = Hooks().findFreeItem(D::level);
    }
    if (!item) {
        D::freeItemInfo.reset();
        return;
    }
    FreeItemInfo info;
    info.type = item->type;
    info.state = item->isUseInfiniteInGuide ? FREE_ITEM_STATE::INFINITE_FREE : FREE_ITEM_STATE::ENABLE_FREE;
    info.count = item->isUseInfiniteInGuide ? 0 : 1;
    D::freeItemInfo = info;
}

void Ingame::UseFreeItem(ITEM_TYPE) {
    // Callers check the type; an infinite free item is never spent.
    if (!D::freeItemInfo || D::freeItemInfo->state != FREE_ITEM_STATE::ENABLE_FREE) {
        return;
    }
    // The state, not the count, marks the item as spent: the count stays 1, and the test above
    // turns a second call away.
    if (D::freeItemInfo->count == 1) {
        D::freeItemInfo->state = FREE_ITEM_STATE::NOT_FREE;
    }
    m_eventChangeFreeItem.Fire();
}

int Ingame::GetAddballCountByClearLevel() {
    if (EndlessRun::IsActive()) {
        return 0;  // every run starts alike, whatever the player has cleared
    }
    // Whole steps of 15: levels 0 to 14 give 0, 15 gives 1, 44 gives 2. An unset hook or a
    // negative level gives 0.
    const int lastClear = Hooks().lastClearLevel ? Hooks().lastClearLevel() : 0;
    return std::max(lastClear, 0) / 15;
}

}  // namespace Controller
