/*
 * Runs each sample through two ladders in the order its type selects. A type change first copies
 * the old pair, then blends from that copy's output to the new one over fade_length() samples.
 */
#include "zelinde/core/dsp/LadderPair.h"

#include "zelinde/core/dsp/ZelDsp.h"

LadderPair::LadderPair (RuntimeNotifyer* n, bool with_copy) : a (n), b (n)
{
    // The copy is built without a copy of its own, which ends the recursion.
    if (with_copy)
        fade_copy = std::make_unique<LadderPair> (n, false);
}

void LadderPair::set_coefficients (float cutoff, float resonance) noexcept
{
    a.set_coefficients (cutoff, resonance);
    b.set_coefficients (cutoff, resonance);
}

void LadderPair::set_type (int t) noexcept
{
    if (t == type)
        return;
    // Type 5 bypasses both ladders, so their state is stale and is cleared instead of copied.
    if (type == 5)
    {
        a.clear_state();
        b.clear_state();
    }
    else if (fade_copy != nullptr)
    {
        fade_copy->a.copy_from (a);
        fade_copy->b.copy_from (b);
    }
    a.dirty = b.dirty = true;
    fade_remaining = fade_length();
    if (fade_copy != nullptr)
        fade_copy->type = type;
    old_type = type;
    type = t;
}

float LadderPair::filter_by_type (int t, float x) noexcept
{
    switch (t)
    {
        case 1:
        case 6:
        case 7:
        {
            const float lb = b.low_pass (x);
            return zel::soft_sum (lb, a.low_pass (lb));
        }
        case 2:
        case 4: return a.high_pass (zel::soft_clip (x));
        case 3: return 2.0f * a.low_pass (b.high_pass (x));
        default: return x;
    }
}

float LadderPair::fade (float x, float y) noexcept
{
    if (fade_remaining < 1 || fade_copy == nullptr)
        return y;
    float o;
    switch (fade_copy->type)
    {
        case 1:
        case 6:
        case 2:
        case 4:
        case 3: o = fade_copy->filter_by_type (fade_copy->type, x); break;
        default: o = x; break; // 5, 7 and the initial 8 fade out as the dry input
    }
    // The weight starts at 1, all old sound, and ends at 1/9650 at 48 kHz.
    const float w = (float) fade_remaining / (float) fade_length();
    --fade_remaining;
    return (1.0f - w) * y + w * o;
}
