// Brick events: what a destroyed brick sets off, lightning, missiles, new laser items and keys.

#include "ingame/IngameData.h"

#include "engine/core/Rng.h"
#include "engine/time/Time.h"
#include "field/FieldEffects.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManager.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using D = Data::Ingame;

}  // namespace

// Carries out the event of a normal brick, with the brick's cell as the centre. Blasts are made of
// one BombBrick call per cell and leave out the centre. `isEnableSFX` governs the boom and is
// handed on to each BombBrick call, while missiles, lasers and keys ignore it.
void GameBrickManager::CheckBrickEvent(const std::shared_ptr<BaseBrickData>& brickData, bool isEnableSFX) {
    auto* normal = TileAs<GameNormalBrickData>(brickData.get());
    if (!normal) {
        return;  // only normal bricks carry events
    }
    const int x = normal->posiX;
    const int y = normal->posiY;
    const int mapX = D::m_arrayTiles.Width();
    const int mapY = D::m_arrayTiles.Height();
    auto boom = [&] {
        if (isEnableSFX) {
            PlaySound("boom");
        }
    };
    auto blastRow = [&] {
        for (int c = 0; c < mapX; ++c) {
            if (c != x) {
                BombBrick(c, y, isEnableSFX);
            }
        }
    };
    auto blastColumn = [&] {
        for (int r = 0; r < mapY; ++r) {
            if (r != y) {
                BombBrick(x, r, isEnableSFX);
            }
        }
    };

    switch (normal->eventType) {
        case BRICK_EVENT_TYPE::bomb:
            boom();
            // Covers the eight cells around the brick. At the edge this goes past the field: a
            // bomb at (0, 0) also asks for (-1, -1), so BombBrick must accept cells outside the
            // grid.
            for (int c = x - 1; c <= x + 1; ++c) {
                for (int r = y - 1; r <= y + 1; ++r) {
                    if (c != x || r != y) {
                        BombBrick(c, r, isEnableSFX);
                    }
                }
            }
            break;
        case BRICK_EVENT_TYPE::bomb_left_right:
            boom();
            blastRow();
            break;
        case BRICK_EVENT_TYPE::bomb_up_down:
            boom();
            blastColumn();
            break;
        case BRICK_EVENT_TYPE::bomb_4direction:
            boom();
            // Row and column meet only in the brick's own cell, which both skip, so no cell is
            // bombed twice. A field of 11 columns and 9 rows gets 10 + 8 = 18 calls.
            blastRow();
            blastColumn();
            break;
        case BRICK_EVENT_TYPE::missile:
            ShotMissile(x, y);
            break;
        case BRICK_EVENT_TYPE::laser:
            CreateRandomLaser(x, y);
            break;
        case BRICK_EVENT_TYPE::bomb_x:
            boom();
            // Works outwards along all four diagonals at once. A distance of mapX - 1 is enough to
            // cross the full width: from column 0 in a field 11 wide, d = 10 reaches column 10.
            // Many of these cells lie outside the field.
            for (int d = 1; d < mapX; ++d) {
                BombBrick(x + d, y + d, isEnableSFX);
                BombBrick(x + d, y - d, isEnableSFX);
                BombBrick(x - d, y + d, isEnableSFX);
                BombBrick(x - d, y - d, isEnableSFX);
            }
            break;
        case BRICK_EVENT_TYPE::key:
            UnlockBlock(brickData);
            break;
        default:
            break;  // lightning, fix, locks and saws act while the brick lives; gift and gems do nothing here
    }
}

// The target list is kept between hits and shared by all lightning bricks, so repeated hits strike
// the same bricks, up to five. It is chosen anew when there is none yet or when a target has left
// its cell.
void GameBrickManager::CheckLightning(const std::shared_ptr<BaseBrickData>& brickData) {
    auto* normal = TileAs<GameNormalBrickData>(brickData.get());
    // Not on the hit that destroys it: the view is gone by then.
    if (!normal || normal->eventType != BRICK_EVENT_TYPE::lightning || !normal->brickItem) {
        return;
    }
    if (!m_listLightningTarget) {
        m_listLightningTarget = GetRandomBrick(5, normal->posiX, normal->posiY);
    } else {
        for (const auto& target : *m_listLightningTarget) {
            // Compares identity, so a target counts as lost both when its cell is empty and when
            // another tile has taken it. One lost target replaces the whole list.
            if (D::m_arrayTiles.Get(target->posiX, target->posiY) != target) {
                m_listLightningTarget = GetRandomBrick(5, normal->posiX, normal->posiY);
                // The assignment above replaces the list this loop is walking, so the loop must
                // end here.
                break;
            }
        }
    }
    if (m_listLightningTarget->empty()) {
        return;
    }
    PlayLightningSound();
    // A copy: a struck brick's own event may choose a new target list.
    const BrickList targets = *m_listLightningTarget;
    for (const auto& target : targets) {
        OnCollisionBrick(target, 0);
    }
    // The strikes may have set off a blast that destroyed this very brick, so its hit points and
    // view are checked again before the lightning is drawn.
    if (normal->hp > 0) {
        if (GameBrickItem* view = normal->brickItem.Get()) {
            view->ShowLightning(targets);
        }
    }
}

