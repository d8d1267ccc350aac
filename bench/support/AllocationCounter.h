#pragma once

// Counts every operator new of the process while counting is on. Linked into the benchmarks that
// report allocations per frame; the replaced operators live in AllocationCounter.cpp.
namespace bench_support {

void StartCounting();
void StopCounting();
// Allocations counted since the program started (only while counting was on).
long long AllocationsCounted();
// PLINKORA_BENCH_TRACE_ALLOCS=N prints the call stacks of N counted allocations to stderr, after
// PLINKORA_BENCH_TRACE_SKIP=M of them (resolve them with addr2line -C -f -i -e <benchmark>).
void TraceFromEnvironment();

}  // namespace bench_support
