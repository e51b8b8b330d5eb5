#include "zelinde/core/params/SmoothedParameter.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/CpuFeatures.h"
#include "zelinde/core/dsp/Lanes4.h"

#include <algorithm>

#if ZEL_LANES_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define ZEL_BLEND_AVX 1
    #include <immintrin.h>

namespace
{
// Eight samples at a time where the processor has AVX. min and max give jlimit's result,
// NaN and signed zeros included: max (low, min (high, x)) is x < low ? low : (high < x ? high : x).
__attribute__ ((target ("avx"))) int blend_avx (const float* source, float* v, int count, float left, float right, float low,
                                                float high) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f), l = _mm256_set1_ps (left), r = _mm256_set1_ps (right);
    const __m256 lo = _mm256_set1_ps (low), hi = _mm256_set1_ps (high);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256 pos = _mm256_loadu_ps (source + i);
        const __m256 x = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, pos), l), _mm256_mul_ps (pos, r));
        _mm256_storeu_ps (v + i, _mm256_max_ps (lo, _mm256_min_ps (hi, x)));
    }
    return i;
}
} // namespace
#else
    #define ZEL_BLEND_AVX 0
#endif

SmoothedParameter::SmoothedParameter (SmoothManager* m, Parameter* p)
    : RuntimeListener (m != nullptr ? m->notifier : nullptr), manager (m), parameter (p),
      max_value (p->info->max_value), min_value (p->info->min_value)
{
    // Cleared: a note-on can read them before the block's first segment has filled them.
    values.setSize (1, juce::jmax (1, block_size), false, true);
    values_size = block_size;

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
        if (runtime->smoothed_parameter == this)
            runtime->smoothed_parameter = nullptr;
    }
}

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
    pending_blend.source = nullptr;
    if (values.getNumChannels() != 1 || values.getNumSamples() != block_size)
        values.setSize (1, juce::jmax (1, block_size), false, true);
    values_size = block_size;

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

    value_ramp.steps = steps_for (sample_rate, smoothing_ms);
    value_ramp.aim (parameter->value);

    if (morph_owned)
    {
        // The morph blend overwrites the buffer after this: only the ramp moves on.
        for (int i = 0; i < count && value_ramp.is_running(); ++i)
            value_ramp.tick();
        value_ramp.filled = false;
        return;
    }

    // At rest and already filled: the buffer and the last block's value hold (whatever
    // writes either clears `filled`), so the block costs no more memory traffic.
    if (value_ramp.filled && ! value_ramp.is_running())
        return;

    auto* out = write_values();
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
        juce::FloatVectorOperations::fill (out, juce::jlimit (min_value, max_value, value_ramp.output), values.getNumSamples());
        value_ramp.filled = true;
    }
    parameter->get_runtime_info()->last_block_value = out[count - 1];
}

namespace
{
// Follows a per-sample source: directly once faded in, otherwise a clamped fade over `total`.
float follow (LinearRamp& ramp, int& countdown, float source, int total) noexcept
{
    if (countdown < 1)
    {
        ramp.current = ramp.output = source;
        ramp.target = source;
        ramp.counter = 0;
        return source;
    }
    if (countdown == total)
        ramp.counter = countdown;
    if (ramp.target != source)
    {
        ramp.target = source;
        ramp.delta = ramp.counter > 0 ? (source - ramp.current) / (float) ramp.counter : 0.0f;
    }
    --countdown;
    ramp.tick();
    ramp.output = juce::jlimit (0.0f, 1.0f, ramp.output);
    return ramp.output;
}
} // namespace

void SmoothedParameter::apply_modulation (bool enabled, const float* modulator, int count) noexcept
{
    count = juce::jlimit (0, values.getNumSamples(), count);
    const int total = value_ramp.steps;
    ramp7.steps = total;
    auto* v = write_values();
    const float amount = parameter->is_modulatable() ? parameter->modulation.load() : 0.0f;

    auto modulate = [this, v, amount] (int i, float fade) {
        const float a = amount * fade;
        v[i] = a > 0.0f ? v[i] + a * (max_value - v[i]) : v[i] + a * (v[i] - min_value);
    };

    if (enabled && ramp7_countdown < 1)
    {
        // Faded in: the modulator itself scales the amount (what follow gives, sample by
        // sample), four samples at a time.
        using zel::Lanes4;
        const Lanes4 amounts (amount), highest (max_value), lowest (min_value);
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            const Lanes4 a = amounts * Lanes4::load_unaligned (modulator + i);
            const Lanes4 x = Lanes4::load_unaligned (v + i);
            select (a > Lanes4(), x + a * (highest - x), x + a * (x - lowest)).store_unaligned (v + i);
        }
        for (; i < count; ++i)
            modulate (i, modulator[i]);
        if (count > 0)
        {
            ramp7.current = ramp7.output = ramp7.target = modulator[count - 1];
            ramp7.counter = 0;
        }
        value_ramp.filled = false;
    }
    else if (enabled)
    {
        for (int i = 0; i < count; ++i)
            modulate (i, follow (ramp7, ramp7_countdown, modulator[i], total));
        value_ramp.filled = false;
    }
    else
    {
        ramp7.aim (0.0f);
        if (ramp7.is_running())
        {
            for (int i = 0; i < count; ++i)
            {
                ramp7.tick();
                modulate (i, juce::jlimit (0.0f, 1.0f, ramp7.output) * modulator[i]);
            }
            value_ramp.filled = false;
        }
        ramp7_countdown = total;
    }
    parameter->get_runtime_info()->last_block_modulation = amount;
}

