#include "tests/balls/BallWorld.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace {

using balls_test::BallWorld;

// One turn as the round plays it: aim across the field, shoot, let every ball land and walk home,
// then the turn change.
void PlayTurn(BallWorld& f, float aimX) {
    f.manager->SetActiveDirectionLine(true, true);
    for (int k = 0; k < 8; ++k) {
        f.manager->SetDirectLine({aimX - 2.0f + 0.5f * k, 2.0f, 0.0f}, false);
        f.Steps(1);
    }
    f.manager->SetDirectLine({aimX, 2.0f, 0.0f}, false);
    f.manager->SetActiveDirectionLine(false, false);
    f.manager->ShotBall({aimX, 2.0f, 0.0f});
    f.StepUntil([&] { return f.arrivals > 0 && f.manager->IsCollectComplete(); });
    f.manager->SetNextRound();
    f.manager->SetReady();
}

// After a warm-up turn has grown every pool, a whole turn of the same shape allocates nothing.
TEST(BallAllocation, SteadyTurnAllocatesNothing) {
    BallWorld f;
    f.manager->SetReady();
    // The launch point moves with each landing, so the aim dots' pool and the physics engine's
    // pair buffers reach their size over a few turns; after that nothing more is taken from the heap.
    for (int k = 0; k < 6; ++k) {
        PlayTurn(f, 1.5f);
    }
    const int turnsBefore = f.arrivals;
    long allocations = 0;
    {
        testing_support::AllocationCount count;
        PlayTurn(f, 1.5f);
        allocations = count.count();
    }
    EXPECT_EQ(f.arrivals, turnsBefore + 1);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
