#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 #define ZIRK_COUNT_LOCKS 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
  #define ZIRK_COUNT_LOCKS 0
 #endif
#endif
#ifndef ZIRK_COUNT_LOCKS
 #define ZIRK_COUNT_LOCKS 1
#endif

extern "C" __attribute__ ((noinline)) void zirk_counter_event()
{
    asm volatile ("");
}

namespace
{
thread_local bool counting = false;
thread_local size_t count = 0;
thread_local size_t freeCount = 0;
thread_local size_t lockCount = 0;
thread_local size_t waitCount = 0;

// With ZIRK_COUNTER_TRAP=1 each counted event calls zirk_counter_event, so a debugger's
// breakpoint there shows who allocated or waited.
const bool trapOnEvent = std::getenv ("ZIRK_COUNTER_TRAP") != nullptr;

inline void counted (size_t& counter) noexcept
{
    ++counter;
    if (trapOnEvent)
        zirk_counter_event();
}

void* allocate (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

// The C allocator too: JUCE's containers (MidiBuffer, HeapBlock) allocate with malloc, FFTW
// with posix_memalign. Under a sanitizer its own allocator must serve them, or blocks from
// glibc meet its free() (and the other way round).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define __libc_malloc __interceptor_malloc
 #define __libc_calloc __interceptor_calloc
 #define __libc_realloc __interceptor_realloc
 #define __libc_memalign __interceptor_memalign
 #define __libc_free __interceptor_free
#endif
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    if (counting)
        counted (count);
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    if (counting)
        counted (count);
    return __libc_calloc (n, size);
}

void* realloc (void* p, std::size_t size)
{
    if (counting)
        counted (count);
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    if (counting)
        counted (count);
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    if (counting)
        counted (count);
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    if (counting)
        counted (count);
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void free (void* p)
{
    if (counting && p != nullptr)
        counted (freeCount);
    __libc_free (p);
}
}

#if ZIRK_COUNT_LOCKS
namespace
{
using MutexCall = int (*) (pthread_mutex_t*);
using WaitCall = int (*) (pthread_cond_t*, pthread_mutex_t*);
using TimedWaitCall = int (*) (pthread_cond_t*, pthread_mutex_t*, const struct timespec*);

// Resolved on first use into plain atomics: a function-local static would take a guard mutex
// the first time, inside the counted scope.
template <typename Fn>
Fn nextSymbol (std::atomic<Fn>& slot, const char* name, const char* version = nullptr) noexcept
{
    auto fn = slot.load (std::memory_order_acquire);
    if (fn == nullptr)
    {
        // glibc's dlsym binds its own locks internally, so this does not come back here.
        fn = reinterpret_cast<Fn> (version != nullptr ? dlvsym (RTLD_NEXT, name, version) : dlsym (RTLD_NEXT, name));
        slot.store (fn, std::memory_order_release);
    }
    return fn;
}

std::atomic<MutexCall> lockFn { nullptr }, tryLockFn { nullptr };
std::atomic<WaitCall> waitFn { nullptr };
std::atomic<TimedWaitCall> timedWaitFn { nullptr };

MutexCall realLock() noexcept { return nextSymbol (lockFn, "pthread_mutex_lock"); }
MutexCall realTryLock() noexcept { return nextSymbol (tryLockFn, "pthread_mutex_trylock"); }
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* m)
{
    if (! counting)
        return realLock() (m);

    ++lockCount;
    // A held mutex (another owner, or a non-recursive one held here) is a wait.
    if (realTryLock() (m) == 0)
        return 0;
    counted (waitCount);
    return realLock() (m);
}

int pthread_mutex_trylock (pthread_mutex_t* m)
{
    const int result = realTryLock() (m);
    if (counting && result == 0)
        ++lockCount;
    return result;
}

int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
{
    const auto fn = nextSymbol (waitFn, "pthread_cond_wait", "GLIBC_2.3.2");
    if (counting)
        counted (waitCount);
    return fn (c, m);
}

int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t)
{
    const auto fn = nextSymbol (timedWaitFn, "pthread_cond_timedwait", "GLIBC_2.3.2");
    if (counting)
        counted (waitCount);
    return fn (c, m, t);
}
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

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
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (count), startFrees (freeCount), startLocks (lockCount), startWaits (waitCount), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept { counting = wasCounting; }

size_t ScopedAllocationCounter::allocations() const noexcept { return count - startCount; }
size_t ScopedAllocationCounter::frees() const noexcept { return freeCount - startFrees; }
size_t ScopedAllocationCounter::locks() const noexcept { return lockCount - startLocks; }
size_t ScopedAllocationCounter::lockWaits() const noexcept { return waitCount - startWaits; }
bool ScopedAllocationCounter::countsLocks() noexcept { return ZIRK_COUNT_LOCKS != 0; }
} // namespace testsupport