void SmoothedParameter::process_level_with_envelope (bool use_envelope, ENV& envelope, float* out, int count) noexcept
{
    count = juce::jlimit (0, values.getNumSamples(), count);
    const int total = value_ramp.steps;
    ramp8.steps = total;
    const auto* v = read_values();

    if (use_envelope)
    {
        envelope.process (out, count);
        if (ramp8_countdown < 1)
        {
            // Faded in: the level is the envelope itself (what follow gives, sample by sample).
            if (count > 0)
            {
                ramp8.current = ramp8.output = ramp8.target = out[count - 1];
                ramp8.counter = 0;
            }
            juce::FloatVectorOperations::multiply (out, v, count);
        }
        else
            for (int i = 0; i < count; ++i)
                out[i] = v[i] * follow (ramp8, ramp8_countdown, out[i], total);
        ramp8.filled = false;
    }
    else
    {
        if (! ramp8.filled)
        {
            ramp8.aim (1.0f);
            ramp8.filled = true;
        }
        if (ramp8.is_running())
        {
            envelope.process (out, count);
            for (int i = 0; i < count; ++i)
            {
                ramp8.tick();
                out[i] = v[i] * juce::jlimit (0.0f, 1.0f, ramp8.output);
            }
        }
        else
        {
            juce::FloatVectorOperations::copy (out, v, count);
            if (count > 0)
            {
                envelope.level = v[count - 1];
                envelope.last_sustain = v[count - 1];
            }
        }
        ramp8_countdown = total;
    }
    if (count > 0)
        parameter->get_runtime_info()->last_block_output = out[count - 1];
}

void SmoothedParameter::process_morph (bool refresh, bool morph_modulated, int smoothing_ms, const float* source,
                                       float morph_amount, const Parameter* left, const Parameter* right,
                                       int count) noexcept
{
    count = juce::jlimit (0, values.getNumSamples(), count);
    const int steps = steps_for (sample_rate, smoothing_ms);
    for (auto& r : ramps)
        r.steps = steps;
    ramp7.steps = ramp8.steps = steps;
    auto& position = ramps[4];

    if (refresh && position.target != position.output)
    {
        position.target = position.output;
        position.counter = steps;
        position.delta = 0.0f;
    }
    ramps[0].aim (left->value);
    ramps[1].aim (right->value);
    // The sources' modulation amounts only glide (a moving one keeps the per-sample form):
    // modulation reads the parameter's own amount, so no blend of them is kept.
    const bool modulatable = parameter->is_modulatable();
    if (modulatable)
    {
        ramps[2].aim (left->modulation);
        ramps[3].aim (right->modulation);
    }

    pending_blend.source = nullptr;
    auto* v = values.getWritePointer (0);
    const bool sources_rest = ! ramps[0].is_running() && ! ramps[1].is_running() && ! ramps[2].is_running()
                              && ! ramps[3].is_running();
    if (morph_modulated && ramp6_steps_copy < 1 && sources_rest)
    {
        // The usual state under a morph LFO: the position is the LFO itself and the sources
        // rest, so each sample is a plain blend (the loop below gives the same values), left
        // for the first reader.
        pending_blend = { source, ramps[0].output, ramps[1].output, count };
        if (count > 0)
        {
            position.current = position.output = position.target = source[count - 1];
            position.counter = 0;
        }
    }
    else
    {
        // Locals: stores to the value buffers could otherwise alias the ramps' members.
        LinearRamp r[5] = { ramps[0], ramps[1], ramps[2], ramps[3], ramps[4] };
        int countdown = ramp6_steps_copy;
        auto& pos_ramp = r[4];
        for (int i = 0; i < count; ++i)
        {
            float pos;
            if (morph_modulated)
                pos = follow (pos_ramp, countdown, source[i], steps);
            else
            {
                pos_ramp.aim (morph_amount);
                pos_ramp.tick();
                pos = pos_ramp.output = juce::jlimit (0.0f, 1.0f, pos_ramp.output);
            }
            for (int k = 0; k < 4; ++k)
                r[k].tick();
            v[i] = juce::jlimit (min_value, max_value, (1.0f - pos) * r[0].output + pos * r[1].output);
        }
        for (int k = 0; k < 5; ++k)
            ramps[k] = r[k];
        ramp6_steps_copy = countdown;
    }
    if (! morph_modulated)
        ramp6_steps_copy = steps;
    value_ramp.filled = false;
    if (count > 0)
        parameter->get_runtime_info()->last_block_value = value_at_sample (count - 1);
}

void SmoothedParameter::write_pending_blend() noexcept
{
    using zel::Lanes4;
    const float* source = pending_blend.source;
    const int count = pending_blend.count;
    pending_blend.source = nullptr;
    auto* v = values.getWritePointer (0);
    const Lanes4 one (1.0f), low (min_value), high (max_value);
    const float l0 = pending_blend.left, r0 = pending_blend.right;
    const Lanes4 vl0 (l0), vr0 (r0);
    int i = 0;
#if ZEL_BLEND_AVX
    if (wide_lanes && zel::cpu_has_avx)
        i = blend_avx (source, v, count, l0, r0, min_value, max_value);
#endif
    for (; i + 4 <= count; i += 4)
    {
        const Lanes4 pos = Lanes4::load_unaligned (source + i);
        const Lanes4 x = (one - pos) * vl0 + pos * vr0;
        select (x < low, low, select (high < x, high, x)).store_unaligned (v + i);
    }
    for (; i < count; ++i)
        v[i] = juce::jlimit (min_value, max_value, (1.0f - source[i]) * l0 + source[i] * r0);
}
