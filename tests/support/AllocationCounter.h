#pragma once

// Counts heap allocations made by the current thread while a scope is active; every test
// binary replaces the global operator new/delete with counting ones (AllocationCounter.cpp).
#include <cstddef>

namespace testsupport
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    size_t allocations() const noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    size_t startCount;
    bool wasCounting;
};
} // namespace testsupport
