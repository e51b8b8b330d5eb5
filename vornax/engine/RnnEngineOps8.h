#pragma once

// 8-lane (256-bit) vector operations of the recurrent engine, with or without fused
// multiply-add. Included by each 8-lane build source inside its own unnamed namespace, after
// its target pragma, so every copy is compiled for the instruction set of that file only.

template <bool Fused>
struct Ops8
{
    using V = __m256;
    static constexpr int lanes = 8;

    static V zero() noexcept { return _mm256_setzero_ps(); }
    static V set1 (float x) noexcept { return _mm256_set1_ps (x); }
    static V load (const float* p) noexcept { return _mm256_load_ps (p); }
    static void store (float* p, V x) noexcept { _mm256_store_ps (p, x); }
    static V add (V a, V b) noexcept { return _mm256_add_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm256_mul_ps (a, b); }

    // a * b + c
    static V fma (V a, V b, V c) noexcept
    {
        if constexpr (Fused)
            return _mm256_fmadd_ps (a, b, c);
        else
            return _mm256_add_ps (_mm256_mul_ps (a, b), c);
    }

    static float sum (V x) noexcept
    {
        alignas (32) float lanes[8];
        _mm256_store_ps (lanes, x);
        return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
    }

    // 1 / (1 + exp(-z)) with exp from a power of two and a polynomial.
    static V fastSigmoid (V z) noexcept
    {
        V t = _mm256_min_ps (_mm256_set1_ps (126.0f), _mm256_max_ps (_mm256_set1_ps (-126.0f), _mm256_mul_ps (z, _mm256_set1_ps (-1.442695f))));
        const V n = _mm256_round_ps (t, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const V f = _mm256_sub_ps (t, n);
        const V f2 = _mm256_mul_ps (f, f);
        const V inner = _mm256_add_ps (_mm256_set1_ps (0.008998386f), _mm256_mul_ps (f, _mm256_set1_ps (0.0018872349f)));
        const V mid = _mm256_add_ps (_mm256_add_ps (_mm256_set1_ps (0.24018413f), _mm256_mul_ps (f, _mm256_set1_ps (0.055783067f))), _mm256_mul_ps (f2, inner));
        const V q = _mm256_add_ps (_mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (f, _mm256_set1_ps (0.6931472f))), _mm256_mul_ps (f2, mid));
        // AVX has no 256-bit integer shift: the exponent bits are made as (n + 127) * 2^23, exact in float.
        const V pow2 = _mm256_castsi256_ps (_mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_add_ps (n, _mm256_set1_ps (127.0f)), _mm256_set1_ps (8388608.0f))));
        const V e = _mm256_mul_ps (pow2, q);
        // The reciprocal from its estimate and one Newton step: a divide here sits on the
        // recurrence's critical path and would wait for the one divider.
        const V d = _mm256_add_ps (_mm256_set1_ps (1.0f), e);
        const V r0 = _mm256_rcp_ps (d);
        return _mm256_mul_ps (r0, _mm256_sub_ps (_mm256_set1_ps (2.0f), _mm256_mul_ps (d, r0)));
    }

    // sinh-like polynomial over the square root of 1 + its square.
    static V fastTanh (V z) noexcept
    {
        z = _mm256_min_ps (_mm256_set1_ps (20.0f), _mm256_max_ps (_mm256_set1_ps (-20.0f), z));
        const V z2 = _mm256_mul_ps (z, z);
        const V poly = _mm256_add_ps (_mm256_set1_ps (0.16676994f), _mm256_mul_ps (z2, _mm256_add_ps (_mm256_set1_ps (0.008181999f), _mm256_mul_ps (z2, _mm256_set1_ps (0.00024315329f)))));
        const V sh = _mm256_mul_ps (z, _mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (z2, poly)));
        const V x = _mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (sh, sh));
        const V r0 = _mm256_rsqrt_ps (x);
        const V r = _mm256_mul_ps (_mm256_mul_ps (r0, _mm256_set1_ps (-0.5f)), _mm256_sub_ps (_mm256_mul_ps (x, _mm256_mul_ps (r0, r0)), _mm256_set1_ps (3.0f)));
        return _mm256_mul_ps (sh, r);
    }
};
