/*
 * Two process-wide atomics switch both readings between JUCE's real time and a value set by hand.
 */
#include "platform/Clock.h"

#include <juce_core/juce_core.h>
#include <atomic>

namespace platform
{
namespace
{
    std::atomic<bool> manual { false };
    std::atomic<int64_t> manualMs { 0 };
}

int64_t Clock::nowMs() noexcept
{
    return manual.load() ? manualMs.load() : (int64_t) juce::Time::currentTimeMillis();
}

uint32_t Clock::counterMs() noexcept
{
    return manual.load() ? (uint32_t) (manualMs.load() & 0xffffffff) : juce::Time::getMillisecondCounter();
}

void Clock::setManualTime (int64_t ms) noexcept
{
    // The value is stored before the flag, so a reader that sees the flag set also sees this value
    // or a later one.
    manualMs.store (ms);
    manual.store (true);
}

void Clock::advanceManualTime (int64_t deltaMs) noexcept { manualMs.fetch_add (deltaMs); }
void Clock::useRealTime() noexcept { manual.store (false); }
bool Clock::isManual() noexcept { return manual.load(); }
} // namespace platform
