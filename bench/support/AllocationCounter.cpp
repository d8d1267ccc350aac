#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

// --- Counting allocator: every operator new of the process goes through here. --------------------

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
// PLINKORA_BENCH_TRACE_ALLOCS=N prints the call stacks of N counted allocations to stderr, after
// PLINKORA_BENCH_TRACE_SKIP=M of them (resolve them with addr2line -C -f -i -e bench_turn).
int g_traceLeft = 0;
long long g_traceSkip = 0;

void TraceAllocation() {
    void* frames[12];
    const int count = backtrace(frames, 12);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    write(STDERR_FILENO, "--\n", 3);
}

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_traceLeft > 0 && g_traceSkip-- <= 0) {
            --g_traceLeft;
            g_counting = false;  // the trace itself must not count
            TraceAllocation();
            g_counting = true;
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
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

namespace bench_support {

void StartCounting() {
    g_counting = true;
}
void StopCounting() {
    g_counting = false;
}
long long AllocationsCounted() {
    return g_allocations.load();
}
void TraceFromEnvironment() {
    if (const char* trace = std::getenv("PLINKORA_BENCH_TRACE_ALLOCS")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before counting starts
        g_traceLeft = std::atoi(trace);
        if (const char* skip = std::getenv("PLINKORA_BENCH_TRACE_SKIP")) {
            g_traceSkip = std::atoll(skip);
        }
    }
}

}  // namespace bench_support
