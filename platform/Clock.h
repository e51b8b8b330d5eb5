#pragma once

#include <cstdint>

namespace platform
{
// The wall clock every time-window rule reads. Tests pin it to a value and move it by hand,
// so rules like "ignored within 1500 ms" can be driven offline.
class Clock
{
public:
    // Milliseconds since 1970.
    static int64_t nowMs() noexcept;

    // A monotonic millisecond counter (wraps like JUCE's).
    static uint32_t counterMs() noexcept;

    // Pins both readings; the counter then reads the low 32 bits of the pinned value.
    static void setManualTime (int64_t ms) noexcept;
    static void advanceManualTime (int64_t deltaMs) noexcept;
    static void useRealTime() noexcept;
    static bool isManual() noexcept;
};
} // namespace platform
