// Heap allocations of the event effects while balls fly in the game scene: line and cross blasts,
// missiles with their marks and hits, gems flying to the counter.
#include "ingame/FieldRecords.h"
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"
#include "tests/support/AllocationCount.h"

#include "effects/GameEffectManager.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

// The event bricks still standing go off at their next hit.
void ArmEvents() {
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            if (auto brick = TileAs<GameNormalBrickData>(D::m_arrayTiles.Get(x, y));
                brick && brick->eventType != BRICK_EVENT_TYPE::NONE) {
                brick->hp = 1;
            }
        }
    }
}

bool AnyShown(const GameEffectManager& manager, const char* templateName) {
    for (int i = 0; i < manager.m_transRoot->childCount(); ++i) {
        const engine::Node* child = manager.m_transRoot->GetChild(i);
        if (child->activeSelf() && child->name() == templateName) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The first turn sets off a row blast and gems and grows what grows with use; the second sets off
// missiles, line, cross and diagonal blasts and gems. While they fly nothing takes from the heap.
// Only the frames in which a missile brick fires allocate, in the field: its list of targets and
// the landing callbacks it hands over (their capture is too large for std::function's own room).
TEST(RoundAllocation, EventEffectsInFlightAllocateNothing) {
    RoundWorld world("events");
    world.changes.reserve(256);
    world.scoreDeltas.reserve(1024);
    const GameEffectManager& effects = *world.parts.effectManager;
    world.Touch({1.2f, 1.0f, 0.0f});
    ASSERT_TRUE(world.StepUntilState(S::READY, 120.0f));

    ArmEvents();
    const int nodesBefore = effects.pool().createdCount();
    world.Touch({0.0f, 1.0f, 0.0f});
    ASSERT_EQ(world.state(), S::SHOT);
    long inFlight = 0;
    long missileLaunches = 0;
    int launchFrames = 0;
    bool missiles = false, gems = false, lines = false, crosses = false;
    for (int frames = 0; world.state() == S::SHOT && frames < 60 * 120; ++frames) {
        const int missilesBefore = effects.missileCount();
        long frame = 0;
        {
            testing_support::AllocationCount count;
            world.Step();
            frame = count.count();
        }
        missiles = missiles || effects.missileCount() > 0;
        gems = gems || effects.gemCount() > 0;
        lines = lines || AnyShown(effects, "EffectBoomLine");
        crosses = crosses || AnyShown(effects, "EffectBoomCross");
        if (world.state() != S::SHOT) {
            break;  // the last ball home starts the turn change
        }
        if (effects.missileCount() > missilesBefore) {
            missileLaunches += frame;
            ++launchFrames;
        } else {
            inFlight += frame;
        }
    }
    ASSERT_NE(world.state(), S::SHOT) << "the balls did not come home";
    EXPECT_TRUE(missiles && gems && lines && crosses) << "the turn should set off every kind";
    EXPECT_GT(launchFrames, 0);
    EXPECT_EQ(inFlight, 0) << "missile bricks' frames allocated " << missileLaunches << " in the field";
    EXPECT_EQ(effects.pool().createdCount(), nodesBefore) << "the effects came from the pools";
}
