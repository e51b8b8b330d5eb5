#pragma once

#include "zelinde/core/dsp/AnalogFilter.h"

#include <memory>

// Two ladders of one filter row with the type rule, and a copy of the old pair that a type
// change crossfades from over 0.2 s plus 50 samples.
class LadderPair
{
public:
    LadderPair (RuntimeNotifyer* n, bool with_fade_copy);

    void set_type (int t) noexcept;
    void set_coefficients (float cutoff, float resonance) noexcept;
    void take_coefficients (const AnalogFilter& source) noexcept
    {
        for (auto* f : { &a, &b })
        {
            f->p = source.p;
            f->k = source.k;
            f->r = source.r;
            f->res = source.res;
        }
        if (fade_copy != nullptr && fade_remaining > 0)
            fade_copy->take_coefficients (source);
    }
    float filter (float x) noexcept { return filter_by_type (type, x); }
    float fade (float x, float y) noexcept;
    int fade_length() const noexcept { return 50 + (int) (0.2 * a.sample_rate); }

    AnalogFilter a;
    AnalogFilter b;
    std::unique_ptr<LadderPair> fade_copy;
    int type = 8;
    int old_type = 8;
    int fade_remaining = 0;

private:
    float filter_by_type (int t, float x) noexcept;
};
