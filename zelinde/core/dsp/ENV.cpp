#include "zelinde/core/dsp/ENV.h"

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>

namespace
{
// Reads a smoothed per-sample value when the parameter has a prepared buffer, else its value.
float value_at (const Parameter* p, int index) noexcept
{
    if (auto* s = p->get_runtime_info()->smoothed_parameter)
        if (index >= 0 && index < s->num_values())
            return s->value_at_sample (index);
    return p->value;
}
// True when every value equals x; four at a time, as the sustain usually rests.
bool all_equal (const float* v, int count, float x) noexcept
{
    using zel::Lanes4;
    const Lanes4 target (x);
    int n = 0;
    for (; n + 4 <= count; n += 4)
        if (! all (Lanes4::load_unaligned (v + n) == target))
            return false;
    for (; n < count; ++n)
        if (! (v[n] == x))
            return false;
    return true;
}
} // namespace

ENV::ENV (RuntimeNotifyer* n, ZelindeSynthData* sd, ENVData* d, const float* s, const float* c, const float* e)
    : RuntimeListener (n), sine (s), cosine (c), exponential (e), synth_data (sd), data (d)
{
}

float ENV::sustain_at (int index) const noexcept
{
    return use_set_values ? data->sustain->value.load() : value_at (data->sustain, index);
}
float ENV::shape_at (int index) const noexcept { return use_set_values ? data->shape->value.load() : value_at (data->shape, index); }

float ENV::time_of (float v) const noexcept { return zel::env_time_to_samples (v, sample_rate); }

void ENV::reset_to_idle() noexcept
{
    state = idle;
    last_sustain = 0.0f;
    track_target = track_level = false;
    start_level = 0.0f;
    curve = 2;
    target = 0.0f;
    increment = 0.0f;
    length = 0.0f;
    hold = false;
    remaining = 0;
}

void ENV::begin_segment (float to, float samples, int curve_form, int next_state, int index) noexcept
{
    start_level = level;
    target = to;
    shape_mix = (shape_at (index) + 1.0f) * 0.5f * 0.9f + 0.1f;
    length = samples;
    phase = 0.0f;
    start_phase = 4.712389f;
    curve = curve_form;
    hold = false;
    remaining = std::max (1, (int) length);
    increment = 3.1415927f / (float) remaining;
    state = next_state;
}

int ENV::enter_next_phase (int index, bool forced) noexcept
{
    switch (state)
    {
        case start_requested:
            if (data->decay->value > 0.0f)
            {
                begin_segment (1.0f, time_of (data->attack->value), 0, attack_running, index);
                track_target = false;
            }
            else
            {
                begin_segment (sustain_at (index), time_of (data->attack->value), 0, attack_running, index);
                track_target = true;
            }
            track_level = false;
            break;

        case attack_running:
            if (data->decay->value > 0.0f)
            {
                begin_segment (sustain_at (index), time_of (data->decay->value), 1, decay_running, index);
                track_target = true;
                break;
            }
            [[fallthrough]];

        case decay_running:
        {
            const float h = data->retrigger->value;
            start_level = level;
            target = sustain_at (index);
            shape_mix = (shape_at (index) + 1.0f) * 0.5f * 0.9f + 0.1f;
            if (h >= 1.0f)
            {
                length = time_of (h);
                curve = 2;
                remaining = 0;
                increment = 0.0f;
                hold = true;
            }
            else
            {
                length = std::max (time_of (h), 20.0f);
                curve = 1;
                start_phase = 4.712389f;
                remaining = (int) length;
                increment = 3.1415927f / (float) remaining;
                hold = false;
            }
            phase = 0.0f;
            track_target = false;
            track_level = true;
            state = hold_running;
            break;
        }

        case hold_running:
            if (forced)
            {
                begin_segment (0.0f, time_of (data->release->value), 1, release_running, index);
                track_target = track_level = false;
            }
            else
            {
                state = start_requested;
                enter_next_phase (0, false);
            }
            break;

        default:
            track_target = false;
            state = idle;
            break;
    }
    return state;
}

void ENV::process (float* out, int count) noexcept
{
    auto* sustain_values = data->sustain->get_runtime_info()->smoothed_parameter;
    const float* sus = ! use_set_values && sustain_values != nullptr && sustain_values->num_values() >= count
                           ? sustain_values->read_values()
                           : nullptr;
    // Written through a local chunk: stores into `out` could alias the members, which would
    // send the envelope's state through memory on every sample.
    constexpr int chunk_size = 64;
    for (int base = 0; base < count; base += chunk_size)
    {
        float chunk[chunk_size];
        const int end = std::min (count, base + chunk_size);
        // Holding at its level or idle, with the sustain at rest: every sample of the chunk
        // lands on the target, as the loop below would.
        if ((hold || state == idle) && remaining <= 1)
        {
            if (sus != nullptr ? all_equal (sus + base, end - base, last_sustain) : data->sustain->value.load() == last_sustain)
            {
                remaining = 0;
                level = target;
                if (state == idle)
                    track_target = false;
                std::fill (out + base, out + end, level);
                continue;
            }
        }
        for (int n = base; n < end; ++n)
        {
            const float s = sus != nullptr ? sus[n] : data->sustain->value.load();
            if (s != last_sustain)
            {
                last_sustain = s;
                if (track_target)
                    target = s;
                else if (track_level)
                    level = target = s; // the hold re-asserts its target every sample: move both
            }

            if (--remaining < 1)
            {
                remaining = 0;
                level = target;
            }
            else if (increment != 0.0f)
            {
                phase += increment;
                const float x = start_phase + (phase + zel::table_lookup (cosine, start_phase + phase)) * (1.0f - shape_mix)
                                + phase * zel::table_lookup (exponential, phase) * shape_mix;
                const float y = zel::table_lookup (sine, x);
                if (curve == 0)
                    level = (y + 1.0f) * 0.5f * (target - start_level) + start_level;
                else if (curve == 1)
                    level = start_level - (y + 1.0f) * 0.5f * (start_level - target);
            }
            chunk[n - base] = level;

            if (! hold && remaining < 1)
                enter_next_phase (n, false);
        }
        std::copy (chunk, chunk + (end - base), out + base);
    }
    shown_level = level;
}
