#pragma once

#include <array>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

// The engine's per-block stereo buffers: the nine source sums, the three bus outputs and the
// master. Sized to the largest block seen; never shrunk, so a block no larger than the prepared
// one neither allocates nor takes the lock.
class ZIRKBlockBuffers
{
public:
    enum Source
    {
        oscA = 0, oscB, oscC, oscD, noise, sampler, filter1, filter2, filter3,
        numSources
    };

    static constexpr int numBusses = 3;

    ZIRKBlockBuffers() = default;

    // Creates every buffer with 16 samples.
    void allocateBuffers();
    // Grows the buffers when numSamples is the largest block so far, then clears the first
    // numSamples samples of every buffer that is not already clear.
    void prepareForBlock (int numSamples, bool avoidReallocating);
    // Reserves memory for blocks up to maxSamples without changing the sizes, so that a later,
    // larger block grows the buffers in place instead of allocating on the audio thread.
    void reserve (int maxSamples);

    int getCurrentBlockSize() const noexcept { return currentBlockSize; }
    int getLargestBlockSize() const noexcept { return largestBlockSize; }

    juce::AudioBuffer<float>& getSourceBuffer (int source) noexcept;
    juce::AudioBuffer<float>& getBusBuffer (int busIndex) noexcept;
    juce::AudioBuffer<float>& getMasterBuffer() noexcept { return *master; }

    // Held for writing while buffers are created or resized.
    juce::ReadWriteLock& getLock() noexcept { return lock; }

private:
    template <typename Fn>
    void forEachBuffer (Fn&& fn);

    int currentBlockSize = 0;
    int largestBlockSize = 0;
    juce::ReadWriteLock lock;

    std::array<std::unique_ptr<juce::AudioBuffer<float>>, numSources> sources;
    std::array<std::unique_ptr<juce::AudioBuffer<float>>, numBusses> busses;
    std::unique_ptr<juce::AudioBuffer<float>> master;

    JUCE_DECLARE_NON_COPYABLE (ZIRKBlockBuffers)
};
