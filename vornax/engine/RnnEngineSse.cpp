// The 4-lane build of the recurrent models (SSE2, part of every x86-64 processor).

#include <immintrin.h>

namespace
{
struct Ops4
{
    using V = __m128;
    static constexpr int lanes = 4;

    static V zero() noexcept { return _mm_setzero_ps(); }
    static V set1 (float x) noexcept { return _mm_set1_ps (x); }
    static V load (const float* p) noexcept { return _mm_load_ps (p); }
    static void store (float* p, V x) noexcept { _mm_store_ps (p, x); }
    static V add (V a, V b) noexcept { return _mm_add_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm_mul_ps (a, b); }
    static V fma (V a, V b, V c) noexcept { return _mm_add_ps (_mm_mul_ps (a, b), c); }

    static float sum (V x) noexcept
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, x);
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }

    // 1 / (1 + exp(-z)) with exp from a power of two and a polynomial.
    static V fastSigmoid (V z) noexcept
    {
        // Clamped from above too: from t = 129 on the exponent field would overflow.
        V t = _mm_min_ps (_mm_set1_ps (128.0f), _mm_max_ps (_mm_set1_ps (-126.0f), _mm_mul_ps (z, _mm_set1_ps (-1.442695f))));
        V n = _mm_cvtepi32_ps (_mm_cvttps_epi32 (t));
        n = _mm_sub_ps (n, _mm_and_ps (_mm_cmplt_ps (t, _mm_setzero_ps()), _mm_set1_ps (1.0f)));
        const V f = _mm_sub_ps (t, n);
        const V f2 = _mm_mul_ps (f, f);
        const V inner = _mm_add_ps (_mm_set1_ps (0.008998386f), _mm_mul_ps (f, _mm_set1_ps (0.0018872349f)));
        const V mid = _mm_add_ps (_mm_add_ps (_mm_set1_ps (0.24018413f), _mm_mul_ps (f, _mm_set1_ps (0.055783067f))), _mm_mul_ps (f2, inner));
        const V q = _mm_add_ps (_mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (f, _mm_set1_ps (0.6931472f))), _mm_mul_ps (f2, mid));
        const V pow2 = _mm_castsi128_ps (_mm_cvttps_epi32 (_mm_mul_ps (_mm_add_ps (n, _mm_set1_ps (127.0f)), _mm_set1_ps (8388608.0f))));
        const V e = _mm_mul_ps (pow2, q);
        return _mm_div_ps (_mm_set1_ps (1.0f), _mm_add_ps (_mm_set1_ps (1.0f), e));
    }

    // sinh-like polynomial over the square root of 1 + its square.
    static V fastTanh (V z) noexcept
    {
        // Beyond |z| = 20 the result is 1 to float precision; the clamp keeps 1 + s² finite.
        z = _mm_min_ps (_mm_set1_ps (20.0f), _mm_max_ps (_mm_set1_ps (-20.0f), z));
        const V z2 = _mm_mul_ps (z, z);
        const V poly = _mm_add_ps (_mm_set1_ps (0.16676994f), _mm_mul_ps (z2, _mm_add_ps (_mm_set1_ps (0.008181999f), _mm_mul_ps (z2, _mm_set1_ps (0.00024315329f)))));
        const V sh = _mm_mul_ps (z, _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (z2, poly)));
        const V x = _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (sh, sh));
        const V r0 = _mm_rsqrt_ps (x);
        const V r = _mm_mul_ps (_mm_mul_ps (r0, _mm_set1_ps (-0.5f)), _mm_sub_ps (_mm_mul_ps (x, _mm_mul_ps (r0, r0)), _mm_set1_ps (3.0f)));
        return _mm_mul_ps (sh, r);
    }
};
} // namespace

#include "vornax/engine/RnnEngineBuild.h"

std::unique_ptr<RnnEngine> makeRnnEngineSse (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineSse (int numInputs)
{
    if (numInputs == 2)
        return std::make_unique<RnnEngineBuild<Ops4, 2>>();
    return std::make_unique<RnnEngineBuild<Ops4, 1>>();
}
