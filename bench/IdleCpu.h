#pragma once

// The share of one core the whole process takes while the message loop runs with nothing to do
// but what timers, the window and other threads ask for.
#include <juce_events/juce_events.h>

#include <sys/resource.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace bench
{
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Runs the message loop for that long; blocks until the next message, so only what wakes the
// loop (timers, X events, posted messages) and the process's other threads count.
inline double runMessageLoopCorePercent (double seconds)
{
    const double cpuStart = processCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() - wallStart < seconds * 1000.0)
        juce::dispatchNextMessageOnSystemQueue (false);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
    return 100.0 * (processCpuSeconds() - cpuStart) / wall;
}
} // namespace bench
