// The player's actions on the field: in-game items, line removal, start items and the undo.

#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "field/FieldEffects.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManager.h"
#include "field/GameBuffItem.h"

#include <algorithm>
#include <utility>

namespace {

using D = Data::Ingame;

// Rows from which start items pick their cells and bricks.
constexpr int kStartItemFirstRow = 5;
constexpr int kStartItemLaserCount = 2;
constexpr int kStartItemSplashCount = 2;
constexpr int kStartItemRocketCount = 5;
// Icons travel in front of their target view.
constexpr float kStartItemDepth = -200.0f;
// Measured in the target's local space: FlyStartItem puts it through the target's transform.
constexpr float kStartItemAbove = 0.32f;

// Removes randomly drawn elements until at most `count` are left. The survivors keep their order,
// and a list that is already short enough stays whole. With 7 cells and a count of 2 it makes five
// draws, the first from indices 0 to 6 and the last from 0 to 2. `count` must not be negative, or
// the loop would go on to draw from an empty list.
template <class T>
void KeepRandom(std::vector<T>& list, int count) {
    engine::Rng& rng = engine::Rng::Global();
    while (static_cast<int>(list.size()) > count) {
        list.erase(list.begin() + rng.Range(0, static_cast<int>(list.size()) - 1));
    }
}

}  // namespace

// A brick counts only if IsEnableReduceHp accepts it, so this can be false while bricks still
// stand in the field. IsEnableRemoveLastLine has the wider test.
bool GameBrickManager::IsAnyBrickInMap() const {
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            auto brick = TileAs<BaseBrickData>(grid.Get(x, y));
            if (brick && IsEnableReduceHp(*brick)) {
                return true;
            }
        }
    }
    return false;
}

// Uses the same brick test as RemoveLowestLine, so true means that a removal would find a row to
// clear.
bool GameBrickManager::IsEnableRemoveLastLine() const {
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            auto brick = TileAs<BaseBrickData>(grid.Get(x, y));
            if (brick && brick->type != BRICK_SHAPE::unbreakable) {
                return true;
            }
        }
    }
    return false;
}

// Only REMOVE_LASTLINE has an effect. The ball position goes unused because the row is found from
// the grid.
void GameBrickManager::ApplyItem(ITEM_TYPE type, engine::Vector3) {
    if (type == ITEM_TYPE::REMOVE_LASTLINE) {
        PlaySound("buffTouch");
        RemoveLastLine(false);
    }
}

bool GameBrickManager::RemoveLastLine(bool isEnableSFX) {
    return RemoveLowestLine(isEnableSFX, false);
}

bool GameBrickManager::RemoveLastLineContinue() {
    return RemoveLowestLine(false, true);
}

