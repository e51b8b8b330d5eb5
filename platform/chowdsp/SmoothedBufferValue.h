#pragma once

#include "platform/chowdsp/FloatParameter.h"
#include <vector>

namespace chowdsp
{
// A value smoothed linearly per sample into a preallocated buffer, one block at a time.
// The target comes from an attached parameter value or is passed to process().
template <typename FloatType>
class SmoothedBufferValue
{
public:
    // The parameter's current (denormalised) value is read once per block.
    void setParameterHandle (const FloatParameter* handle) noexcept { parameterHandle = handle; }

    void prepare (double sampleRate, int maxBlockSize)
    {
        rate = sampleRate;
        buffer.assign ((size_t) juce::jmax (1, maxBlockSize), FloatType (0));
        smoother.reset (rate, rampLengthSeconds);
        reset();
    }

    void setRampLength (double seconds)
    {
        rampLengthSeconds = seconds;
        smoother.reset (rate, rampLengthSeconds);
    }

    // Jumps to the attached parameter's value (or keeps the current one without a handle).
    void reset() noexcept { reset (parameterHandle != nullptr ? (FloatType) parameterHandle->getCurrentValue() : smoother.getCurrentValue()); }
    void reset (FloatType value) noexcept { smoother.setCurrentAndTargetValue (value); fill (value, bufferSize()); }

    void process (int numSamples) noexcept
    {
        process (parameterHandle != nullptr ? (FloatType) parameterHandle->getCurrentValue() : smoother.getTargetValue(), numSamples);
    }

    void process (FloatType target, int numSamples) noexcept
    {
        numSamples = juce::jmin (numSamples, bufferSize());
        smoother.setTargetValue (target);
        smoothing = smoother.isSmoothing();
        if (! smoothing)
        {
            fill (smoother.getCurrentValue(), numSamples);
            return;
        }
        for (int i = 0; i < numSamples; ++i)
            buffer[(size_t) i] = smoother.getNextValue();
    }

    bool isSmoothing() const noexcept { return smoothing; }
    FloatType getCurrentValue() const noexcept { return smoother.getCurrentValue(); }
    const FloatType* getSmoothedBuffer() const noexcept { return buffer.data(); }

private:
    int bufferSize() const noexcept { return (int) buffer.size(); }
    void fill (FloatType value, int n) noexcept { std::fill (buffer.begin(), buffer.begin() + n, value); }

    const FloatParameter* parameterHandle = nullptr;
    juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear> smoother;
    std::vector<FloatType> buffer;
    double rate = 48000.0;
    double rampLengthSeconds = 0.05;
    bool smoothing = false;
};
} // namespace chowdsp
