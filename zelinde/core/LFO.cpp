/*
 * Computes a tempo-synced LFO block in the range 0 to 1, morphing from a sine to a steep, nearly
 * square shape. The phase of each sample comes from its position instead of an accumulator, so a
 * block can start anywhere. Groups of four samples go through SIMD lanes and the remainder through
 * an equivalent scalar loop; phase and last_output keep the state of the final sample.
 */
#include "zelinde/core/LFO.h"

#include "zelinde/core/Lanes4.h"
#include "zelinde/core/LFOData.h"
#include "zelinde/core/RuntimeInfo.h"
#include "zelinde/core/SmoothedParameter.h"
#include "zelinde/core/ZelDsp.h"

#include <algorithm>
#include <cmath>

LFO::LFO (RuntimeNotifyer* n, const float* s, DataBuffer* b, LFOData* d, RuntimeInfo* r)
    : RuntimeListener (n), sine (s), data_buffer (b), data (d), runtime_info (r)
{
}

void LFO::process (float* out, int start, int count, bool absolute) noexcept
{
    // An empty block has no last sample to read at the end, so it leaves the state untouched.
    if (count <= 0)
        return;
    const float bars = zel::lfo_speed_to_bars ((float) data->speed->get_int_value());
    // Absolute mode ties the phase to the effective position; otherwise start alone sets it.
    double i = absolute ? (double) (runtime_info->effective_position + start) : (double) start;
    const float g = std::max (1.0f, bars);
    // The floor of 1 keeps the division below defined when the tempo is zero.
    const double tempo = std::max (1.0, runtime_info->tempo.load (std::memory_order_relaxed));
    // Cycles per sample, with four beats to a bar: 120 BPM is half a bar per second, so one bar at
    // 48000 Hz gives 1 / 96000.
    const auto increment = (float) (1.0 / ((1.0 / (tempo * 0.25 / 60.0)) * sample_rate * (double) bars));

    auto* ws = data->wave->get_runtime_info()->smoothed_parameter;
    auto* ps = data->phase->get_runtime_info()->smoothed_parameter;
    // The smoothed buffer is used only if it covers the whole block; otherwise the parameter's
    // plain value applies to every sample.
    const float* wave = ! use_set_values && ws != nullptr && ws->values.getNumSamples() >= count ? ws->values.getReadPointer (0) : nullptr;
    const float* offs = ! use_set_values && ps != nullptr && ps->values.getNumSamples() >= count ? ps->values.getReadPointer (0) : nullptr;

    // Four samples per step; the positions are converted one by one, as the scalar form does.
    using zel::Lanes4;
    namespace ln = zel::lanes;
    const Lanes4 two_pi (zel::two_pi), one (1.0f), half (0.5f), gain (g);
    int n = 0;
    for (; n + 4 <= count; n += 4)
    {
        alignas (16) float xs[4];
        for (auto& x : xs)
        {
            x = (float) i * increment;
            i += 1.0;
        }
        const Lanes4 x = Lanes4::load (xs);
        const Lanes4 ph = x - ln::floor (x);
        const Lanes4 p = offs != nullptr ? Lanes4::load_unaligned (offs + n) : Lanes4 (data->phase->value);
        const Lanes4 w = wave != nullptr ? Lanes4::load_unaligned (wave + n) : Lanes4 (data->wave->value);
        alignas (16) float arg[4];
        (p * two_pi + ph * two_pi).store (arg);
        const Lanes4 s (zel::table_lookup (sine, arg[0]), zel::table_lookup (sine, arg[1]), zel::table_lookup (sine, arg[2]),
                        zel::table_lookup (sine, arg[3]));
        // Without the shaped part its product is a zero, whose sign the output's offset drops.
        const Lanes4 shaped = all (w == Lanes4()) ? Lanes4() : ln::fast_atan (s * Lanes4 (250.0f) * gain) * Lanes4 (0.6451612903225806f) * w;
        // The shaped part can overshoot slightly, as pi/2 times 0.64516 is about 1.013, so the
        // clamp keeps the output within 0 to 1.
        const Lanes4 o = ln::clamp (shaped + (one - w) * s, -1.0f, 1.0f);
        ((o + one) * half).store_unaligned (out + n);
        phase = ph[3];
    }
    // Takes the last one to three samples: a count of 10 leaves two. The maths must match the
    // lanes, or a step would appear at the join.
    for (; n < count; ++n)
    {
        const float x = (float) i * increment;
        phase = x - std::floor (x);
        const float p = offs != nullptr ? offs[n] : data->phase->value.load();
        const float w = wave != nullptr ? wave[n] : data->wave->value.load();
        const float s = zel::table_lookup (sine, p * zel::two_pi + phase * zel::two_pi);
        const float o = zel::clamp_bipolar (zel::fast_atan (s * 250.0f * g) * 0.6451612903225806f * w + (1.0f - w) * s);
        out[n] = (o + 1.0f) * 0.5f;
        i += 1.0;
    }
    last_output = out[count - 1];
}
