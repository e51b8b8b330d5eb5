#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

// Second-order recursive section run sample by sample by the effects, the busses' mono cut and
// the noise colouring. Owners either use CZIRKBiQuad::calcBiquad or write the five coefficients
// themselves; the fields are public for that reason.
class CBiQuad
{
public:
    CBiQuad() = default;
    virtual ~CBiQuad() = default;

    // One output sample. Tiny results flush to 0, NaN becomes 0 and the output is held to -2..2,
    // so a runaway section recovers on its own. Inline: the effects call it for every sample.
    float processSample (double x) noexcept
    {
        const double y = flushAndHold (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return (float) y;
    }

    // 0 for |y| < 1e-8 or NaN, else y held to -2..2. Without branches: signals sit round zero,
    // so "near zero?" is a coin toss a predictor keeps losing.
    static double flushAndHold (double y) noexcept
    {
       #if defined(__SSE2__) || defined(_M_X64)
        // Mask and clamp side by side, to keep the feedback path short; maxsd gives -2 for a NaN,
        // which fails the magnitude test, so the mask then clears it. Only lane 0 is read back,
        // so y's register serves as the vector as it is (_mm_set_sd would clear the upper lane
        // on the feedback path first). Clang's backend cannot take a double into a vector
        // register that way, so it gets _mm_set_sd.
         #if defined(__GNUC__) && ! defined(__clang__)
        __m128d v;
        asm ("" : "=x" (v) : "0" (y));
         #else
        const __m128d v = _mm_set_sd (y);
         #endif
        const __m128d keep = _mm_cmple_sd (_mm_set_sd (1.0e-8), _mm_andnot_pd (_mm_set_sd (-0.0), v));
        const __m128d held = _mm_min_sd (_mm_max_sd (v, _mm_set_sd (-2.0)), _mm_set_sd (2.0));
        return _mm_cvtsd_f64 (_mm_and_pd (held, keep));
       #else
        if (! (std::abs (y) >= 1.0e-8))
            return 0.0;
        return y < -2.0 ? -2.0 : (y > 2.0 ? 2.0 : y);
       #endif
    }

    void clearState();                                 // history to 0, coefficients stay
    void copyCoefficients (const CBiQuad& other);      // coefficients only, history stays

    // History only, coefficients stay: a run on a local copy hands its history back this way.
    void copyHistory (const CBiQuad& other) noexcept
    {
        x1 = other.x1;
        x2 = other.x2;
        y1 = other.y1;
        y2 = other.y2;
    }

    double x1 = 0.0, x2 = 0.0;                         // previous inputs
    double y1 = 0.0, y2 = 0.0;                         // previous outputs
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;               // feed-forward
    double a1 = 0.0, a2 = 0.0;                         // feedback
};
