/*
 * Renders a parameter's value as a clamped per-sample buffer, one block at a time. Construction
 * links the smoother to its manager and to the parameter's runtime info, and destruction undoes
 * both links. A rate or block change resizes the buffers and marks every ramp as unfilled, so the
 * next process_value writes fresh values.
 */
#include "zelinde/core/SmoothedParameter.h"

#include "zelinde/core/Parameter.h"
#include "zelinde/core/SmoothManager.h"

SmoothedParameter::SmoothedParameter (SmoothManager* m, Parameter* p)
    : RuntimeListener (m != nullptr ? m->notifier : nullptr), manager (m), parameter (p),
      max_value (p->info->max_value), min_value (p->info->min_value)
{
    // At least one sample is allocated even for a block size of zero; values_size keeps the real
    // size.
    values.setSize (1, juce::jmax (1, block_size));
    values_size = block_size;
    modulation_values.setSize (1, juce::jmax (1, block_size));
    modulation_values_size = block_size;

    if (manager != nullptr)
    {
        manager->smoothed_parameters.add (this);
        parameter->get_runtime_info()->smoothed_parameter = this;
    }
    sample_rate_or_block_changed();
}

SmoothedParameter::~SmoothedParameter()
{
    if (manager != nullptr)
    {
        manager->smoothed_parameters.removeFirstMatchingValue (this);
        auto* runtime = parameter->get_runtime_info();
        // Another smoother may have taken over the parameter since, and its link must survive.
        if (runtime->smoothed_parameter == this)
            runtime->smoothed_parameter = nullptr;
    }
}

// arg is a copy, so the target stays fixed while the ramp it was read from is changed.
void SmoothedParameter::for_each_ramp (void (*fn) (LinearRamp&, float), float arg)
{
    fn (value_ramp, arg);
    for (auto& r : ramps)
        fn (r, arg);
    fn (ramp7, arg);
    fn (ramp8, arg);
}

void SmoothedParameter::sample_rate_or_block_changed()
{
    if (values.getNumChannels() != 1 || values.getNumSamples() != block_size)
        values.setSize (1, juce::jmax (1, block_size));
    values_size = block_size;
    if (modulation_values.getNumChannels() != 1 || modulation_values.getNumSamples() != block_size)
        modulation_values.setSize (1, juce::jmax (1, block_size));
    modulation_values_size = block_size;

    // Re-aim every ramp at the sixth ramp's output; with no valid length a ramp holds
    // where it is until the next block aims it with real step counts.
    for_each_ramp (
        [] (LinearRamp& r, float target) {
            if (r.target != target)
            {
                r.target = target;
                r.counter = r.steps;
                r.delta = r.steps > 0 ? (target - r.current) / (float) r.steps : 0.0f;
                if (r.steps <= 0)
                    r.counter = 0;
            }
            r.steps = 0;
            r.filled = false;
        },
        ramps[4].output);
}

void SmoothedParameter::process_value (int smoothing_ms, int count) noexcept
{
    count = juce::jlimit (0, values.getNumSamples(), count);
    if (count == 0)
        return;

    // 20 ms at 48000 Hz is 960 steps.
    value_ramp.steps = steps_for (sample_rate, smoothing_ms);
    value_ramp.aim (parameter->value);

    auto* out = values.getWritePointer (0);
    if (value_ramp.is_running())
    {
        for (int i = 0; i < count; ++i)
        {
            value_ramp.tick();
            out[i] = juce::jlimit (min_value, max_value, value_ramp.output);
        }
        value_ramp.filled = false;
    }
    else if (! value_ramp.filled)
    {
        // A resting ramp fills the whole buffer once, beyond count, so later blocks of other
        // lengths can reuse it without writing.
        juce::FloatVectorOperations::fill (out, juce::jlimit (min_value, max_value, value_ramp.output), values.getNumSamples());
        value_ramp.filled = true;
    }
    parameter->get_runtime_info()->last_block_value = out[count - 1];
}
