#pragma once

// Runs the message thread's queue from inside a test, so timers fire (editors follow their
// parameters on timers) while the test waits for what it checks.
#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace juce
{
// JUCE's Linux message loop step (what runDispatchLoopUntil runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testsupport
{
// Dispatches messages until done() holds or timeoutMs passed; done()'s last answer.
template <typename Condition>
bool dispatchUntil (Condition done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! done() && std::chrono::steady_clock::now() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    return done();
}
} // namespace testsupport
