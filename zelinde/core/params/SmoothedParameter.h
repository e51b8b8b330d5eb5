#pragma once

#include "zelinde/core/dsp/LinearRamp.h"
#include "zelinde/core/dsp/RuntimeListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

class Parameter;
class SmoothManager;
class ENV;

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

    // process_value under its own name: the plain ramp of a parameter outside morphing.
    void process_plain (int smoothing_ms, int count) noexcept { process_value (smoothing_ms, count); }

    // Moves the value buffer toward max (positive amount) or min (negative) by the
    // modulation amount times the modulator; switching off fades the modulation out.
    void apply_modulation (bool enabled, const float* modulator, int count) noexcept;

    // Level buffers: the value shaped by an envelope, or held at the full value (fading
    // from the envelope's level) while no envelope is used.
    void process_level_with_envelope (bool use_envelope, ENV& envelope, float* out, int count) noexcept;

    // Per-sample blend of a morph group's left and right source values; the position follows
    // `position_source` (the morph LFO) when modulated, else glides to `morph_amount`.
    void process_morph (bool refresh, bool morph_modulated, int smoothing_ms, const float* position_source,
                        float morph_amount, const Parameter* left, const Parameter* right, int count) noexcept;
    // True while the morph position still moves toward the group's amount.
    bool is_morph_position_moving (float morph_amount) const noexcept
    {
        return ramps[4].is_running() || ramps[4].output != morph_amount;
    }

    static int steps_for (double sample_rate, int smoothing_ms) noexcept
    {
        return (int) ((float) sample_rate * ((float) smoothing_ms * 0.001f));
    }

    // Set by the voice while a morph group writes this buffer in the same segment: the plain
    // ramp then only advances its state.
    bool morph_owned = false;

    // The block's per-sample values. A morph blend under its LFO is worked out only when
    // something reads them: a good part of the blended parameters is read at one sample
    // (envelope times) or not at all.
    const float* read_values() noexcept
    {
        if (pending_blend.source != nullptr)
            write_pending_blend();
        return values.getReadPointer (0);
    }
    float value_at_sample (int i) noexcept
    {
        return pending_blend.source != nullptr ? blend_at (i) : values.getReadPointer (0)[i];
    }
    int num_values() const noexcept { return values.getNumSamples(); }

    // A morph blend eight samples at a time where the processor has AVX; off, four everywhere.
    static inline bool wide_lanes = true;

    SmoothManager* manager;
    int values_size = 0;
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
    float* write_values() noexcept
    {
        if (pending_blend.source != nullptr)
            write_pending_blend();
        return values.getWritePointer (0);
    }
    float blend_at (int i) const noexcept
    {
        const float pos = pending_blend.source[i];
        return juce::jlimit (min_value, max_value, (1.0f - pos) * pending_blend.left + pos * pending_blend.right);
    }
    void write_pending_blend() noexcept;

    juce::AudioBuffer<float> values;
    // A plain blend of resting sources by the morph LFO's samples, not yet written.
    struct PendingBlend
    {
        const float* source = nullptr;
        float left = 0.0f, right = 0.0f;
        int count = 0;
    } pending_blend;
};
