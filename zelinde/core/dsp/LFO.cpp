#include "zelinde/core/dsp/LFO.h"

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>
#include <cmath>

LFO::LFO (RuntimeNotifyer* n, const float* s, DataBuffer* b, LFOData* d, RuntimeInfo* r)
    : RuntimeListener (n), sine (s), data_buffer (b), data (d), runtime_info (r)
{
}

LFO::Block LFO::begin (int start, bool absolute, int count) const noexcept
{
    Block b;
    const float bars = zel::lfo_speed_to_bars ((float) data->speed->get_int_value());
    b.position = absolute ? (double) (runtime_info->effective_position + start) : (double) start;
    b.gain = std::max (1.0f, bars);
    const double tempo = std::max (1.0, runtime_info->tempo.load (std::memory_order_relaxed));
    b.increment = (float) (1.0 / ((1.0 / (tempo * 0.25 / 60.0)) * sample_rate * (double) bars));

    auto* ws = data->wave->get_runtime_info()->smoothed_parameter;
    auto* ps = data->phase->get_runtime_info()->smoothed_parameter;
    b.wave = ! use_set_values && ws != nullptr && ws->num_values() >= count ? ws->read_values() : nullptr;
    b.offsets = ! use_set_values && ps != nullptr && ps->num_values() >= count ? ps->read_values() : nullptr;
    return b;
}

// One sample at position i (sample n of the block); the four-lane form gives the same value.
float LFO::sample (const Block& b, double i, int n) noexcept
{
    const float x = (float) i * b.increment;
    phase = x - std::floor (x);
    const float p = b.offsets != nullptr ? b.offsets[n] : data->phase->value.load();
    const float w = b.wave != nullptr ? b.wave[n] : data->wave->value.load();
    const float s = zel::table_lookup (sine, p * zel::two_pi + phase * zel::two_pi);
    const float o = zel::clamp_bipolar (zel::fast_atan (s * 250.0f * b.gain) * 0.6451612903225806f * w + (1.0f - w) * s);
    return (o + 1.0f) * 0.5f;
}

void LFO::process_last (float* out, int start, int count, bool absolute) noexcept
{
    if (count <= 0)
        return;
    const Block b = begin (start, absolute, count);
    out[count - 1] = sample (b, b.position + (double) (count - 1), count - 1);
    last_output = out[count - 1];
}

void LFO::process (float* out, int start, int count, bool absolute) noexcept
{
    if (count <= 0)
        return;
    const Block b = begin (start, absolute, count);
    double i = b.position;
    const float* wave = b.wave;
    const float* offs = b.offsets;

    // Four samples per step; the positions are converted one by one, as the scalar form does.
    using zel::Lanes4;
    namespace ln = zel::lanes;
    const Lanes4 two_pi (zel::two_pi), one (1.0f), half (0.5f), gain (b.gain);
    const float increment = b.increment;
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
        const Lanes4 o = ln::clamp (shaped + (one - w) * s, -1.0f, 1.0f);
        ((o + one) * half).store_unaligned (out + n);
        phase = ph[3];
    }
    for (; n < count; ++n)
    {
        out[n] = sample (b, i, n);
        i += 1.0;
    }
    last_output = out[count - 1];
}
