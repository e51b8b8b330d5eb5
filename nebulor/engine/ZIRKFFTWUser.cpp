/*
 * Counts live holders under a mutex; the destructor that brings the count to zero releases FFTW's
 * planner memory before it lets the lock go.
 */
#include "nebulor/engine/ZIRKFFTWUser.h"

#include <fftw3.h>

#include <mutex>

namespace
{
std::mutex usersLock;
int users = 0;
} // namespace

ZIRKFFTWUser::ZIRKFFTWUser()
{
    const std::lock_guard<std::mutex> lock (usersLock);
    ++users;
}

ZIRKFFTWUser::~ZIRKFFTWUser()
{
    const std::lock_guard<std::mutex> lock (usersLock);
    if (--users == 0)
        fftwf_cleanup();
}

int ZIRKFFTWUser::liveUsers()
{
    const std::lock_guard<std::mutex> lock (usersLock);
    return users;
}
