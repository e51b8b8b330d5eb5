/*
 * Replaces the heap functions and, without a sanitizer, the blocking pthread and semaphore calls,
 * so that tests can count what a thread does inside a scope. A replacement asks active() whether
 * the event counts, adds it to the thread's totals, its call site and perhaps a stored stack, and
 * uses the real function for the work itself. Totals belong to one thread, while stacks and site
 * counts are shared by all threads through atomics. Choose a module with countOnlyWithinModule()
 * and start captureStacks() before opening a scope, then read and describe the results after it.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>

// The allocator replacements run before a sanitizer's runtime is ready (the dynamic loader
// allocates through them while it starts it): they and their helpers are not instrumented.
#define ZIRK_UNINSTRUMENTED __attribute__ ((no_sanitize_thread, no_sanitize_address, no_sanitize_undefined))

// extern "C" keeps the name unmangled, so a breakpoint can be set on it as it is written here.
extern "C" __attribute__ ((noinline)) void zirk_counter_event()
{
    // The empty asm counts as a side effect: without it the compiler could drop calls to a
    // function that does nothing, noinline or not.
    asm volatile ("");
}

namespace
{
// With ZIRK_COUNTER_TRAP=1 each counted allocation, free or wait calls zirk_counter_event, so a
// debugger's breakpoint there shows who allocated or waited.
const bool trapOnEvent = std::getenv ("ZIRK_COUNTER_TRAP") != nullptr;

// Running totals of one thread. They are not reset between scopes: a scope remembers the values at
// its start and reports differences. Only longestWaitUs, a maximum, needs its own handling there.
struct Counts
{
    size_t allocations = 0, frees = 0, locks = 0, contended = 0;
    double longestWaitUs = 0.0;
};

// True only on a thread with an open scope, so work on other threads does not disturb a test's
// numbers.
thread_local bool counting = false;
thread_local bool inside = false; // the counter's own work (stack capture) is not counted
thread_local Counts counts;

constexpr size_t maxCaptured = 64;
// Fixed storage, because a growing container would allocate inside the event being recorded.
testsupport::CountedEvent captured[maxCaptured];
// Hands out slots and can run past the limit when threads race, so it does not tell how many
// stacks exist. storedCount does that: it rises only after a stack has been written.
std::atomic<size_t> capturedCount { 0 };
std::atomic<size_t> storedCount { 0 };
// Zero means that capturing is off.
std::atomic<size_t> captureLimit { 0 };
std::atomic<bool> captureLocks { false };

// Every contended lock keeps its stack (they are few), so each one can be judged.
constexpr size_t maxContended = 256;
testsupport::CountedEvent contendedEvents[maxContended];
std::atomic<size_t> contendedCount { 0 };

// Runs whatever captureLimit says, so the stacks of waits are kept even when general capturing was
// never started or has been stopped.
ZIRK_UNINSTRUMENTED void captureContended() noexcept
{
    const auto slot = contendedCount.fetch_add (1);
    // The counter goes on rising once the table is full, so readers must clamp it to maxContended.
    if (slot >= maxContended)
        return;
    // backtrace() can itself allocate or lock. With the flag set, active() refuses those nested
    // events, which would otherwise be counted or recurse into here. Plain false is right
    // afterwards, because this code is reached only when the flag was false.
    inside = true;
    auto& e = contendedEvents[slot];
    e.kind = testsupport::CountedEvent::contendedLock;
    e.depth = backtrace (e.frames, (int) std::size (e.frames));
    inside = false;
}

ZIRK_UNINSTRUMENTED void capture (testsupport::CountedEvent::Kind kind) noexcept
{
    // Uncontended locks do not trap; allocations, frees and waits do.
    if (trapOnEvent && kind != testsupport::CountedEvent::lock)
        zirk_counter_event();
    if (kind == testsupport::CountedEvent::contendedLock)
        captureContended();
    // A cheap early exit that also keeps capturedCount from rising on each event while capturing
    // is off.
    if (capturedCount.load (std::memory_order_relaxed) >= captureLimit.load (std::memory_order_relaxed))
        return;
    if (kind == testsupport::CountedEvent::lock && ! captureLocks.load (std::memory_order_relaxed))
        return;
    const auto slot = capturedCount.fetch_add (1);
    // Checked again because several threads can pass the first test together. With a limit of 5
    // and a count of 4, two threads get slots 4 and 5, and the second must give up.
    if (slot >= captureLimit.load() || slot >= maxCaptured)
        return;
    inside = true;
    auto& e = captured[slot];
    e.kind = kind;
    e.depth = backtrace (e.frames, (int) std::size (e.frames));
    storedCount.fetch_add (1);
    inside = false;
}

// When set, only events that the watched module causes count: the first frame above the
// interposed call that lies in the watched module or in the test program itself decides (frames in
// the C and C++ runtime libraries are passed over), so JUCE's hosting code in the test program
// and host callbacks the module calls are not counted, while the runtime work the module asks for is.
constexpr int maxRanges = 8;
// Address ranges of one module's executable segments, held in plain arrays so that a lookup inside
// an interposed call needs neither heap nor lock.
struct Ranges
{
    int count = 0;
    uintptr_t start[maxRanges] {}, end[maxRanges] {};

    bool contains (uintptr_t a) const noexcept
    {
        // The end is exclusive: for a range 0x1000 to 0x1500, 0x14ff is inside and 0x1500 is not.
        for (int r = 0; r < count; ++r)
            if (a >= start[r] && a < end[r])
                return true;
        return false;
    }
};
Ranges watched, program;
std::atomic<bool> watching { false };
// The return address in the watched module that caused the event now being counted. active() sets
// it and recordSite() reads it later on the same thread; zero means that no place is known.
thread_local uintptr_t currentSite = 0;

// Counts per place in the watched module, so a test can name what it tolerates.
constexpr size_t maxSites = 1024;
// One entry of an open-addressed hash table. Address 0 marks a free slot, and a claimed slot keeps
// its address until countOnlyWithinModule() clears the whole table, so a probe may stop at the
// first free slot.
struct SiteSlot
{
    std::atomic<uintptr_t> address { 0 };
    std::atomic<size_t> counts[testsupport::CountedEvent::numKinds] {};
};
SiteSlot sites[maxSites];

ZIRK_UNINSTRUMENTED void recordSite (testsupport::CountedEvent::Kind kind) noexcept
{
    if (! watching.load (std::memory_order_relaxed) || currentSite == 0)
        return;
    const auto a = currentSite;
    // The low four bits are dropped before hashing, so near addresses share a start and move on by
    // linear probing. 0x4010 and 0x4018 both give 0x401, which is 1025, and start at slot 1; the
    // later one lands in slot 2 if that is free. After 1024 occupied slots the place is not
    // recorded, though the thread's totals still include the event.
    for (size_t i = (a >> 4) % maxSites, n = 0; n < maxSites; ++n, i = (i + 1) % maxSites)
    {
        auto existing = sites[i].address.load();
        // When another thread claims the slot first, the failed exchange loads that thread's
        // address into existing. The comparison below then still finds the slot if both threads
        // came from the same place.
        if (existing == 0 && sites[i].address.compare_exchange_strong (existing, a))
            existing = a;
        if (existing == a)
        {
            sites[i].counts[kind].fetch_add (1, std::memory_order_relaxed);
            return;
        }
    }
}

// Walks the stack outward from the interposed call. The first frame in the watched module makes
// the event count and becomes its site; the first one in the test program rejects it.
ZIRK_UNINSTRUMENTED bool causedByWatchedModule (void* caller) noexcept
{
    currentSite = 0;
    // Acquire pairs with the store at the end of countOnlyWithinModule(), so a thread that sees
    // true also sees the finished ranges. With no module watched, everything counts and
    // currentSite stays 0.
    if (! watching.load (std::memory_order_acquire))
        return true;
    inside = true;
    void* frames[64];
    const int depth = backtrace (frames, 64);
    inside = false;
    int i = 0;
    // Frames below the caller belong to the counter, which is linked into the test program.
    // Starting there would reject every event, so the walk begins at the caller's own frame.
    while (i < depth && frames[i] != caller)
        ++i;
    // The caller's address was not among the frames: skip only this function's own entry.
    if (i == depth)
        i = 1;
    for (; i < depth; ++i)
    {
        const auto a = (uintptr_t) frames[i];
        if (watched.contains (a))
        {
            currentSite = a;
            return true;
        }
        if (program.contains (a))
            return false;
    }
    // No frame decided, for instance because the stack was deeper than 64 frames. The event is
    // counted, but without a site.
    return true;
}

// The order matters: the two flags are cheap and stop recursion, and the stack walk runs only for
// events on a counting thread. A nested call made while inside is set leaves currentSite
// untouched.
ZIRK_UNINSTRUMENTED inline bool active (void* caller) noexcept { return counting && ! inside && causedByWatchedModule (caller); }

// A macro because the address must be that of the interposed function's caller; a helper function
// could return an address within the interposed function instead.
#define CALLER __builtin_return_address (0)

ZIRK_UNINSTRUMENTED void countAllocation (void* caller) noexcept
{
    if (active (caller))
    {
        ++counts.allocations;
        recordSite (testsupport::CountedEvent::allocation);
        capture (testsupport::CountedEvent::allocation);
    }
}

ZIRK_UNINSTRUMENTED void countFree (void* p, void* caller) noexcept
{
    // Freeing null does nothing, so it is not an event.
    if (p != nullptr && active (caller))
    {
        ++counts.frees;
        recordSite (testsupport::CountedEvent::release);
        capture (testsupport::CountedEvent::release);
    }
}

// Monotonic, so setting the system clock cannot distort a wait. 2 s and 500 ns become 2000000.5.
double nowUs() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
}

void countWait (double startUs) noexcept
{
    ++counts.contended;
    recordSite (testsupport::CountedEvent::contendedLock);
    // The clock is read before capture(), so the time spent taking stacks is not part of the wait.
    const double waited = nowUs() - startUs;
    if (waited > counts.longestWaitUs)
        counts.longestWaitUs = waited;
    capture (testsupport::CountedEvent::contendedLock);
}

void countLock() noexcept
{
    ++counts.locks;
    recordSite (testsupport::CountedEvent::lock);
    capture (testsupport::CountedEvent::lock);
}

// The real pthread functions, found once; dlsym itself takes no interposed lock.
// Resolved on first use into plain atomics (a function-local static would take a guard the
// first time, inside the counted scope); dlsym itself may allocate and free its error buffer,
// which is not counted.
template <typename Fn>
Fn real (std::atomic<Fn>& slot, const char* name, const char* version = nullptr) noexcept
{
    // Threads that race here look up the same symbol and store the same pointer, so no lock is
    // needed.
    auto fn = slot.load (std::memory_order_acquire);
    if (fn == nullptr)
    {
        // Saved and restored, unlike in capture(), because a lookup can also happen while the
        // counter's own work has the flag set.
        const bool was = inside;
        inside = true;
        // RTLD_NEXT skips the wrappers defined here, which would otherwise find and call
        // themselves. A version is given for condition calls because glibc can export an older
        // variant under the same name that treats the condition object differently.
        fn = reinterpret_cast<Fn> (version != nullptr ? dlvsym (RTLD_NEXT, name, version) : dlsym (RTLD_NEXT, name));
        inside = was;
        slot.store (fn, std::memory_order_release);
    }
    return fn;
}

void* allocate (std::size_t size)
{
    // Calls the replaced malloc, which does the counting, so nothing is counted here. Size 0
    // becomes 1 because operator new must return a non-null pointer even then.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Under a sanitizer its own allocator must serve every block, or its free() meets foreign
// ones; its pthread interceptors stay in place (nothing here replaces them), so locks are not
// counted there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ZIRK_REAL_ALLOC(name) __interceptor_##name
 #define ZIRK_COUNT_LOCKS 0
#else
 #define ZIRK_REAL_ALLOC(name) __libc_##name
 #define ZIRK_COUNT_LOCKS 1
#endif

extern "C"
{
// Direct entry points behind the replaced names. Finding them with dlsym would be circular, since
// dlsym may itself allocate.
void* ZIRK_REAL_ALLOC (malloc) (std::size_t);
void* ZIRK_REAL_ALLOC (calloc) (std::size_t, std::size_t);
void* ZIRK_REAL_ALLOC (realloc) (void*, std::size_t);
void* ZIRK_REAL_ALLOC (memalign) (std::size_t, std::size_t);
void ZIRK_REAL_ALLOC (free) (void*);

// The C allocator too: JUCE's containers (MidiBuffer, HeapBlock) allocate with malloc.
ZIRK_UNINSTRUMENTED void* malloc (std::size_t size)
{
    // Counted before the attempt, so a request that fails is an event too.
    countAllocation (CALLER);
    return ZIRK_REAL_ALLOC (malloc) (size);
}

ZIRK_UNINSTRUMENTED void* calloc (std::size_t n, std::size_t size)
{
    countAllocation (CALLER);
    return ZIRK_REAL_ALLOC (calloc) (n, size);
}

ZIRK_UNINSTRUMENTED void* realloc (void* p, std::size_t size)
{
    // One allocation whether the block grows in place, moves or is new; the old block's release is
    // not counted as a free.
    countAllocation (CALLER);
    return ZIRK_REAL_ALLOC (realloc) (p, size);
}

ZIRK_UNINSTRUMENTED void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countAllocation (CALLER);
    return ZIRK_REAL_ALLOC (memalign) (alignment, size);
}

ZIRK_UNINSTRUMENTED void* memalign (std::size_t alignment, std::size_t size)
{
    countAllocation (CALLER);
    return ZIRK_REAL_ALLOC (memalign) (alignment, size);
}

ZIRK_UNINSTRUMENTED int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    // Rejected requests are not counted. The mask finds anything but a power of two: 24 & 23 is
    // 16, so 24 fails, while 16 & 15 is 0. Alignment 0 already fails the first test.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    countAllocation (CALLER);
    void* p = ZIRK_REAL_ALLOC (memalign) (alignment, size);
    // The caller's pointer is written only on success.
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

ZIRK_UNINSTRUMENTED void free (void* p)
{
    countFree (p, CALLER);
    ZIRK_REAL_ALLOC (free) (p);
}
}

#if ZIRK_COUNT_LOCKS
namespace
{
template <typename Fn>
using Slot = std::atomic<Fn>;

// A blocking acquisition: counted, tried first, and timed when it has to wait for another owner.
template <typename Fn, typename TryFn, typename Object, typename... Rest>
int acquire (void* caller, Slot<Fn>& fn, const char* name, Slot<TryFn>& tryFn, const char* tryName, Object* o, Rest... rest)
{
    // Uncounted calls go straight to the real function, without the extra try.
    if (! active (caller))
        return real (fn, name) (o, rest...);
    countLock();
    // Zero means acquired in each of the try functions used here. Any other result, errors
    // included, goes on to the blocking call, whose result the caller receives.
    if (real (tryFn, tryName) (o) == 0)
        return 0;
    // The owner may let go between the failed try and this call, so even a very short wait counts
    // as contended. Such an acquisition raises both locks and contended by one.
    const double start = nowUs();
    const int result = real (fn, name) (o, rest...);
    countWait (start);
    return result;
}

// A condition wait on the audio thread is a wait whatever its outcome.
template <typename Fn, typename... Args>
int conditionWait (void* caller, Slot<Fn>& fn, const char* name, const char* version, Args... args)
{
    // A counted condition wait raises contended but not locks, even if it returns at once.
    if (! active (caller))
        return real (fn, name, version) (args...);
    const double start = nowUs();
    const int result = real (fn, name, version) (args...);
    countWait (start);
    return result;
}

using MutexCall = int (*) (pthread_mutex_t*);
using RwCall = int (*) (pthread_rwlock_t*);
using SemCall = int (*) (sem_t*);
// Constant-initialized to null, so the wrappers work even when called before this program's
// constructors have run.
Slot<MutexCall> mutexLock { nullptr }, mutexTryLock { nullptr };
Slot<int (*) (pthread_mutex_t*, const timespec*)> mutexTimedLock { nullptr };
Slot<RwCall> readLock { nullptr }, tryReadLock { nullptr }, writeLock { nullptr }, tryWriteLock { nullptr };
Slot<int (*) (pthread_cond_t*, pthread_mutex_t*)> condWait { nullptr };
Slot<int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*)> condTimedWait { nullptr };
Slot<int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*)> condClockWait { nullptr };
Slot<SemCall> semWait { nullptr }, semTryWait { nullptr };
Slot<int (*) (sem_t*, const timespec*)> semTimedWait { nullptr };
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* m)
{
    return acquire (CALLER, mutexLock, "pthread_mutex_lock", mutexTryLock, "pthread_mutex_trylock", m);
}

int pthread_mutex_trylock (pthread_mutex_t* m)
{
    // Tried first and counted only on success: a failed try neither holds the lock nor waits.
    const int result = real (mutexTryLock, "pthread_mutex_trylock") (m);
    if (result == 0 && active (CALLER))
        countLock();
    return result;
}

int pthread_mutex_timedlock (pthread_mutex_t* m, const timespec* t)
{
    return acquire (CALLER, mutexTimedLock, "pthread_mutex_timedlock", mutexTryLock, "pthread_mutex_trylock", m, t);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    return acquire (CALLER, readLock, "pthread_rwlock_rdlock", tryReadLock, "pthread_rwlock_tryrdlock", l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    return acquire (CALLER, writeLock, "pthread_rwlock_wrlock", tryWriteLock, "pthread_rwlock_trywrlock", l);
}

int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
{
    return conditionWait (CALLER, condWait, "pthread_cond_wait", "GLIBC_2.3.2", c, m);
}

int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const timespec* t)
{
    return conditionWait (CALLER, condTimedWait, "pthread_cond_timedwait", "GLIBC_2.3.2", c, m, t);
}

int pthread_cond_clockwait (pthread_cond_t* c, pthread_mutex_t* m, clockid_t clock, const timespec* t)
{
    return conditionWait (CALLER, condClockWait, "pthread_cond_clockwait", nullptr, c, m, clock, t);
}

// A semaphore wait goes through the same path as a mutex: taking a free unit is one lock, and
// blocking for one adds a wait.
int sem_wait (sem_t* s) { return acquire (CALLER, semWait, "sem_wait", semTryWait, "sem_trywait", s); }

int sem_timedwait (sem_t* s, const timespec* t)
{
    return acquire (CALLER, semTimedWait, "sem_timedwait", semTryWait, "sem_trywait", s, t);
}
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // allocate() reports failure by throwing, which must not leave a noexcept function.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

namespace
{
void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    // Counted here because the real memalign is called directly, passing by the counting
    // replacements.
    countAllocation (CALLER);
    if (void* p = ZIRK_REAL_ALLOC (memalign) (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// All forms end in the counting free, once each. The aligned forms can do so too, because free
// accepts blocks from memalign.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace testsupport
{
// Takes the thread's present totals as its baseline, so scopes can nest. Create, read and destroy
// a scope on the same thread, and close inner scopes first.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startAllocations (counts.allocations), startFrees (counts.frees), startLocks (counts.locks),
      startContended (counts.contended), startLongest (counts.longestWaitUs), wasCounting (counting)
{
    // A maximum cannot be subtracted like the totals, so it starts again from zero and the
    // destructor merges it with the outer value.
    counts.longestWaitUs = 0.0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    // An inner scope ends here without switching off the outer one.
    counting = wasCounting;
    // The outer scope gets the longer wait: 80 us before and 30 us inside leave 80, while 120 us
    // inside leave 120.
    if (startLongest > counts.longestWaitUs)
        counts.longestWaitUs = startLongest;
}

size_t ScopedAllocationCounter::allocations() const noexcept { return counts.allocations - startAllocations; }
size_t ScopedAllocationCounter::frees() const noexcept { return counts.frees - startFrees; }
size_t ScopedAllocationCounter::locks() const noexcept { return counts.locks - startLocks; }
bool ScopedAllocationCounter::countsLocks() noexcept { return ZIRK_COUNT_LOCKS != 0; }
size_t ScopedAllocationCounter::lockWaits() const noexcept { return counts.contended - startContended; }
double ScopedAllocationCounter::longestWaitMicroseconds() const noexcept { return counts.longestWaitUs; }

void captureStacks (size_t limit, bool includeUncontendedLocks)
{
    // backtrace() loads its unwinder on first use: do that here, not inside a counted call.
    void* frames[4];
    backtrace (frames, 4);
    captureLocks = includeUncontendedLocks;
    // Closing the limit first and opening it last keeps new events from taking slots while the
    // counters are reset.
    captureLimit = 0;
    capturedCount = 0;
    storedCount = 0;
    contendedCount = 0;
    captureLimit = limit < maxCaptured ? limit : maxCaptured;
}

// Call it while no thread is counting: the ranges are plain data and are rewritten here. Site
// counts add up over later scopes until the next call with a fragment; nullptr leaves them
// readable.
bool countOnlyWithinModule (const char* pathFragment)
{
    watching = false;
    if (pathFragment == nullptr)
        return true;
    void* frames[4];
    // Loads the unwinder now rather than inside the first counted event.
    backtrace (frames, 4);
    for (auto& site : sites)
    {
        site.address = 0;
        for (auto& c : site.counts)
            c = 0;
    }
    struct Search
    {
        const char* fragment;
    } search { pathFragment };
    watched = {};
    program = {};
    dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* data) {
            auto& fragment = static_cast<Search*> (data)->fragment;
            // The dynamic loader reports the main program with an empty name.
            const bool isProgram = info->dlpi_name == nullptr || info->dlpi_name[0] == 0;
            const bool isWatched = ! isProgram && std::strstr (info->dlpi_name, fragment) != nullptr;
            if (! isProgram && ! isWatched)
                return 0;
            auto& ranges = isProgram ? program : watched;
            // The first matching module wins. Returning 0 lets the iteration go on, as another
            // value would end it.
            if (ranges.count > 0)
                return 0;
            // Only executable segments matter, since return addresses point into code. A load
            // address of 0x700000 with a segment at 0x1000 of size 0x500 gives 0x701000 to
            // 0x701500.
            for (int i = 0; i < info->dlpi_phnum && ranges.count < maxRanges; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD && (info->dlpi_phdr[i].p_flags & PF_X) != 0)
                {
                    ranges.start[ranges.count] = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                    ranges.end[ranges.count] = ranges.start[ranges.count] + info->dlpi_phdr[i].p_memsz;
                    ++ranges.count;
                }
            return 0;
        },
        &search);
    // Without a match watching stays false, so everything is counted again: check the result
    // before relying on the filter.
    watching = watched.count > 0 && program.count > 0;
    return watching;
}

// Copies the used slots in table order, which follows the hash and not the counts.
std::vector<CountedSite> countedSites()
{
    std::vector<CountedSite> result;
    for (auto& site : sites)
        if (const auto a = site.address.load(); a != 0)
        {
            CountedSite s;
            s.address = reinterpret_cast<void*> (a);
            for (int k = 0; k < CountedEvent::numKinds; ++k)
                s.counts[k] = site.counts[k].load();
            result.push_back (s);
        }
    return result;
}

std::string describeAddress (void* address)
{
    CountedEvent e;
    e.depth = 1;
    e.frames[0] = address;
    // describeStack() adds one line for each frame, so front() exists.
    return describeStack (e).front();
}

std::vector<CountedEvent> contendedLockStacks()
{
    // The counter also includes waits that found the table full.
    const auto n = contendedCount.load() < maxContended ? contendedCount.load() : maxContended;
    return std::vector<CountedEvent> (contendedEvents, contendedEvents + n);
}

// Stored stacks stay readable.
void stopCapturing() { captureLimit = 0; }

std::vector<CountedEvent> capturedStacks()
{
    const auto n = storedCount.load() < maxCaptured ? storedCount.load() : maxCaptured;
    return std::vector<CountedEvent> (captured, captured + n);
}

// Starts a process for each frame and builds strings, so call it outside a counted scope.
std::vector<std::string> describeStack (const CountedEvent& event)
{
    std::vector<std::string> lines;
    for (int i = 0; i < event.depth; ++i)
    {
        Dl_info info {};
        // Return addresses point past the call: look up the call itself.
        const auto address = reinterpret_cast<char*> (event.frames[i]) - 1;
        if (dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        {
            lines.push_back ("?");
            continue;
        }
        // For a return address 0x1235 past the module's base this gives 0x1234.
        const auto offset = (size_t) (address - static_cast<char*> (info.dli_fbase));
        std::string module = info.dli_fname;
        char command[1024];
        std::snprintf (command, sizeof (command), "addr2line -f -C -e '%s' 0x%zx 2>/dev/null", module.c_str(), offset);
        std::string function;
        if (FILE* pipe = popen (command, "r"))
        {
            char buffer[4096];
            // With -f the function name is on the first line and the source position follows; only
            // the name is wanted.
            if (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
                function = buffer;
            pclose (pipe);
        }
        while (! function.empty() && (function.back() == '\n' || function.back() == '\r'))
            function.pop_back();
        if ((function.empty() || function == "??") && info.dli_sname != nullptr)
            function = info.dli_sname;
        const auto slash = module.find_last_of ('/');
        char head[256];
        // A module /opt/lib/demo.so gives "demo.so+0x1234 " before the function name; a path
        // without a slash is used whole.
        std::snprintf (head, sizeof (head), "%s+0x%zx ", module.substr (slash == std::string::npos ? 0 : slash + 1).c_str(),
                       offset);
        lines.push_back (head + function);
    }
    return lines;
}

const char* kindName (CountedEvent::Kind kind) noexcept
{
    switch (kind)
    {
        case CountedEvent::allocation: return "allocation";
        case CountedEvent::release: return "free";
        case CountedEvent::contendedLock: return "contended lock or wait";
        case CountedEvent::lock: return "lock";
        case CountedEvent::numKinds: break;
    }
    return "?";
}
} // namespace testsupport
