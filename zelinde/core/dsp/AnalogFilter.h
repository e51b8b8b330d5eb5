/*
 * Filters one sample at a time through four one-pole stages, with the last stage fed back into the
 * input. A set call must come before the filtering calls; it works out p, k and r only when its
 * arguments or the sample rate changed. Both filter calls share one state, so an instance serves
 * one signal.
 */
#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>

// Four-stage resonant ladder with a soft-clipped last stage; skips work after 50 silent samples.
class AnalogFilter : public RuntimeListener
{
public:
    explicit AnalogFilter (RuntimeNotifyer* n) : RuntimeListener (n) {}

    void sample_rate_or_block_changed() override
    {
        // The coefficients depend on the sample rate, so dirty makes the next set call recompute
        // even when its arguments are unchanged.
        clear_state();
        dirty = true;
    }

    void set_coefficients (float cutoff, float resonance) noexcept;
    // The equalizer's form: a top frequency in hertz and the resonance used as is.
    void set_band (float frequency_hz, float resonance) noexcept;

    float low_pass (float x) noexcept;
    float high_pass (float x) noexcept;
    void clear_state() noexcept;
    void copy_from (const AnalogFilter& other) noexcept;

    float p = 1.0f, k = 1.0f, r = 1.0f;
    float y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f;
    float x_old = 0.0f, y1_old = 0.0f, y2_old = 0.0f, y3_old = 0.0f;
    float cutoff_key = 1000.0f;
    float res = 1.0f;
    float res_key = 0.99999f;
    bool dirty = true;
    int silent_count = 0;

private:
    void run_ladder (float u) noexcept;
    void compute (float f, float resonance) noexcept;
};

// Inline: the ladders run per sample in the hottest loops of the voice.
inline void AnalogFilter::set_coefficients (float c, float q) noexcept
{
    if (! dirty && c == cutoff_key && q == res_key)
        return;
    dirty = false;
    cutoff_key = c;
    res_key = q;
    // The key above holds the unscaled q, so the comparison works on what callers pass. The floor
    // keeps res above zero when q is 0.
    res = std::max (q * 0.99999f, 1e-5f);
    compute (zel::cutoff_to_hz (c) / (float) sample_rate, res);
}

inline void AnalogFilter::set_band (float hz, float q) noexcept
{
    if (! dirty && hz == cutoff_key && q == res_key)
        return;
    dirty = false;
    cutoff_key = hz;
    res_key = q;
    compute (hz / (float) sample_rate, q);
}

inline void AnalogFilter::run_ladder (float u) noexcept
{
    // Each stage needs the previous stage's new output and its output from one sample ago, so the
    // old values may be overwritten only after all four stages have run.
    y1 = p * u + p * x_old - k * y1;
    y2 = p * y1 + p * y1_old - k * y2;
    y3 = p * y2 + p * y2_old - k * y3;
    y4 = p * y3 + p * y3_old - k * y4;
    y4 = zel::flush (zel::ladder_saturate (y4));
    x_old = u;
    y1_old = y1;
    y2_old = y2;
    y3_old = y3;
}

inline float AnalogFilter::low_pass (float x) noexcept
{
    x = zel::flush (x);
    if (x == 0.0f && y4 == 0.0f)
    {
        // The first 49 silent samples still run the ladder, so the inner stages can decay. From
        // the 50th on the output is 0, and pinning the count keeps it from overflowing.
        if (++silent_count >= 50)
        {
            silent_count = 50;
            return 0.0f;
        }
    }
    else
        silent_count = 0;

    run_ladder (x - r * y4);
    return zel::flush (zel::soft_clip (zel::soft_sum (y4, y3 * res)));
}

inline float AnalogFilter::high_pass (float x) noexcept
{
    x = zel::flush (x);
    if (x == 0.0f && y4 == 0.0f)
    {
        if (++silent_count >= 50)
        {
            silent_count = 50;
            return 0.0f;
        }
    }
    else
        silent_count = 0;

    // The high pass is the fed-back input minus the fourth stage, so u is kept for the subtraction
    // below.
    const float u = zel::flush (x - r * y4);
    run_ladder (u);
    return zel::flush (std::clamp (u - y4, -1.0f, 1.0f));
}
