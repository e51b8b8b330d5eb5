#pragma once

#include "zelinde/core/dsp/SinePair.h"

#include <cmath>

// Closed-form band-limited saw and square from impulse trains of the current period.
struct BandLimitedGenerator
{
    void set_period (double p) noexcept
    {
        period = p;
        saw_count = 2.0 * std::floor (p / 2.0) + 1.0;
        square_count = 2.0 * (std::floor (p / 4.0) + 1.0);
        saw_offset = (1.5707963267948966) / (0.9 * p);
        square_offset = 3.141592653589793 / p;
        dc = 1.0 / p;
    }

    // The impulse trains hold no state: a block can work them out for all its samples before
    // the integrators sum them in order.
    // One impulse from s = sin (a) and the ratio sin (count a) / (q s), q being the period
    // for the saw and half of it for the square.
    static double impulse_of (double s, double ratio, double a, bool square) noexcept
    {
        if (square)
            return std::abs (s) < 2.220446049250313e-16 ? ((a < 0.0001 || a > 6.2830853071795865) ? 1.0 : -1.0) : ratio;
        return std::abs (s) <= 2.220446049250313e-16 ? 1.0 : ratio;
    }

    static double impulse (double a, double count, double q, bool square) noexcept
    {
        double s, sn;
        zel::sine_pair (a, count * a, s, sn);
        return impulse_of (s, sn / (q * s), a, square);
    }

    float integrate_saw (double b, double dc_now) noexcept
    {
        saw_value = b + saw_integrator - dc_now;
        saw_integrator = saw_value * 0.995;
        return (float) saw_value;
    }

    float integrate_square (double b) noexcept
    {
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
