#pragma once

#include <array>

#include <juce_audio_processors/juce_audio_processors.h>

class CZIRKEffect;

// Parameter changes made on other threads while blocks run, handed to the audio thread, which
// applies them at its next block start. Any number of writers (they queue one at a time under a
// lock the audio thread never takes); one reader, the audio thread, without locks or heap.
class ZIRKParameterChangeQueue
{
public:
    static constexpr int capacity = 8192;

    struct Change
    {
        CZIRKEffect* target = nullptr;
        juce::RangedAudioParameter* parameter = nullptr;
        float value = 0.0f;
    };

    // False when full.
    bool push (const Change& change);

    // Audio thread: hands each queued change to fn, oldest first.
    template <typename Fn>
    void applyAll (Fn&& fn)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            fn (changes[(size_t) (scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            fn (changes[(size_t) (scope.startIndex2 + i)]);
    }

    int getNumQueued() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Change, capacity> changes {};
    juce::CriticalSection writerLock;
};
