// The 4-lane build of the recurrent models (SSE2, part of every x86-64 processor).

#include <immintrin.h>

namespace
{
struct Ops4
{
    using V = __m128;
    static constexpr int lanes = 4;
    static constexpr bool fusedMultiplyAdd = false;

    static V zero() noexcept { return _mm_setzero_ps(); }
    static V set1 (float x) noexcept { return _mm_set1_ps (x); }
    static V load (const float* p) noexcept { return _mm_load_ps (p); }
    static void store (float* p, V x) noexcept { _mm_store_ps (p, x); }
    static V add (V a, V b) noexcept { return _mm_add_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm_mul_ps (a, b); }
    static V fma (V a, V b, V c) noexcept { return _mm_add_ps (_mm_mul_ps (a, b), c); }

    static float sum (V x) noexcept
    {
        alignas (16) float part[4];
        _mm_store_ps (part, x);
        return (part[0] + part[1]) + (part[2] + part[3]);
    }

    static V sub (V a, V b) noexcept { return _mm_sub_ps (a, b); }
    static V min (V a, V b) noexcept { return _mm_min_ps (a, b); }
    static V max (V a, V b) noexcept { return _mm_max_ps (a, b); }
    static V rsqrtEstimate (V x) noexcept { return _mm_rsqrt_ps (x); }
    static V reciprocal (V d) noexcept { return _mm_div_ps (set1 (1.0f), d); }

    // SSE2 has no rounding to minus infinity: truncated, and one less where that rounded up.
    static V floorOf (V x) noexcept
    {
        const V n = _mm_cvtepi32_ps (_mm_cvttps_epi32 (x));
        return sub (n, _mm_and_ps (_mm_cmplt_ps (x, n), set1 (1.0f)));
    }

    // q * 2^n for whole n in -126 .. 126 and a normal q, exact: n added to the exponent bits.
    static V timesPow2 (V q, V n) noexcept
    {
        return _mm_castsi128_ps (_mm_add_epi32 (_mm_castps_si128 (q), _mm_slli_epi32 (_mm_cvttps_epi32 (n), 23)));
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