// Gathers every eligible brick, then drops random ones until `count` remain. With 8 candidates and
// a count of 5 it drops three. Fewer candidates than `count` are all returned, and none appears
// twice, as each cell is visited once.
GameBrickManager::BrickList GameBrickManager::GetRandomBrick(int count, int exceptPosiX,
                                                             int exceptPosiY) const {
    BrickList list;
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            if (x == exceptPosiX && y == exceptPosiY) {
                continue;
            }
            auto normal = TileAs<GameNormalBrickData>(grid.Get(x, y));
            // Lightning bricks are never targets, so strikes do not chain through them.
            if (normal && normal->eventType != BRICK_EVENT_TYPE::lightning && IsEnableReduceHp(*normal)) {
                list.push_back(normal);
            }
        }
    }
    engine::Rng& rng = engine::Rng::Global();
    // A negative count is treated as 0, so the loop stops at an empty list instead of drawing from
    // it.
    while (static_cast<int>(list.size()) > std::max(count, 0)) {
        const int index = rng.Range(0, static_cast<int>(list.size()) - 1);
        list.erase(list.begin() + index);
    }
    return list;
}

// Picks up to three different targets now, but destroys each only when its missile arrives. The
// callback holds a Ref to the manager because the field may be gone by then.
void GameBrickManager::ShotMissile(int x, int y) {
    engine::Ref<GameBrickManager> self(this);
    for (const auto& target : GetRandomBrick(3, x, y)) {
        Effects().ShowMissileEffect(x, y, target, [self](const std::shared_ptr<BaseBrickData>& hit) {
            GameBrickManager* manager = self.Get();
            if (!manager || !hit) {
                return;
            }
            manager->PlaySound("dynamite");
            // The position is read on arrival, not at launch, so the explosion appears where the
            // brick is by then.
            manager->Effects().ShowMissileExplosionEffect(hit->posiX, hit->posiY);
            // Outright, whatever its hit points; a target that became protected or was destroyed
            // meanwhile is left alone by ExplosionBrick.
            manager->ExplosionBrick(hit, true);
        });
    }
}

// Makes two to four laser items, as Range includes both ends. Types are drawn independently and
// may repeat. Each pick sees the cells taken by the ones before it, and once no cell is free the
// remaining calls make nothing.
void GameBrickManager::CreateRandomLaser(int startX, int startY) {
    static constexpr std::array<BUFF_TYPE, 4> kTypes = {BUFF_TYPE::LASER_UPDOWN, BUFF_TYPE::LASER_LEFTRIGHT,
                                                        BUFF_TYPE::LASER_CROSS, BUFF_TYPE::LASER_X};
    engine::Rng& rng = engine::Rng::Global();
    const int count = rng.Range(2, 4);
    for (int i = 0; i < count; ++i) {
        const BUFF_TYPE type =
            kTypes[static_cast<std::size_t>(rng.Range(0, static_cast<int>(kTypes.size()) - 1))];
        CheckAndCreateLaserBuff(type, startX, startY);
    }
}

