#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/time/RoutinePool.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using namespace engine;
using testing_support::AllocationCount;
using testing_support::TestWorld;

namespace routine_pool_test {

struct Runner : Behaviour {
    int done = 0;
    // Members with frames of different sizes, one of them above the largest block.
    Routine Short() {
        co_await NextFrame();
        ++done;
    }
    Routine Waits(float seconds) {
        std::array<int, 40> scratch{};
        scratch[3] = 1;
        co_await WaitForSeconds(seconds);
        RoutineAwaiter ready = WaitUntil([this] { return done >= 0; });
        co_await ready;
        done += scratch[3];
    }
    Routine Parent() {
        co_await Short();
        co_await Waits(0.05f);
        ++done;
    }
    Routine Huge() {
        std::array<char, RoutinePool::kMaxBlock * 2> big{};
        big[10] = 1;
        co_await NextFrame();
        done += big[10];
    }
};

// One turn of routines of every shape: plain, waiting, with children, a heap-sized frame.
void StartTurn(Runner& r) {
    for (int k = 0; k < 8; ++k) {
        r.StartRoutine(r.Short());
        r.StartRoutine(r.Waits(0.02f * static_cast<float>(k)));
        r.StartRoutine(r.Parent());
    }
}

}  // namespace routine_pool_test

using routine_pool_test::Runner;

TEST(RoutinePool, RoutinesTakeNothingFromTheHeapOnceWarm) {
    TestWorld w;
    Runner* r = w.Make("runner")->AddBehaviour<Runner>();
    StartTurn(*r);  // warm-up: chunks, spare states, the scheduler's lists
    w.Step(30);
    ASSERT_EQ(w.tree.routines().Count(), 0);
    ASSERT_EQ(r->done, 8 * 5);
    const int chunks = w.tree.routines().pool().chunkCount();
    const int inUse = w.tree.routines().pool().blocksInUse();  // the spare states
    {
        AllocationCount count;
        StartTurn(*r);
        w.Step(30);
        EXPECT_EQ(count.count(), 0);
    }
    EXPECT_EQ(r->done, 2 * 8 * 5);
    EXPECT_EQ(w.tree.routines().pool().chunkCount(), chunks);
    EXPECT_EQ(w.tree.routines().pool().blocksInUse(), inUse) << "every frame went back";
}

TEST(RoutinePool, LargeFramesStoppedFramesAndFramesOutlivingTheirSchedulerAreFreed) {
    // Under the sanitizer a wrong free or a leak of any of these fails the run.
    Routine orphan;
    {
        TestWorld w;
        Runner* r = w.Make("runner")->AddBehaviour<Runner>();
        RoutineHandle huge = r->StartRoutine(r->Huge());
        EXPECT_TRUE(huge.IsRunning());
        w.Step(2);
        EXPECT_EQ(r->done, 1);
        RoutineHandle stopped = r->StartRoutine(r->Waits(5.0f));
        r->StopRoutine(stopped);
        const int inUse = w.tree.routines().pool().blocksInUse();
        orphan = r->Short();  // built, never started, kept past the tree
        EXPECT_EQ(w.tree.routines().pool().blocksInUse(), inUse + 1);
    }
    EXPECT_TRUE(orphan.Valid());
}

TEST(RoutinePool, HandlesOfEndedRoutinesStayEndedWhenTheirStateIsReused) {
    TestWorld w;
    Runner* r = w.Make("runner")->AddBehaviour<Runner>();
    RoutineHandle first = r->StartRoutine(r->Short());
    w.Step(2);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(first.IsValid());
    RoutineHandle second = r->StartRoutine(r->Short());  // takes the same recycled state
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(first.IsRunning());
    r->StopRoutine(first);  // stale: stops nothing
    EXPECT_TRUE(second.IsRunning());
}