// Clears the first row, counting up from y = 0, that holds at least one brick other than an
// unbreakable one. If row 0 is empty, row 1 has one unbreakable brick and row 2 has three squares,
// row 2 is cleared. Returns false, with no effect shown, when no row qualifies. `isContinue`
// changes only the effect, not what is removed.
bool GameBrickManager::RemoveLowestLine(bool isEnableSFX, bool isContinue) {
    const auto& grid = D::m_arrayTiles;
    for (int y = 0; y < grid.Height(); ++y) {
        // The row is gathered before anything explodes, because a brick's event can change the
        // grid while the row is being cleared.
        BrickList line;
        for (int x = 0; x < grid.Width(); ++x) {
            auto brick = TileAs<BaseBrickData>(grid.Get(x, y));
            if (brick && brick->type != BRICK_SHAPE::unbreakable) {
                line.push_back(brick);
            }
        }
        if (line.empty()) {
            continue;
        }
        for (const auto& brick : line) {
            ExplosionForceBrick(brick, isEnableSFX);  // one already taken by a chain is skipped
        }
        if (isContinue) {
            // Integer division gives the middle column: a field 11 wide shows the effect at column
            // 5.
            Effects().ShowContinueBoomLineExplosion(grid.Width() / 2, y);
        } else {
            Effects().ShowLaserEffect(grid.Width() / 2, y, BUFF_TYPE::LASER_LEFTRIGHT);
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Start items

std::vector<FieldCell> GameBrickManager::EmptyCellsFromRow(int firstRow) const {
    std::vector<FieldCell> cells;
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        // The clamp keeps a negative first row from indexing below the grid. A first row at or
        // above the height yields an empty list.
        for (int y = std::max(firstRow, 0); y < grid.Height(); ++y) {
            if (grid.IsEmpty(x, y)) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

// The landing point is worked out once, here, so a target that moves during the flight is not
// followed. Both ends get the same depth, which replaces whatever z the caller passed. `target`
// must not be null.
void GameBrickManager::FlyStartItem(START_ITEM_TYPE type, engine::Vector3 from, engine::Node* target,
                                    std::function<void()> onLanded) {
    engine::Vector3 to = target->TransformPoint({0.0f, kStartItemAbove, 0.0f});
    const float depth = target->position().z + kStartItemDepth;
    from.z = depth;
    to.z = depth;
    Effects().ShowStartItemEffect(type, from, to, std::move(onLanded));
}

// Puts up to two cross lasers on empty cells in the start item rows. The items enter the grid at
// once and only their views wait for the icons. With one free cell there is one item, with none
// nothing happens.
void GameBrickManager::AddStartItemLaser() {
    std::vector<FieldCell> cells = EmptyCellsFromRow(kStartItemFirstRow);
    KeepRandom(cells, kStartItemLaserCount);
    engine::Rng& rng = engine::Rng::Global();
    while (!cells.empty()) {
        // KeepRandom leaves the cells in column order, so this second draw is what makes the order
        // of the icons random.
        const int index = rng.Range(0, static_cast<int>(cells.size()) - 1);
        const FieldCell cell = cells[static_cast<std::size_t>(index)];
        cells.erase(cells.begin() + index);

        auto buff = std::make_shared<GameBuffData>();
        buff->x = cell.x;
        buff->y = cell.y;
        buff->type = BUFF_TYPE::LASER_CROSS;
        // Taking the cell now keeps a start item added later from picking it as empty.
        D::m_arrayTiles.Set(cell.x, cell.y, buff);
        SetBuff(buff, cell.x, cell.y);
        // The view is used unchecked below, so SetBuff must have attached one by this point.
        GameBuffItem* view = buff->buffItem.Get();
        view->node()->SetActive(false);  // shown when its icon lands
        engine::Ref<GameBuffItem> ref(view);
        FlyStartItem(START_ITEM_TYPE::LASER, {0.0f, 2.32f, 0.0f}, view->node(), [ref, buff] {
            // Views are pooled, so by landing time this one may be gone or may show another item.
            // It is turned on only if it still belongs to this buff.
            if (GameBuffItem* v = ref.Get(); v && v->buffData() == buff) {
                v->node()->SetActive(true);
            }
        });
    }
}

// Works like AddStartItemLaser, except that the icons leave in column order, as KeepRandom has
// already made the random choice.
void GameBrickManager::AddStartItemSplashBall() {
    std::vector<FieldCell> cells = EmptyCellsFromRow(kStartItemFirstRow);
    KeepRandom(cells, kStartItemSplashCount);
    for (const FieldCell& cell : cells) {
        auto buff = std::make_shared<GameBuffData>();
        buff->x = cell.x;
        buff->y = cell.y;
        buff->type = BUFF_TYPE::SPLASH_BALL;
        D::m_arrayTiles.Set(cell.x, cell.y, buff);
        SetBuff(buff, cell.x, cell.y);
        GameBuffItem* view = buff->buffItem.Get();
        view->node()->SetActive(false);
        engine::Ref<GameBuffItem> ref(view);
        FlyStartItem(START_ITEM_TYPE::SPLASH, {0.0f, -0.68f, 0.0f}, view->node(), [ref, buff] {
            if (GameBuffItem* v = ref.Get(); v && v->buffData() == buff) {
                v->node()->SetActive(true);
            }
        });
    }
}

// Turns up to five existing bricks into missile bricks instead of placing new items. Only square
// bricks without an event qualify, and they need a view because the icon flies to its node.
void GameBrickManager::AddStartItemRocket() {
    std::vector<std::shared_ptr<GameNormalBrickData>> bricks;
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = kStartItemFirstRow; y < grid.Height(); ++y) {
            auto normal = TileAs<GameNormalBrickData>(grid.Get(x, y));
            if (normal && normal->type == BRICK_SHAPE::square &&
                normal->eventType == BRICK_EVENT_TYPE::NONE && normal->brickItem) {
                bricks.push_back(normal);
            }
        }
    }
    KeepRandom(bricks, kStartItemRocketCount);
    engine::Ref<GameBrickManager> self(this);
    for (const auto& brick : bricks) {
        // The event is set before the icon lands, so a brick destroyed during the flight already
        // counts as a missile brick. It also no longer qualifies for another rocket. Only the mark
        // on the view waits.
        brick->eventType = BRICK_EVENT_TYPE::missile;
        FlyStartItem(START_ITEM_TYPE::ROCKET, {0.0f, 0.82f, 0.0f}, brick->brickItem->node(), [self, brick] {
            if (GameBrickManager* manager = self.Get()) {
                manager->RefreshBrickView(brick);  // shows the missile mark
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Undo of a shot

void GameBrickManager::RestoreStage() {
    // The steps build on each other: laser items leave, removed tiles return, hit points and touch
    // flags are rewound over the whole grid, and only then are views placed.
    auto& grid = D::m_arrayTiles;

    // This shot's laser items go first: one may stand where a restored brick is about to return.
    const auto lasers = D::m_listAddtiveLaserBuff;
    for (const auto& buff : lasers) {
        RemoveBuffWithEffect(buff);
    }

    const auto removed = D::m_listPrevRemoveTiles;
    for (const auto& tile : removed) {
        // The tile returns to the cell that its posiX and posiY still name.
        grid.Set(tile->posiX, tile->posiY, tile);
        if (auto brick = TileAs<BaseBrickData>(tile)) {
            auto& mission = D::m_listMissionBrick;
            // Returned bricks count towards the mission again. The search prevents a double entry,
            // and unbreakable bricks stay off the list.
            if (brick->type != BRICK_SHAPE::unbreakable &&
                std::find(mission.begin(), mission.end(), brick) == mission.end()) {
                mission.push_back(brick);
            }
        } else if (auto buff = TileAs<GameBuffData>(tile)) {
            // Takes back the balls this item gave: one worth 3 balls leads to AddBuffBall(-3).
            // Items that give none are skipped.
            if (const int balls = AddBallCount(buff->type); balls > 0) {
                Controller::Ingame::AddBuffBall(-balls);
            }
        }
    }
    // With both lists emptied, a second undo cannot return the same tiles or subtract the same
    // balls again.
    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();

    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            GameTilePtr tile = grid.Get(x, y);
            if (auto brick = TileAs<BaseBrickData>(tile)) {
                // This has to follow the return of the removed tiles, so that they get their
                // earlier hit points back too.
                brick->hp = brick->prevHp;
            } else if (auto buff = TileAs<GameBuffData>(tile)) {
                buff->isCollision = false;
            }
        }
    }
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            GameTilePtr tile = grid.Get(x, y);
            if (auto brick = TileAs<BaseBrickData>(tile)) {
                SetBrick(brick, x, y, true);
            } else if (auto buff = TileAs<GameBuffData>(tile)) {
                SetBuff(buff, x, y);
            } else if (tile) {
                // Tiles that are neither brick nor item get no view here, only their position.
                tile->posiX = x;
                tile->posiY = y;
            }
        }
    }
    // Gates are set up last, once every item in the grid has been placed again.
    SetBuffGateData();
}
