/*
 * Renders one of the two tuned oscillators into its channel of osc_outputs, in runs of at most
 * ShapeRun::size samples. Each run first works out the pitch of its samples, then steps phase and
 * sync one sample at a time while queuing shapes, then evaluates the queued shapes, and last adds
 * FM and the declick fade. It reads cycle_starts and fm_modulator from the data buffer, so both
 * must already hold this segment.
 */
#include "zelinde/core/dsp/SecondOSC.h"

#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/FMOscData.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>

SecondOSC::SecondOSC (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b, int i)
    : OscillatorCore (n, sd, b, sd->oscs[i].get()), index (i)
{
}

void SecondOSC::sample_rate_or_block_changed()
{
    if (last_frequency != 0.0)
    {
        // Increment and period both depend on the rate, so they are rebuilt for the same
        // frequency. The guard keeps out a frequency of 0, for which the period would be infinite.
        cycle.set_frequency (last_frequency);
        generator.set_period (cycle.period);
    }
}

void SecondOSC::reset() noexcept
{
    restart_phase();
    glide_remaining = 0;
    glide_step = 0.0f;
    waiting_for_sync = false;
}

void SecondOSC::restart_at_cycle_start() noexcept
{
    cycle.phase = cycle.half_phase = 0.0;
    cycle.cycle_start = true;
}

void SecondOSC::process (int, int count) noexcept
{
    // The tuning takes its modulation before the value pointers are fetched below. It reads LFO
    // channel index, so the voice has to run that LFO before this oscillator.
    auto* tune_smoother = zel::smoother_of (own->octave);
    if (tune_smoother != nullptr)
        tune_smoother->apply_modulation (own->is_lfo_mod->is_on(), data_buffer->lfo_outputs.getReadPointer (index),
                                         count);

    const float* wave = zel::values_of (own->wave);
    const float* power = zel::values_of (own->fm_power);
    const float* tune = zel::values_of (own->octave);
    const float* fm_phase = zel::values_of (fm->fm_phase);
    const bool lfo_mod = own->is_lfo_mod->is_on();
    const bool sync = own->sync->is_on();
    const auto* master_starts = data_buffer->cycle_starts.getReadPointer (0);
    const auto* modulator = data_buffer->fm_modulator.getReadPointer (0);
    auto* out = data_buffer->osc_outputs.getWritePointer (index);

    // FM, the declick fade and the output of sample i.
    auto finish = [&] (int i, float r) {
        r = apply_fm (r, zel::value_at (power, own->fm_power, i), zel::value_at (fm_phase, fm->fm_phase, i), modulator[i]);
        // The counter drops before it is used: with a fade_length of 4 and 4 samples remaining,
        // the old output weighs 3/4, 2/4 and 1/4, and the fourth sample is wholly new.
        if (fade_remaining > 0 && --fade_remaining >= 1)
        {
            const float k = (float) fade_remaining / fade_length;
            r = k * fade_from + (1.0f - k) * r;
        }
        out[i] = r;
        last_output = r;
    };
    // A plain sine needs no impulse train.
    const bool sine_only = is_sine_only (wave, count);
    ShapeRun shapes;
    PitchRun pitches;
    float tunes[ShapeRun::size], raw[ShapeRun::size], power_run[ShapeRun::size], phase_run[ShapeRun::size];
    // A run without the declick fade takes its FM in one pass.
    auto finish_run = [&] (int base, int len) {
        // A fade that ends inside the run needs no split, because finish() stops blending once the
        // counter reaches 0.
        if (fade_remaining > 0)
        {
            for (int j = 0; j < len; ++j)
                finish (base + j, raw[j]);
            return;
        }
        apply_fm_run (out + base, raw, run_values (power, own->fm_power, base, len, power_run),
                      run_values (fm_phase, fm->fm_phase, base, len, phase_run), modulator + base, len);
        last_output = out[base + len - 1];
    };
    for (int base = 0; base < count; base += ShapeRun::size)
    {
        const int len = std::min (ShapeRun::size, count - base);
        begin_pitches (pitches);
        for (int j = 0; j < len; ++j)
        {
            const float t = zel::value_at (tune, own->octave, base + j);
            tunes[j] = t;
            // Noted before next_note() is called, so the flag tells whether a glide was pending as
            // this sample began.
            pitches.gliding[j] = glide_remaining > 0;
            queue_pitch (pitches, j, next_note (t));
            last_tune = t;
        }
        work_out_pitches (pitches);
        for (int j = 0; j < len; ++j)
        {
            const int i = base + j;
            const float t = tunes[j];
            const bool gliding = pitches.gliding[j];
            apply_pitch (pitches, j);

            // A sample that waits for sync queues no shape and stays at 0.
            skip_shape (shapes, j);
            raw[j] = 0.0f;
            if (! waiting_for_sync)
            {
                cycle.advance();
                if (sine_only)
                    raw[j] = zel::table_lookup (sine, (float) (0.0 + cycle.phase));
                else
                    queue_shape (shapes, j, zel::value_at (wave, own->wave, i), 0.0);
                if (cycle.cycle_start)
                {
                    // At 0, 24 and -24 semitones the frequency ratio is 1, 4 or 1/4, so one
                    // alignment to oscillator 1 lasts. Any other tuning puts locked_tune back to
                    // -25, which equals none of the three, so a later return to one of them aligns
                    // afresh.
                    const bool exact = t == 0.0f || t == 24.0f || t == -24.0f;
                    if (! exact)
                        locked_tune = -25.0f;
                    if (! lfo_mod)
                    {
                        // With sync on, an inexact tuning stops after each of its cycles until
                        // oscillator 1 starts one. With sync off, an exact tuning waits only once:
                        // going from 7 to 24 semitones sets locked_tune to 24 at the next cycle
                        // start, and the cycles after that run freely.
                        if (sync && ! exact)
                            waiting_for_sync = true;
                        else if (! sync && ! gliding && exact && t != locked_tune)
                        {
                            locked_tune = t;
                            waiting_for_sync = true;
                        }
                    }
                }
            }
            // Tested after the sample's own step, so the phase moves again from the next sample,
            // and a wait that began on this very sample is lifted at once.
            if (master_starts[i] != 0.0f)
                waiting_for_sync = false;
        }

        if (! sine_only)
        {
            work_out_impulses (shapes);
            BandLimitedGenerator g = generator;
            for (int j = 0; j < len; ++j)
                raw[j] = shapes.active[j] ? shape_at (shapes, j, g) : 0.0f;
            // The run worked on a local copy, so its state must be stored for the next run to
            // carry on from.
            generator = g;
        }
        finish_run (base, len);
    }
}