// Prefers empty cells from which a laser of this type would meet a block, and falls back to any
// cell from GetEmptyTile when there is none. The start cell matters only to the flight effect.
bool GameBrickManager::CheckAndCreateLaserBuff(BUFF_TYPE type, int startX, int startY) {
    const std::vector<FieldCell> empty = GetEmptyTile();
    std::vector<FieldCell> candidates = empty;
    std::erase_if(candidates, [&](const FieldCell& c) {
        switch (type) {
            case BUFF_TYPE::LASER_UPDOWN:
                return !IsAnyBlockVertical(c.x, c.y);
            case BUFF_TYPE::LASER_LEFTRIGHT:
                return !IsAnyBlockHorizontal(c.x, c.y);
            case BUFF_TYPE::LASER_CROSS:
                // A cross must have a block both in its column and in its row; one of the two is
                // not enough.
                return !(IsAnyBlockVertical(c.x, c.y) && IsAnyBlockHorizontal(c.x, c.y));
            case BUFF_TYPE::LASER_X:
                return !IsAnyBlockX(c.x, c.y);
            default:
                return false;
        }
    });
    if (candidates.empty()) {
        candidates = empty;
    }
    // A full upper field has nowhere to put the item: the laser brick then makes nothing.
    if (candidates.empty()) {
        return false;
    }
    const FieldCell cell = candidates[static_cast<std::size_t>(
        engine::Rng::Global().Range(0, static_cast<int>(candidates.size()) - 1))];

    auto buff = std::make_shared<GameBuffData>();
    // posiX and posiY are set here because the landing callback looks the item up by them before
    // SetBuff has run.
    buff->x = buff->posiX = cell.x;
    buff->y = buff->posiY = cell.y;
    buff->type = type;
    // The cell is taken at once so later picks of the same burst see it; the item is listed for
    // undo at once too, so an undo during its flight does not leave it behind without a view.
    D::m_arrayTiles.Set(cell.x, cell.y, buff);
    D::m_listAddtiveLaserBuff.push_back(buff);

    engine::Ref<GameBrickManager> self(this);
    // The item has no view while the effect flies; SetBuff places it on landing.
    Effects().ShowEffectAddLser(type, startX, startY, cell.x, cell.y, [self, buff] {
        GameBrickManager* manager = self.Get();
        if (!manager || D::m_arrayTiles.Get(buff->posiX, buff->posiY) != buff) {
            return;  // undone meanwhile
        }
        manager->SetBuff(buff, buff->posiX, buff->posiY);
    });
    return true;
}

// Hands the key brick to every normal brick that has a view. No lock is matched to the key here;
// that is left to Unlock.
void GameBrickManager::UnlockBlock(const std::shared_ptr<BaseBrickData>& keyBrick) {
    const auto& grid = D::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            auto normal = TileAs<GameNormalBrickData>(grid.Get(x, y));
            if (normal) {
                if (GameBrickItem* view = normal->brickItem.Get()) {
                    view->Unlock(keyBrick);
                }
            }
        }
    }
}

// Forces every brick except unbreakable ones to explode, row by row from y = 0. RemoveLowestLine
// gathers its bricks first, whereas this loop looks at each cell only when it gets there.
void GameBrickManager::ExplosionBigBomb() {
    PlaySound("dynamite");
    auto& grid = D::m_arrayTiles;
    // Read live: chains set off by earlier bricks empty cells further on.
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            auto brick = TileAs<BaseBrickData>(grid.Get(x, y));
            if (brick && brick->type != BRICK_SHAPE::unbreakable) {
                ExplosionForceBrick(brick, true);
            }
        }
    }
}

std::vector<FieldCell> GameBrickManager::GetEmptyTile() const {
    std::vector<FieldCell> cells;
    const auto& grid = D::m_arrayTiles;
    // A field 12 high offers rows 3 to 11. One with three rows or fewer offers none, and laser
    // bricks then make no items.
    for (int y = 3; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (grid.IsEmpty(x, y)) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

// Extra cells of a larger brick count as blocks, items do not. IsAnyBlockX also asks about cells
// outside the field, so Get must return an empty tile for those.
bool GameBrickManager::IsBlock(int x, int y) const {
    const GameTilePtr& tile = D::m_arrayTiles.Get(x, y);
    return tile && (tile->IsBrick() || tile->IsExtra());
}

// Looks at the whole column, including the rows below 3 where no laser item is placed. Unbreakable
// bricks count as well.
bool GameBrickManager::IsAnyBlockVertical(int targetX, int targetY) const {
    for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
        if (y != targetY && IsBlock(targetX, y)) {
            return true;
        }
    }
    return false;
}

bool GameBrickManager::IsAnyBlockHorizontal(int targetX, int targetY) const {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        if (x != targetX && IsBlock(x, targetY)) {
            return true;
        }
    }
    return false;
}

// Starting at distance 1 leaves out the target cell itself. From (2, 5), d = 3 looks at (5, 8),
// (5, 2), (-1, 2) and (-1, 8).
bool GameBrickManager::IsAnyBlockX(int targetX, int targetY) const {
    for (int d = 1; d <= D::m_arrayTiles.Width(); ++d) {
        if (IsBlock(targetX + d, targetY + d) || IsBlock(targetX + d, targetY - d) ||
            IsBlock(targetX - d, targetY - d) || IsBlock(targetX - d, targetY + d)) {
            return true;
        }
    }
    return false;
}

void GameBrickManager::PlayLightningSound() {
    const double now = engine::Time::realtimeSinceStartup();
    // Only a sound that is played moves the stored time, so steady hits cannot silence it for
    // good. With hits at 0, 0.05 and 0.12 seconds, the first and third are heard. The very low
    // starting value lets the first one through.
    if (now - m_lastLightningSoundTime > kLightningSoundGap) {
        m_lastLightningSoundTime = now;
        PlaySound("lightning");
    }
}
