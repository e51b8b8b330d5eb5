#pragma once

// 8-lane (256-bit) vector operations of the recurrent engine, with or without fused
// multiply-add. Included by each 8-lane build source inside its own unnamed namespace, after
// its target pragma, so every copy is compiled for the instruction set of that file only.

template <bool Fused>
struct Ops8
{
    using V = __m256;
    static constexpr int lanes = 8;
    static constexpr bool fusedMultiplyAdd = Fused;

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
        alignas (32) float part[8];
        _mm256_store_ps (part, x);
        return ((part[0] + part[1]) + (part[2] + part[3])) + ((part[4] + part[5]) + (part[6] + part[7]));
    }

    static V sub (V a, V b) noexcept { return _mm256_sub_ps (a, b); }
    static V min (V a, V b) noexcept { return _mm256_min_ps (a, b); }
    static V max (V a, V b) noexcept { return _mm256_max_ps (a, b); }
    static V floorOf (V x) noexcept { return _mm256_round_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static V rsqrtEstimate (V x) noexcept { return _mm256_rsqrt_ps (x); }

    // q * 2^n for whole n in -126 .. 126 and a normal q: exact either way. AVX2 adds n to the
    // exponent bits of q in integers, off the multipliers the recurrent product keeps busy; AVX
    // has no 256-bit integer add, and makes the power of two as (n + 127) * 2^23, exact in float.
    static V timesPow2 (V q, V n) noexcept
    {
        if constexpr (Fused)
            return _mm256_castsi256_ps (_mm256_add_epi32 (_mm256_castps_si256 (q), _mm256_slli_epi32 (_mm256_cvttps_epi32 (n), 23)));
        else
            return mul (q, _mm256_castsi256_ps (_mm256_cvttps_epi32 (mul (add (n, set1 (127.0f)), set1 (8388608.0f)))));
    }

    // From the estimate and one Newton step: a divide sits on the recurrence's critical path
    // and would wait for the one divider.
    static V reciprocal (V d) noexcept
    {
        const V r0 = _mm256_rcp_ps (d);
        return mul (r0, sub (set1 (2.0f), mul (d, r0)));
    }
};
