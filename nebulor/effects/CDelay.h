#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Mono fractional delay with an output gain; base of the reverb's comb and all-pass sections.
// The read index trails the write index by the integer part of the delay; the interpolated read
// mixes buffer[read] with its older neighbour buffer[read - 1] by the fractional part.
class CDelay
{
public:
    CDelay();
    virtual ~CDelay() = default;

    void setSampleRate (int newSampleRate) { sampleRate = newSampleRate; }
    int getSampleRate() const noexcept { return sampleRate; }

    void resizeBuffer (int numSamples);        // 1 channel x numSamples, cleared (call before processing)
    void reset();                              // clears, write index 0, gain and delay from ms/dB
    void updateDelay();                        // gain and delay from ms/dB without clearing

    void setDelayMs (float ms);
    void setGainDb (float dB);
    float getDelayMs() const noexcept { return delayMs; }
    float getDelayInSamples() const noexcept { return delayInSamples; }
    float getOutputGain() const noexcept { return outputGain; }
    int getBufferLength() const noexcept { return buffer.getNumSamples(); }

    float readInterpolated() const;
    void writeSample (float x);                // writes at the write index, advances both indices

    // out = delayed input (or the input itself at delay 0) times the output gain.
    void processSample (const float* in, float* out);

protected:
    void advance() noexcept;
    static float flushDenormal (float x) noexcept;
    bool indicesEqual() const noexcept { return readIndex == writeIndex; }

    float delayInSamples = 0.0f;
    float outputGain = 0.0f;
    juce::AudioBuffer<float> buffer;
    int readIndex = 0;
    int writeIndex = 0;
    int sampleRate = 0;
    float delayMs = 0.0f;
    float outputGainDb = 0.0f;
};
