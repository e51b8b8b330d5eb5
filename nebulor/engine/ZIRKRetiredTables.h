#pragma once

#include "CZIRKWaveTable.h"

#include <juce_core/juce_core.h>

#include <memory>

// Wavetables that the audio thread lets go of: it hands its references here instead of dropping
// them, so a table whose last reference it held is destroyed (and its memory freed) on the thread
// that calls `release`, never on the audio thread.
class ZIRKRetiredTables
{
public:
    // Every bank slot of every voice several times over: a load replacing all tables while
    // chords end is still handed over between two drains (the worker drains every 5 ms).
    static constexpr int capacity = 4096;

    // Audio thread: takes the reference out of `table`. With the queue full the reference stays,
    // and the caller drops it as before.
    void retire (std::shared_ptr<CZIRKWaveTable>& table) noexcept
    {
        if (table == nullptr)
            return;
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 < 1)
            return;
        slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = std::move (table);
    }

    // Off the audio thread: drops every reference retired so far.
    void release()
    {
        const juce::ScopedLock sl (readerLock);
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([this] (int i) { slots[(size_t) i].reset(); });
    }

    int pending() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::shared_ptr<CZIRKWaveTable> slots[capacity];
    juce::CriticalSection readerLock;
};
