/*
 * Works out the ladder's coefficients and clears or copies its running state.
 */
#include "zelinde/core/dsp/AnalogFilter.h"

#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>

void AnalogFilter::compute (float f, float resonance) noexcept
{
    // Since k is 2p - 1, each stage has unit gain at DC: 2p / (1 + k) = 1. At f = 0, p is 0, k is
    // -1 and r is about 3.97 times the resonance.
    f = std::clamp (f, 0.0f, zel::ladder_max_frequency_ratio);
    p = (1.8f - 0.8f * f) * f;
    k = 2.0f * p - 1.0f;
    const float t = (1.0f - p) * 1.386249f;
    r = (6.0f * t + t * t + 12.0f) * resonance / (t * t + 12.0f - 6.0f * t);
}

void AnalogFilter::clear_state() noexcept
{
    y1 = y2 = y3 = y4 = 0.0f;
    x_old = y1_old = y2_old = y3_old = 0.0f;
    silent_count = 0;
}

void AnalogFilter::copy_from (const AnalogFilter& o) noexcept
{
    p = o.p;
    k = o.k;
    r = o.r;
    y1 = o.y1;
    y2 = o.y2;
    y3 = o.y3;
    y4 = o.y4;
    x_old = o.x_old;
    y1_old = o.y1_old;
    y2_old = o.y2_old;
    y3_old = o.y3_old;
    cutoff_key = o.cutoff_key;
    res = o.res;
    res_key = o.res_key;
    silent_count = o.silent_count;
}
