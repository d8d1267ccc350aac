#include "tests/balls/BallWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it. Replacing the global operator new is allowed
// in one translation unit of a program; this test program is the only one that does.
// AddressSanitizer brings its own allocator functions; the count is taken in plain builds only.
#if defined(__SANITIZE_ADDRESS__)
#define PLINKORA_COUNT_ALLOCATIONS 0
#else
#define PLINKORA_COUNT_ALLOCATIONS 1
#endif

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#if PLINKORA_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using balls_test::BallWorld;

struct CountAllocations {
    CountAllocations() {
        g_allocations = 0;
        g_counting = true;
    }
    ~CountAllocations() { g_counting = false; }
    long count() const { return g_allocations.load(); }
};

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
    f.StepUntil([&] { return f.arrivals > 0 && f.manager->m_isCollectComplete; });
    f.manager->SetNextRound();
    f.manager->SetReady();
}

// After a warm-up turn has grown every pool, a whole turn of the same shape allocates nothing.
TEST(BallAllocation, SteadyTurnAllocatesNothing) {
    if (!PLINKORA_COUNT_ALLOCATIONS) {
        GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
    }
    BallWorld f;
    f.manager->SetReady();
    // The launch point moves with each landing, so the aim dots' pool reaches its size over a
    // few turns; after that nothing more is taken from the heap.
    for (int k = 0; k < 3; ++k) {
        PlayTurn(f, 1.5f);
    }
    const int turnsBefore = f.arrivals;
    long allocations = 0;
    {
        CountAllocations count;
        PlayTurn(f, 1.5f);
        allocations = count.count();
    }
    EXPECT_EQ(f.arrivals, turnsBefore + 1);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
