// The AVX-512 build of the recurrent models, all in 16 lanes: the recurrent product (twenty
// accumulators hold all 160 gate rows twice) and the unit-wise part, whose gates cost as many
// instructions in 16 lanes as in 8, so that three vectors do the work of five.
// Only the code between the target pragmas is compiled for these instructions, and it runs
// only after the processor has been asked whether it has them. The headers are included
// before them, so inline library code shared with other files keeps the baseline instruction set.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>

#if defined(__clang__) // clang takes no target pragma: the same as an attribute on each function
#pragma clang attribute push (__attribute__ ((target ("avx512f,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")
#endif
// GCC 12's AVX-512 headers fill the unused masked lanes of min, max, rounding and scaling with
// an undefined vector, which its own -Wuninitialized then reports at every use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace
{
// 40 units are two vectors and a half; the half's other lanes are kept at zero.
struct Ops16
{
    using V = __m512;
    static constexpr int lanes = 16;
    static constexpr bool fusedMultiplyAdd = true;

    static V zero() noexcept { return _mm512_setzero_ps(); }
    static V set1 (float x) noexcept { return _mm512_set1_ps (x); }
    static V add (V a, V b) noexcept { return _mm512_add_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm512_mul_ps (a, b); }
    static V load (const float* p) noexcept { return _mm512_load_ps (p); }
    static void store (float* p, V x) noexcept { _mm512_store_ps (p, x); }
    static V fma (V a, V b, V c) noexcept { return _mm512_fmadd_ps (a, b, c); }
    static V swapHalves (V x) noexcept { return _mm512_shuffle_f32x4 (x, x, _MM_SHUFFLE (1, 0, 3, 2)); }
    static V keepFirst (V x, int count) noexcept { return _mm512_maskz_mov_ps ((__mmask16) ((1u << count) - 1u), x); }
    static float sum (V x) noexcept { return _mm512_reduce_add_ps (x); }

    static V sub (V a, V b) noexcept { return _mm512_sub_ps (a, b); }
    static V min (V a, V b) noexcept { return _mm512_min_ps (a, b); }
    static V max (V a, V b) noexcept { return _mm512_max_ps (a, b); }
    static V floorOf (V x) noexcept { return _mm512_roundscale_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static V timesPow2 (V q, V n) noexcept { return _mm512_scalef_ps (q, n); }
    static V rsqrtEstimate (V x) noexcept { return _mm512_rsqrt14_ps (x); }

    static V reciprocal (V d) noexcept
    {
        const V r0 = _mm512_rcp14_ps (d);
        return mul (r0, _mm512_fnmadd_ps (d, r0, set1 (2.0f)));
    }
};
} // namespace

#include "vornax/engine/RnnEngineBuild.h"

std::unique_ptr<RnnEngine> makeRnnEngineAvx512 (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx512 (int numInputs)
{
    if (numInputs == 2)
        return std::make_unique<RnnEngineBuild<Ops16, 2>>();
    return std::make_unique<RnnEngineBuild<Ops16, 1>>();
}

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
