#pragma once

#include <cerrno>
#include <ctime>

#include <semaphore.h>

// Wakes a sleeping worker from any thread, the audio thread included. sem_post is an atomic
// increment that makes a futex wake call only when the worker sleeps on it: it never blocks,
// takes no lock and allocates nothing (POSIX lists it as async-signal-safe). The audio thread
// posts only when it raises a request, not every block.
class ZIRKWakeSemaphore
{
public:
    ZIRKWakeSemaphore() noexcept { sem_init (&semaphore, 0, 0); }
    ~ZIRKWakeSemaphore() { sem_destroy (&semaphore); }

    void post() noexcept { sem_post (&semaphore); }

    // The worker: sleeps until a post or for timeoutMs on the monotonic clock (a wall clock set
    // back would stretch the sleep). True when woken by a post; posts made meanwhile wake it once.
    bool wait (int timeoutMs) noexcept
    {
        timespec until {};
        clock_gettime (CLOCK_MONOTONIC, &until);
        until.tv_sec += timeoutMs / 1000;
        until.tv_nsec += (long) (timeoutMs % 1000) * 1000000L;
        if (until.tv_nsec >= 1000000000L)
        {
            ++until.tv_sec;
            until.tv_nsec -= 1000000000L;
        }
        while (sem_clockwait (&semaphore, CLOCK_MONOTONIC, &until) != 0)
            if (errno != EINTR)
                return false;
        while (sem_trywait (&semaphore) == 0)
        {
        }
        return true;
    }

private:
    sem_t semaphore {};

    ZIRKWakeSemaphore (const ZIRKWakeSemaphore&) = delete;
    ZIRKWakeSemaphore& operator= (const ZIRKWakeSemaphore&) = delete;
};
