/*
 * Builds both waveforms by summing a band-limited pulse train, a ratio of two sines, in a leaky
 * integrator. Call set_period before generating; it leaves the integrator state alone, so a pitch
 * change carries on from the current level.
 */
#pragma once

#include "zelinde/core/SinePair.h"

#include <cmath>

// Closed-form band-limited saw and square from impulse trains of the current period.
struct BandLimitedGenerator
{
    void set_period (double p) noexcept
    {
        period = p;
        // The saw count is odd and the square count even: a period of 100 gives 101 and 52.
        saw_count = 2.0 * std::floor (p / 2.0) + 1.0;
        square_count = 2.0 * (std::floor (p / 4.0) + 1.0);
        saw_offset = (1.5707963267948966) / (0.9 * p);
        square_offset = 3.141592653589793 / p;
        dc = 1.0 / p;
    }

    float saw (double half_phase, double shift) noexcept
    {
        const double a = half_phase + shift - saw_offset;
        double s, sn;
        zel::sine_pair (a, saw_count * a, s, sn);
        const double b = std::abs (s) <= 2.220446049250313e-16 ? 1.0 : sn / (period * s);
        // Subtracting dc, 1 / period, takes out the pulses' mean, which would otherwise build up
        // in the integrator.
        saw_value = b + saw_integrator - dc;
        saw_integrator = saw_value * 0.995;
        return (float) saw_value;
    }

    float square (double phase, double shift) noexcept
    {
        const double a = phase + shift - square_offset;
        double s, sn;
        zel::sine_pair (a, square_count * a, s, sn);
        double b;
        // The ratio is 0/0 here, so its limit is used: +1 near 0 or 2 pi, -1 near pi.
        if (std::abs (s) < 2.220446049250313e-16)
            b = (a < 0.0001 || a > 6.2830853071795865) ? 1.0 : -1.0;
        else
            b = sn / ((period * 0.5) * s);
        square_value = square_value * 0.999 + b;
        return (float) square_value;
    }

    void reset() noexcept { saw_value = saw_integrator = square_value = 0.0; }

    double period = 100.0;
    double saw_count = 1.0;
    double square_count = 2.0;
    double saw_offset = 0.0;
    double square_offset = 0.0;
    double dc = 0.01;
    double saw_value = 0.0;
    double saw_integrator = 0.0;
    double square_value = 0.0;
};
