#pragma once

// Counts heap allocations and frees, and mutex locks and lock waits, made by the current thread
// while a scope is active; every test binary replaces the global operator new/delete and the C
// allocator with counting ones, and wraps pthread's mutex and condition calls
// (AllocationCounter.cpp). juce::SpinLock spins on an atomic and cannot be counted.
#include <cstddef>

namespace testsupport
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    size_t allocations() const noexcept;
    size_t frees() const noexcept;
    // Every pthread_mutex_lock and successful pthread_mutex_trylock.
    size_t locks() const noexcept;
    // Locks that found the mutex held by another thread and had to wait, and condition waits.
    size_t lockWaits() const noexcept;

    // False where a sanitizer owns the mutex calls: locks() and lockWaits() then stay 0.
    static bool countsLocks() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    size_t startCount, startFrees, startLocks, startWaits;
    bool wasCounting;
};
} // namespace testsupport
