#pragma once

#include "zelinde/core/RuntimeListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Ring of the last two seconds and one block of a signal, read backwards by the oscilloscope.
// write_position is always the index of the newest sample.
class EndlessBuffer : public RuntimeListener
{
public:
    explicit EndlessBuffer (RuntimeNotifyer* notifier);

    void sample_rate_or_block_changed() override;

    void write (const float* source, int count) noexcept;
    void write_sum (const float* first, const float* second, int count) noexcept;

    static float soft_sum (float a, float b) noexcept
    {
        if (a > 0.0f && b > 0.0f)
            return a + b - a * b;
        if (a < 0.0f && b < 0.0f)
            return a + b + a * b;
        return a + b;
    }

    juce::AudioBuffer<float> samples;
    int ring_size;
    int write_position = 0;

private:
    int ring_size_for_rate() const noexcept { return (int) (sample_rate * 2.0) + block_size; }
};
