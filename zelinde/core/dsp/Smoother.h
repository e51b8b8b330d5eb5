/*
 * Averages the latest samples with a ring and a running sum, so the cost per sample does not grow
 * with the window. position, sum and window belong together and have to change together.
 */
#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Moving average over a window given in milliseconds (at least three samples).
class Smoother : public RuntimeListener
{
public:
    Smoother (RuntimeNotifyer* notifier, int ms);

    // The milliseconds stay the same here, so only force gets past the early return.
    void sample_rate_or_block_changed() override { set_size_in_ms (size_in_ms, true); }

    void set_size_in_ms (int ms, bool force);

    float add_and_get_average (float x) noexcept
    {
        auto* w = window.getWritePointer (0);
        // The oldest value must leave the sum before its slot is overwritten.
        sum -= w[position];
        w[position] = x;
        sum += x;
        if (++position >= size_in_samples)
            position = 0;
        return (1.0f / (float) size_in_samples) * sum;
    }

    int position = 0;
    float sum = 0.0f;
    int size_in_ms;
    int size_in_samples;
    juce::AudioBuffer<float> window;

private:
    // The result is cut to a whole number: 1 ms at 44100 Hz gives 44 samples, and 0 ms gives 3.
    int samples_for (int ms) const noexcept { return juce::jmax (3, (int) ((float) ms * 0.001f * (float) sample_rate)); }
};
