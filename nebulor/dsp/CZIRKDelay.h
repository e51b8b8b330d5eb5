#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Mono fractional delay whose length glides by one sample per sample towards the set time;
// used by the comb filter effect and the voice filters' comb.
class CZIRKDelay
{
public:
    CZIRKDelay();
    virtual ~CZIRKDelay() = default;

    void setSampleRate (int newSampleRate) { sampleRate = newSampleRate; }
    int getSampleRate() const noexcept { return sampleRate; }

    void resizeBuffer (int numSamples);        // 1 channel x numSamples, cleared
    // Runs on memory the caller owns (numSamples floats), cleared; allocates nothing.
    void useMemory (float* data, int numSamples) noexcept;
    void requestReset() { resetPending = true; }   // the next read or write resets first
    void reset();

    void setDelayMs (float ms);
    void setGainDb (float dB) { outputGainDb = dB; }
    float getDelayMs() const noexcept { return delayMs; }
    float getDelayInSamples() const noexcept { return delayInSamples; }
    float getOutputGain() const noexcept { return outputGain; }
    bool readsAtWritePosition() const noexcept { return readIndex == writeIndex; }
    int getBufferLength() const noexcept { return buffer.getNumSamples(); }

    float readInterpolated();                  // glides one step, then reads; runaway -> reset, 0
    void writeSample (float x);

    void refreshGain();                        // gain from dB; delay from ms while it is 0
    void resetGain();                          // 0 dB; delay from ms while it is 0

private:
    void stepDelay();
    void placeReadIndex() noexcept;

    bool resetPending = true;
    float delayInSamples = 0.0f;
    float outputGain = 0.0f;
    juce::AudioBuffer<float> buffer;
    int sampleRate = 0;
    float outputGainDb = 0.0f;
    float delayMs = 0.0f;
    int readIndex = 0;
    int writeIndex = 0;
};
