#include "zelinde/core/dsp/MasterOSC.h"

#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/FMOscData.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

MasterOSC::MasterOSC (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b)
    : OscillatorCore (n, sd, b, sd->oscs[0].get()),
      modulator (n, sd->tables->sine.data(), 6.0, zel::half_pi),
      swing (n, sd->tables->sine.data(), 0.0, zel::half_pi),
      drift_random (juce::Random::getSystemRandom().nextInt64())
{
    min_glide_samples = 10;
    sample_rate_or_block_changed();
}

void MasterOSC::sample_rate_or_block_changed()
{
    hold_length = std::max (1, (int) (sample_rate * 330.0 / 22050.0));
    if (last_frequency != 0.0)
    {
        cycle.set_frequency (last_frequency);
        generator.set_period (cycle.period);
    }
}

void MasterOSC::update_modulator_rate (float fm_multi) noexcept
{
    last_fm_multi = fm_multi;
    modulator.set_frequency (cycle.frequency * (6.0 * fm_multi + 2.01));
    modulator_multiple = (int) std::floor (6.0f * fm_multi + 1.0f);
}

void MasterOSC::reset() noexcept
{
    restart_phase();
    fade_from_modulator = last_modulator;
    modulator.phase = zel::half_pi;
    modulator_cycles = 0;
    waiting_for_sync = false;
    glide_remaining = 0;
    glide_step = 0.0f;
}

void MasterOSC::process (int count) noexcept
{
    auto* shift_smoother = zel::smoother_of (fm->master_shift);
    if (shift_smoother != nullptr)
        shift_smoother->apply_modulation (own->is_lfo_mod->is_on(), data_buffer->lfo_outputs.getReadPointer (0), count);

    const float* wave = zel::values_of (own->wave);
    const float* power = zel::values_of (own->fm_power);
    const float* multi = zel::values_of (fm->fm_multi);
    const float* swing_amount = zel::values_of (fm->fm_swing);
    const float* fm_phase = zel::values_of (fm->fm_phase);
    const float* shift = zel::values_of (fm->master_shift);
    const bool fm_sync = fm->sync->is_on();

    auto* out = data_buffer->osc_outputs.getWritePointer (0);
    auto* mod_out = data_buffer->fm_modulator.getWritePointer (0);
    auto* starts = data_buffer->cycle_starts.getWritePointer (0);
    juce::FloatVectorOperations::clear (starts, count);

    // FM, the declick fade and the outputs of sample i.
    auto finish = [&] (int i, float r, float m) {
        r = apply_fm (r, zel::value_at (power, own->fm_power, i), zel::value_at (fm_phase, fm->fm_phase, i), m);
        if (fade_remaining > 0 && --fade_remaining >= 1)
        {
            const float k = (float) fade_remaining / fade_length;
            r = k * fade_from + (1.0f - k) * r;
            m = k * fade_from_modulator + (1.0f - k) * m;
        }
        out[i] = r;
        mod_out[i] = m;
        last_output = r;
        last_modulator = m;
    };
    // A plain sine needs no impulse train.
    const bool sine_only = is_sine_only (wave, count);
    ShapeRun shapes;
    PitchRun pitches;
    float raw[ShapeRun::size], mods[ShapeRun::size], power_run[ShapeRun::size], phase_run[ShapeRun::size];
    // A run without the declick fade takes its FM in one pass.
    auto finish_run = [&] (int base, int len) {
        if (fade_remaining > 0)
        {
            for (int j = 0; j < len; ++j)
                finish (base + j, raw[j], mods[j]);
            return;
        }
        apply_fm_run (out + base, raw, run_values (power, own->fm_power, base, len, power_run),
                      run_values (fm_phase, fm->fm_phase, base, len, phase_run), mods, len);
        std::copy (mods, mods + len, mod_out + base);
        last_output = out[base + len - 1];
        last_modulator = mods[len - 1];
    };
    for (int base = 0; base < count; base += ShapeRun::size)
    {
        const int len = std::min (ShapeRun::size, count - base);
        begin_pitches (pitches);
        for (int j = 0; j < len; ++j)
            queue_pitch (pitches, j, next_note (0.0f));
        work_out_pitches (pitches);
        for (int j = 0; j < len; ++j)
        {
            const int i = base + j;
            const bool new_pitch = pitches.changed[j];
            apply_pitch (pitches, j);
            const float fm_multi = zel::value_at (multi, fm->fm_multi, i);
            if (new_pitch || fm_multi != last_fm_multi)
                update_modulator_rate (fm_multi);

            cycle.advance();
            const double s = (double) zel::value_at (shift, fm->master_shift, i) * PerfectCycleCounter::pi;
            if (sine_only)
                raw[j] = zel::table_lookup (sine, (float) (s + cycle.phase));
            else
                queue_shape (shapes, j, zel::value_at (wave, own->wave, i), s);

            float m = 0.0f;
            if (! waiting_for_sync)
            {
                const float u = (1.0f - zel::table_lookup (sine, modulator.phase)) * 0.5f;
                modulator.phase += modulator.increment;
                modulator.wrapped = false;
                if (modulator.phase - zel::half_pi > zel::two_pi)
                {
                    modulator.phase -= zel::two_pi;
                    modulator.wrapped = true;
                }
                if (--hold_counter <= 0)
                {
                    hold_counter = hold_length;
                    drift_value = 2.0f * std::min (drift_random.nextFloat(), 0.9999999f) - 1.0f;
                }
                drift = 0.0009999871f * 0.05f * drift_value + 0.999f * drift;
                const float v = swing.tick();
                m = v * (u + drift);
            }

            if (modulator_cycles > modulator_multiple && fm_sync)
            {
                waiting_for_sync = ! cycle.cycle_start;
                modulator_cycles = 0;
            }
            else if (cycle.cycle_start)
            {
                waiting_for_sync = false;
                modulator_cycles = 0;
            }
            if (modulator.wrapped)
            {
                modulator.wrapped = false;
                if (! waiting_for_sync)
                    ++modulator_cycles;
                const float sw = zel::value_at (swing_amount, fm->fm_swing, i);
                swing.set_frequency (5.0 * sw);
                if (sw == 0.0f)
                {
                    swing.phase = zel::half_pi;
                    swing.increment = 0.0f;
                }
            }
            if (cycle.cycle_start)
                starts[i] = 1.0f;
            mods[j] = m;
        }

        if (! sine_only)
        {
            work_out_impulses (shapes);
            BandLimitedGenerator g = generator;
            for (int j = 0; j < len; ++j)
                raw[j] = shape_at (shapes, j, g);
            generator = g;
        }
        finish_run (base, len);
    }
}
