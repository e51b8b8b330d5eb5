#pragma once

#include "zelinde/core/LinearRamp.h"
#include "zelinde/core/RuntimeListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

class Parameter;
class SmoothManager;

// Turns a parameter's stepwise value into a per-sample buffer for the audio thread.
class SmoothedParameter : public RuntimeListener
{
public:
    SmoothedParameter (SmoothManager* manager, Parameter* parameter);
    ~SmoothedParameter() override;

    void sample_rate_or_block_changed() override;

    // Fills `values` for a block of `count` samples (at most the prepared block size),
    // ramping toward the parameter's value over smoothing_ms.
    void process_value (int smoothing_ms, int count) noexcept;

    static int steps_for (double sample_rate, int smoothing_ms) noexcept
    {
        return (int) ((float) sample_rate * ((float) smoothing_ms * 0.001f));
    }

    SmoothManager* manager;
    juce::AudioBuffer<float> values;
    int values_size = 0;
    juce::AudioBuffer<float> modulation_values;
    int modulation_values_size = 0;
    Parameter* parameter;
    float max_value;
    float min_value;
    LinearRamp value_ramp;
    LinearRamp ramps[5]; // ramps two to six
    int ramp6_steps_copy = -1;
    LinearRamp ramp7;
    int ramp7_countdown = -1;
    LinearRamp ramp8;
    int ramp8_countdown = -1;

private:
    void for_each_ramp (void (*fn) (LinearRamp&, float), float arg);
};
