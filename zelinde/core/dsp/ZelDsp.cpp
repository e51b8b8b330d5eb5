/*
 * Turns control values and table indices into frequencies, sample counts, bar lengths and speed
 * factors, and offers small helpers on parameters and listeners. The conversions keep no state,
 * and the table lookups answer an index outside their table with a fixed value or a formula.
 */
#include "zelinde/core/dsp/ZelDsp.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"

#include <algorithm>

namespace zel
{
// Exponential sweep: v = 0 gives 35 Hz and v = 1 about 22000 Hz.
float cutoff_to_hz (float v) noexcept { return (std::exp (4.0f * v) - 1.0f) / 53.5982f * 21965.0f + 35.0f; }

float env_time_to_samples (float v, double sample_rate) noexcept
{
    // Runs from 1 ms at v = 0 to about 5000 ms at v = 1. The floor of 10 samples below keeps the
    // shortest times from coming near zero length.
    const float ms = (std::exp (4.0f * v) - 1.0f) / 53.5982f * 4999.0f + 1.0f;
    return (float) std::max (10, (int) (ms * 0.001f * (float) sample_rate));
}

int ms_to_samples (float ms, double sample_rate) noexcept { return (int) (ms * 0.001f * (float) sample_rate); }

float eq_band_bottom_frequency (int band) noexcept
{
    // Each entry equals the top of the band below it, so a change here has to be made in
    // eq_band_top_frequency() too. An index outside 0 to 5 means the highest band, which reaches
    // up to half the sample rate.
    static const float f[] = { 20.6f, 82.41f, 164.81f, 329.63f, 659.25f, 1318.51f };
    return band >= 0 && band < 6 ? f[band] : 2637.02f;
}

float eq_band_top_frequency (int band, double sample_rate) noexcept
{
    static const float f[] = { 82.41f, 164.81f, 329.63f, 659.25f, 1318.51f, 2637.02f };
    return band >= 0 && band < 6 ? f[band] : (float) (sample_rate * 0.5);
}

float lfo_speed_to_bars (float x) noexcept
{
    static const float bars[] = { 16.0f, 12.0f, 8.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.75f, 0.5f, 0.33333334f,
                                  0.25f, 0.125f, 0.083333336f, 0.0625f, 0.041666668f, 0.03125f, 0.015625f, 0.0078125f };
    if (x <= 0.0f)
        return 16.0f;
    if (x >= 17.0f)
        return 1.0f;
    // Interval (n - 1, n] is closed at its top.
    const int n = (int) std::ceil (x);
    // x = 2.5 gives n = 3 and frac = 0.5, halfway between 8 and 4 bars, hence 6; x = 3 gives frac
    // = 1 and exactly 4 bars.
    const float frac = x - (float) (n - 1);
    return bars[n - 1] + (bars[n] - bars[n - 1]) * frac;
}

double delay_time_factor (int index) noexcept
{
    static const double f[] = { 1.0 / 1024, 1.0 / 512, 1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 48, 1.0 / 32,
                                1.0 / 24,   1.0 / 16,  1.0 / 12,  1.0 / 8,   1.0 / 4,  3.0 / 8,  1.0 / 2,
                                5.0 / 8,    3.0 / 4,   7.0 / 8,   1.0,       2.0 };
    return index >= 0 && index <= 18 ? f[index] : 4.0;
}

// Zero is the neutral setting: 3 gives 4 times the speed, -1 gives 1/2 and -14 gives 1/15.
double speed_multi_to_factor (int index) noexcept
{
    if (index >= 0 && index <= 15)
        return (double) (index + 1);
    if (index <= -1 && index >= -14)
        return 1.0 / (double) (1 - index);
    return 1.0 / 16.0;
}

float add_parameter_value (float x, const Parameter& p) noexcept { return x + p.value; }
float octave_to_semitones (const Parameter& p) noexcept { return p.value * 12.0f; }
bool is_modulatable (const Parameter& p) noexcept { return p.is_modulatable(); }

// Clearing the pointer makes a second call, and the listener's own destructor later, leave the
// list alone.
void unregister_runtime_listener (RuntimeListener& l)
{
    if (l.notifier != nullptr)
        l.notifier->listeners.removeFirstMatchingValue (&l);
    l.notifier = nullptr;
}
} // namespace zel
