/*
 * Declares a processor that adds one corner-frequency parameter to the base's on/off switch and
 * keeps filter state for up to two channels.
 */
#pragma once

#include "platform/chowdsp/FreqHzParameter.h"
#include "vornax/engine/BaseProcessor.h"

// DC-removing highpass (state-variable filter, highpass output) with its corner as a parameter.
class DCBlocker : public BaseProcessor
{
public:
    DCBlocker();

    int getProcessorType() const override { return 3; }
    void prepare (double sampleRate, int samplesPerBlock) override;
    void processAudio (juce::AudioBuffer<float>& buffer) override;
    void reset() noexcept;

    float getFirstGain() const noexcept { return a1; }

private:
    void calcCoefs (float cutoff) noexcept;

    static constexpr int numStateChannels = 2;

    chowdsp::FreqHzParameter* freqParam = nullptr;
    // Replaced by the parameter's value at the start of each processAudio call.
    float fc = 1000.0f;
    const float k = 1.4142135f; // 1/Q for Q = 0.7071068
    float g = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, ak = 0.0f;
    double sampleRate = 44100.0;
    // Carried between blocks; clearing them mid-stream would make the output jump.
    float s1[numStateChannels] {}, s2[numStateChannels] {};
};
