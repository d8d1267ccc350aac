#pragma once

namespace testing_support {

// Counts heap allocations made between its construction and its end, on any thread. Plain builds
// count through a replaced global operator new; AddressSanitizer builds through the sanitizer's
// malloc hook, so the count also runs in CI's sanitizer build.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    long count() const;
};

}  // namespace testing_support
