#pragma once

#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>

// The engine's oscilloscope FIFO: the audio thread writes the output into it, the
// oscilloscope reads behind the atomically stored write position.
class CZIRKRingBuffer
{
public:
    CZIRKRingBuffer (int numChannels, int numSamples);

    // Audio thread. A block longer than the FIFO keeps only its last `size` samples.
    void writeSamples (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    int getSize() const noexcept { return size.load(); }
    int getNumChannels() const noexcept { return channels; }
    int getWritePosition() const noexcept { return writePosition.load(); }
    const juce::AudioBuffer<float>& getBuffer() const noexcept { return storage; }

private:
    std::atomic<int> size;
    int channels;
    juce::AudioBuffer<float> storage;
    std::atomic<int> writePosition { 0 };
};
