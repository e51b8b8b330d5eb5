/*
 * Reshapes one 2048-sample cycle in place at an amount x, working from the cycle and amount alone
 * with scratch on the stack. getFunction turns an effect type into a function pointer; the
 * function behind it scales x to the range its transform takes. Most effects then run a transform
 * from a copy of the cycle, optionally followed by a window or a mix with the source, while flip,
 * mirror, crush and smooth do their sample loops here.
 */
#include "CZIRKWaveTableEffects.h"

#include "CZIRKCycleTransforms.h"
#include "CZIRKWaveTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <juce_core/juce_core.h>

namespace
{
constexpr int N = CZIRKCycleTransforms::cycleLength;
using T = CZIRKCycleTransforms;

// Scratch for one cycle, 8 KB on the stack and uninitialised until the memcpy; window mode holds
// two at once.
struct Cycle
{
    float s[N];
};

// Runs a transform with the incoming table as source and the table (pre-filled with the
// source) as destination.
template <typename Fn>
void transformInPlace (float* table, Fn&& fn)
{
    Cycle c;
    std::memcpy (c.s, table, sizeof (c.s));
    fn (c.s, table);
}

// What follows the transform: nothing, a fade by windowCycle at a fixed 35, or adding the source
// back and normalising the peak.
enum class Pattern
{
    plain,
    window,
    mix
};

template <typename Fn>
void withPattern (float* table, Pattern pattern, Fn&& fn)
{
    Cycle c;
    std::memcpy (c.s, table, sizeof (c.s));
    fn (c.s, table);

    if (pattern == Pattern::window)
    {
        // The result is copied first so that windowCycle reads a source separate from the table it
        // writes.
        Cycle r;
        std::memcpy (r.s, table, sizeof (r.s));
        T::windowCycle (r.s, table, 0, N - 1, 35.0f);
    }
    else if (pattern == Pattern::mix)
    {
        for (int i = 0; i < N; ++i)
            table[i] += c.s[i];
        float lo = table[0], hi = table[0];
        for (int i = 1; i < N; ++i)
        {
            lo = std::min (lo, table[i]);
            hi = std::max (hi, table[i]);
        }
        // Scales the larger excursion to 1: lo = -1.6 and hi = 1.2 give g = 0.625, so the ends
        // become -1 and 0.75. A silent sum gets gain 0 instead of a division by zero.
        const float p = std::max (std::abs (lo), std::abs (hi));
        const float g = p > 0.0f ? 1.0f / p : 0.0f;
        for (int i = 0; i < N; ++i)
            table[i] *= g;
    }
}

void bend (float* t, float amount) { transformInPlace (t, [=] (const float* c, float* o) { T::bendCycle (c, o, 0, N - 1, amount); }); }
void bloat (float* t, float amount) { transformInPlace (t, [=] (const float* c, float* o) { T::bloatCycle (c, o, 0, N - 1, amount); }); }

void fxBendUp (float* t, float x) { bend (t, x * 0.990099f); }
void fxBendDown (float* t, float x) { bend (t, x * -0.990099f); }
// Bipolar: x = 0 gives -99.0099, x = 50 gives 0 and x = 100 gives +99.0099, so the neutral setting
// is 50, not 0.
void fxBendBoth (float* t, float x) { bend (t, x * 1.980198f - 99.0099f); }
void fxBloatUp (float* t, float x) { bloat (t, x * 0.990099f); }
void fxBloatDown (float* t, float x) { bloat (t, x * -0.990099f); }
void fxBloatBoth (float* t, float x) { bloat (t, x * 1.980198f - 99.0099f); }

void fxDist (float* t, float x)
{
    Cycle c;
    std::memcpy (c.s, t, sizeof (c.s));
    // Replaces the two middle samples with the mean of their outer neighbours before the bloat.
    c.s[1023] = c.s[1024] = (c.s[1022] + c.s[1025]) * 0.5f;
    std::memcpy (t, c.s, sizeof (c.s)); // the destination starts as the modified source
    T::bloatCycle (c.s, t, 0, N - 1, x * 0.990099f);
}

void hardSync (float* t, float x, Pattern p)
{
    withPattern (t, p, [=] (const float* c, float* o) { CZIRKWaveTable::stretchCycleInto (c, o, std::abs (x * 256.0f)); });
}
void fxHardSync (float* t, float x) { hardSync (t, x, Pattern::plain); }
void fxHardSyncWndw (float* t, float x) { hardSync (t, x, Pattern::window); }
void fxHardSyncMix (float* t, float x) { hardSync (t, x, Pattern::mix); }

void fxPwm (float* t, float x)
{
    withPattern (t, Pattern::plain, [=] (const float* c, float* o) { CZIRKWaveTable::squeezeCycleInto (c, o, std::abs (x * 2.5f)); });
}

void fm (float* t, float x, Pattern p)
{
    withPattern (t, p, [=] (const float* c, float* o) { T::fmCycle (c, o, 0, N - 1, x * 0.16f); });
}
void fxFm (float* t, float x) { fm (t, x, Pattern::plain); }
void fxFmWndw (float* t, float x) { fm (t, x, Pattern::window); }
void fxFmMix (float* t, float x) { fm (t, x, Pattern::mix); }

void fxFlip (float* t, float x)
{
    // At 0 the branch for whole <= 0 below would still overwrite the first sample.
    if (juce::approximatelyEqual (x, 0.0f))
        return;
    Cycle c;
    std::memcpy (c.s, t, sizeof (c.s));
    // The length of the flipped part: x = 100 gives 2047, the last index.
    const float w = std::min ((float) ((double) x * 20.47), 2047.0f);
    const auto whole = (int) w;
    if (whole <= 0)
    {
        t[0] = c.s[2047];
        return;
    }
    // Stretches the step so that the last read lands on w: x = 10 gives w = 204.7, whole = 204 and
    // a step of about 1.0034. The whole <= 0 exit above keeps this division valid.
    const float step = w / (float) whole;
    float p = 0.0f;
    for (int i = 0; (float) i <= w && i < N; ++i)
    {
        const int j = std::min ((int) p, N - 1);
        const float f = p - (float) j;
        // Holds the last index, so 2047 - j1 never goes below 0.
        const int j1 = j + 1 > 2047 ? j : j + 1;
        t[i] = f * c.s[2047 - j1] + (1.0f - f) * c.s[2047 - j];
        p += step;
    }
}

void fxMirror (float* t, float x)
{
    // Without this, i = 0 would pass the loop test and the first sample would change sign at
    // amount 0.
    if (juce::approximatelyEqual (x, 0.0f))
        return;
    const auto w = (float) ((double) x * 20.47);
    for (int i = 0; (float) i <= w && i < N; ++i)
        t[i] = -t[i];
}

void breed (float* t, float x, Pattern p) { withPattern (t, p, [=] (const float* c, float* o) { T::breedCycle (c, o, 0, N - 1, x); }); }
void fxBreed (float* t, float x) { breed (t, x, Pattern::plain); }
void fxBreedWndw (float* t, float x) { breed (t, x, Pattern::window); }
void fxBreedMix (float* t, float x) { breed (t, x, Pattern::mix); }

void brew (float* t, float x, Pattern p) { withPattern (t, p, [=] (const float* c, float* o) { T::brewCycle (c, o, 0, N - 1, x); }); }
void fxBrew (float* t, float x) { brew (t, x, Pattern::plain); }
void fxBrewWndw (float* t, float x) { brew (t, x, Pattern::window); }
void fxBrewMix (float* t, float x) { brew (t, x, Pattern::mix); }

void sincify (float* t, float x, Pattern p) { withPattern (t, p, [=] (const float* c, float* o) { T::sincifyCycle (c, o, 0, N - 1, x); }); }
void fxSincify (float* t, float x) { sincify (t, x, Pattern::plain); }
void fxSincifyWndw (float* t, float x) { sincify (t, x, Pattern::window); }
void fxSincifyMix (float* t, float x) { sincify (t, x, Pattern::mix); }

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway (double v) { return v < 0.0 ? -std::floor (-v + 0.5) : std::floor (v + 0.5); }

void fxCrush (float* t, float x)
{
    // A fractional bit depth, from about 8 at x = 0 down to 1 at x = 100. x = 50 gives 4.5, so the
    // loop blends 15-step and 31-step quantisation half and half, which lets the amount move
    // without jumps between depths.
    const float a = (100.0f - x) * 0.07f + 1.0f;
    const auto b = (int) a;
    const float f = a - (float) b;
    const auto d = (int) (std::pow (2.0, (double) b) - 1.0);
    const auto g = (int) (std::pow (2.0, (double) (b + 1)) - 1.0);
    if (d <= 0 || g <= 0)
        return; // outside the amount range the parameter allows
    for (int i = 0; i < N; ++i)
    {
        // Maps -1..1 to 0..1 for rounding; the last line of the loop maps it back.
        const float m = (t[i] + 1.0f) * 0.5f;
        const auto r1 = (float) (roundHalfAway ((double) (m * (float) d)) / d);
        const auto r2 = (float) (roundHalfAway ((double) (m * (float) g)) / g);
        t[i] = (2.0f * r2 - 1.0f) * f + (2.0f * r1 - 1.0f) * (1.0f - f);
    }
}

// A circular moving average with taps 4 samples apart, then peak normalisation. x = 10 gives half
// = 2 and w = 5, so sample n averages n - 8, n - 4, n, n + 4 and n + 8. At x = 0 only the
// normalisation acts.
void fxSmooth (float* t, float x)
{
    Cycle c;
    std::memcpy (c.s, t, sizeof (c.s));
    const float half = x * 0.2f;
    const float w = 2.0f * half + 1.0f;
    for (int n = 0; n < N; ++n)
    {
        float sum = 0.0f;
        for (int j = 0; (float) j < w; ++j)
        {
            // Adding 2048 keeps the sum positive for taps before the cycle start, since the cast
            // truncates towards zero; the modulo then wraps it.
            const auto idx = (int) (4.0f * (float) j + (float) n - 4.0f * half + 2048.0f);
            sum += c.s[((idx % N) + N) % N];
        }
        t[n] = sum / w;
    }
    float lo = t[0], hi = t[0];
    for (int i = 1; i < N; ++i)
    {
        lo = std::min (lo, t[i]);
        hi = std::max (hi, t[i]);
    }
    const float p = std::max (std::abs (lo), std::abs (hi));
    const float gain = p > 0.0f ? 1.0f / p : 0.0f;
    for (int i = 0; i < N; ++i)
        t[i] *= gain;
}

void fxWindow (float* t, float x) { transformInPlace (t, [=] (const float* c, float* o) { T::windowCycle (c, o, 0, N - 1, x); }); }
} // namespace

void CZIRKWaveTableEffects::wtfxNone (float*, float) noexcept {}

CZIRKWaveTableEffects::Function CZIRKWaveTableEffects::getFunction (int type) noexcept
{
    // The effect type is the index here, so reordering entries changes which effect a given type
    // selects. The first and last entries leave the cycle as it is.
    static constexpr Function table[numTypes] = {
        wtfxNone,      fxBendUp,    fxBendDown,  fxBendBoth,  fxBloatUp,     fxBloatDown,   fxBloatBoth,   fxDist,
        fxHardSync,    fxHardSyncWndw, fxHardSyncMix, fxPwm,  fxFm,          fxFmWndw,      fxFmMix,       fxFlip,
        fxMirror,      fxBreed,     fxBreedWndw, fxBreedMix,  fxBrew,        fxBrewWndw,    fxBrewMix,     fxSincify,
        fxSincifyWndw, fxSincifyMix, fxCrush,    fxSmooth,    fxWindow,      wtfxNone
    };
    // An unknown type yields a null pointer, which callers must check before calling it; the
    // assertion only fires in debug builds.
    if (type < 0 || type >= numTypes)
    {
        jassertfalse;
        return nullptr;
    }
    return table[type];
}
