/*
 * Exercises bricks that set off something beyond their own damage: lightning strikes, missiles,
 * laser items and keys. A test hits the special brick, checks what has changed at once, then
 * completes the effects or steps the frames and checks what arrives later. Targets and items are
 * compared by pointer, so the same brick can be followed from one hit to the next.
 */
#include "tests/field/FieldWorld.h"

#include "field/GameBrickItem.h"
#include "field/GameBrickManagerSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using D = Data::Ingame;

// Looks for the very same brick object: shared pointers compare by address, so another brick with
// equal values does not match.
bool Contains(const GameBrickManager::BrickList& list, const std::shared_ptr<BaseBrickData>& brick) {
    return std::find(list.begin(), list.end(), brick) != list.end();
}

}  // namespace

TEST(FieldLightning, KeepsFiveTargetsUntilOneDies) {
    FieldWorld f("lightning");
    auto lightning = f.BrickAt(2, 2);
    auto otherLightning = f.BrickAt(3, 3);
    auto locked = f.BrickAt(0, 2);

    f.Hit(2, 2);
    ASSERT_TRUE(f.manager->lightningTargets());
    // A copy, so that the first set can still be compared after later hits have changed what the
    // manager holds.
    const auto targets = *f.manager->lightningTargets();
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_FALSE(Contains(targets, otherLightning)) << "lightning bricks are never targets";
    EXPECT_FALSE(Contains(targets, locked)) << "nor bricks that cannot be damaged";
    EXPECT_EQ(lightning->brickItem->feedback().lightningTargets, targets);

    f.Hit(2, 2);
    f.Hit(2, 2);
    EXPECT_EQ(*f.manager->lightningTargets(), targets) << "the same bricks are struck on every hit";
    // Each of the three hits costs every target one point, 10 - 3 = 7, and the lightning brick
    // loses the same from the hits themselves.
    for (const auto& t : targets) {
        EXPECT_EQ(t->hp, 7);
    }
    EXPECT_EQ(lightning->hp, 7);
    EXPECT_EQ(otherLightning->hp, 10);
    // No frame is stepped between the three hits, so they all fall at the same moment and share
    // one sound.
    EXPECT_EQ(f.host.SoundCount("lightning"), 1) << "no new lightning sound within 0.1 s";

    // One target dies on this strike; the next hit chooses a new set.
    targets[2]->hp = 1;
    f.Hit(2, 2);
    EXPECT_EQ(f.ExplosionCount(targets[2]), 1);
    f.Hit(2, 2);
    const auto renewed = *f.manager->lightningTargets();
    EXPECT_EQ(renewed.size(), 5u);
    EXPECT_FALSE(Contains(renewed, targets[2]));

    // The hit that destroys the lightning brick strikes nothing.
    std::vector<int> before;
    for (const auto& t : renewed) {
        before.push_back(t->hp);
    }
    lightning->hp = 1;
    f.Hit(2, 2);
    EXPECT_FALSE(f.At(2, 2));
    for (std::size_t i = 0; i < renewed.size(); ++i) {
        EXPECT_EQ(renewed[i]->hp, before[i]);
    }

    // A new turn forgets the targets.
    f.TurnChange();
    EXPECT_FALSE(f.manager->lightningTargets());
}

TEST(FieldMissile, DestroysFiftyHitPointTargetsOutright) {
    FieldWorld f("missile");
    auto a = f.BrickAt(3, 3);
    auto b = f.BrickAt(0, 3);
    // One hit sets the missile brick off; its targets keep all 50 points until the effects
    // complete.
    f.Hit(1, 1);
    // Two eligible bricks: the unbreakable and the locked ones are not targets.
    ASSERT_EQ(f.effects.Count("ShowMissileEffect"), 2);
    EXPECT_TRUE(f.effects.IsAnyEffect());
    EXPECT_EQ(a->hp, 50) << "nothing happens before the missiles arrive";

    f.effects.CompleteAll();
    EXPECT_FALSE(f.At(3, 3));
    EXPECT_FALSE(f.At(0, 3));
    EXPECT_EQ(f.ExplosionCount(a), 1);
    EXPECT_EQ(f.ExplosionCount(b), 1);
    EXPECT_EQ(f.effects.Count("ShowMissileExplosionEffect"), 2);
    EXPECT_EQ(f.host.SoundCount("dynamite"), 2);
    EXPECT_TRUE(f.BrickAt(2, 0) && f.BrickAt(3, 0));
}

TEST(FieldLaserBrick, NewItemsGoToEmptyCellsOfRowThreeAndUp) {
    {
        // The block ends this world before the loop builds the next, since every FieldWorld works
        // on the same global tables and resets them when destroyed.
        FieldWorld f("laser_full");
        f.Hit(1, 0);
        EXPECT_EQ(f.effects.Count("ShowEffectAddLser"), 0) << "no empty cell: nothing is made";
        EXPECT_TRUE(D::m_listAddtiveLaserBuff.empty());
        EXPECT_FALSE(GameBrickManager::Seam(*f.manager).CheckAndCreateLaserBuff(BUFF_TYPE::LASER_X, 1, 0));
    }
    // The number of items and their cells are drawn at random, so several seeds are tried. A draw
    // of 4 still gives 3 items, because a cell is taken as soon as an item is made for it.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        FieldWorld f("laser_open", seed);
        f.Hit(1, 0);
        const auto lasers = D::m_listAddtiveLaserBuff;
        // 2..4 items, but row 3 has only three empty cells.
        ASSERT_GE(lasers.size(), 2u) << "seed " << seed;
        ASSERT_LE(lasers.size(), 3u) << "seed " << seed;
        EXPECT_EQ(f.effects.Count("ShowEffectAddLser"), static_cast<int>(lasers.size()));
        std::set<int> columns;
        for (const auto& buff : lasers) {
            EXPECT_EQ(buff->posiY, 3);
            EXPECT_EQ(f.At(buff->posiX, buff->posiY), buff) << "the cell is taken at once";
            EXPECT_FALSE(buff->buffItem) << "shown only when its effect lands";
            columns.insert(buff->posiX);
        }
        // All items stand in row 3, so different columns mean different cells.
        EXPECT_EQ(columns.size(), lasers.size());
        f.effects.CompleteAll();
        for (const auto& buff : lasers) {
            EXPECT_TRUE(buff->buffItem);
        }
    }
}

TEST(FieldKey, UnlocksLockedBricksWhenTheKeyArrives) {
    FieldWorld f("key");
    auto locked = f.BrickAt(2, 1);
    // Entry 4 of the column is a map row that has not entered the field yet.
    auto waiting = TileAs<GameNormalBrickData>(D::m_arrayLineTiles[1].arrayTiles[4]);
    f.Hit(2, 1);
    EXPECT_EQ(locked->hp, 2) << "locked bricks take no damage";

    f.Hit(0, 0);  // the key brick
    EXPECT_TRUE(locked->brickItem->isKeyFlying());
    f.Hit(2, 1);
    EXPECT_EQ(locked->hp, 2) << "still locked while the key flies";
    // The extra 0.05 s is three frames at 60 a second, enough to get past the moment of arrival.
    f.StepSeconds(GameBrickItem::kKeyFlightTime + 0.05f);
    EXPECT_FALSE(TileAs<GameNormalBrickData>(f.At(3, 2))->isLock);
    f.Hit(2, 1);
    EXPECT_EQ(locked->hp, 1);
    EXPECT_TRUE(waiting->isLock) << "bricks still in the map stay locked";
}
