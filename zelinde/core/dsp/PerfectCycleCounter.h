#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

// Main phase of an oscillator with the half-rate phase of the band-limited saw.
class PerfectCycleCounter : public RuntimeListener
{
public:
    explicit PerfectCycleCounter (RuntimeNotifyer* n) : RuntimeListener (n) {}

    void sample_rate_or_block_changed() override
    {
        if (frequency != 0.0)
            set_frequency (frequency);
    }

    void set_frequency (double f) noexcept
    {
        frequency = f;
        half_increment = pi * f / sample_rate;
        // Twice the half step exactly as 2 pi f / rate rounds (doubling commutes with rounding),
        // without a second division.
        increment = 2.0 * half_increment;
        period = sample_rate / f;
    }

    void advance() noexcept
    {
        phase += increment;
        half_phase += half_increment;
        cycle_start = false;
        if (phase > 2.0 * pi)
        {
            phase -= 2.0 * pi;
            half_phase -= 2.0 * pi;
            cycle_start = true;
        }
    }

    static constexpr double pi = 3.141592653589793;
    double frequency = 0.0;
    double increment = 0.0;
    double phase = 0.0;
    double half_increment = 0.0;
    double half_phase = 0.0;
    double period = 1.0;
    bool cycle_start = false;
};
