/*
 * Keeps a phase in radians that each tick() advances by a fixed increment and looks up in a table
 * it does not own. set_frequency() derives the increment from the sample rate and runs again when
 * that rate changes, leaving the phase alone so that the wave goes on without a jump.
 */
#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/ZelDsp.h"

// Free-running sine read from the shared sine table.
class zel_SineWaveAutonom : public RuntimeListener
{
public:
    zel_SineWaveAutonom (RuntimeNotifyer* n, const float* table, double frequency_hz, float start_phase = 0.0f)
        : RuntimeListener (n), sine (table), phase (start_phase)
    {
        set_frequency (frequency_hz);
    }

    void sample_rate_or_block_changed() override { set_frequency (frequency); }

    void set_frequency (double f) noexcept
    {
        frequency = f;
        // At 0 the increment keeps its last value, so the phase goes on at the earlier speed.
        if (f != 0.0)
            increment = (float) (2.0 * 3.141592653589793 * f / sample_rate);
    }

    float tick() noexcept
    {
        phase += increment;
        wrapped = false;
        // One subtraction suffices while the frequency is at most the sample rate. `wrapped` is
        // true only for the tick that starts a new cycle.
        if (phase > zel::two_pi)
        {
            phase -= zel::two_pi;
            wrapped = true;
        }
        last = zel::table_lookup (sine, phase);
        return last;
    }

    const float* sine;
    double frequency = 0.0;
    float increment = 0.0f;
    float phase = 0.0f;
    bool wrapped = false;
    float last = 0.0f;
};
