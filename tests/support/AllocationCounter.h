#pragma once

// Counts what the current thread does with the heap and with locks while a scope is active:
// every test binary replaces the global operator new/delete and the C allocator with counting
// ones, and wraps the pthread mutex, condition, rwlock and semaphore calls (AllocationCounter.cpp).
// juce::SpinLock spins on an atomic and cannot be counted.
// The hosting tests link it too: a bundle loaded into the process calls the same C functions,
// so a scope around a hosted block counts what the plug-in does on that thread.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    size_t allocations() const noexcept;
    size_t frees() const noexcept;
    // Mutex, rwlock and semaphore acquisitions, successful try-locks included.
    size_t locks() const noexcept;
    // Acquisitions that found the lock held by another owner and had to wait, and condition waits.
    size_t lockWaits() const noexcept;
    double longestWaitMicroseconds() const noexcept;

    // False where a sanitizer owns the pthread calls: locks() and lockWaits() then stay 0.
    static bool countsLocks() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    size_t startAllocations, startFrees, startLocks, startContended;
    double startLongest;
    bool wasCounting;
};

// Call stacks of counted events, kept from any counting thread while capturing is on, so a
// failing test can say where the audio thread allocated or waited.
struct CountedEvent
{
    enum Kind { allocation, release, contendedLock, lock, numKinds };
    Kind kind = allocation;
    int depth = 0;
    void* frames[40] {};
};

// From now on count only what a loaded module (a path containing `pathFragment`) causes: see
// AllocationCounter.cpp for how a call stack decides. nullptr counts everything again. Returns
// false when no loaded module matches.
bool countOnlyWithinModule (const char* pathFragment);

// How often each kind of event was counted at one place (a return address in the watched module).
struct CountedSite
{
    void* address = nullptr;
    size_t counts[CountedEvent::numKinds] {};
};
std::vector<CountedSite> countedSites();
std::string describeAddress (void* address);

// Keeps the stacks of up to `limit` further events (of the kinds asked for) and forgets older ones.
void captureStacks (size_t limit, bool includeUncontendedLocks = false);
void stopCapturing();
std::vector<CountedEvent> capturedStacks();
// The stacks of all contended locks since captureStacks() (up to 256).
std::vector<CountedEvent> contendedLockStacks();

// "module+0xoffset function" per frame, functions named from the modules' symbol tables.
std::vector<std::string> describeStack (const CountedEvent& event);
const char* kindName (CountedEvent::Kind kind) noexcept;
} // namespace testsupport
