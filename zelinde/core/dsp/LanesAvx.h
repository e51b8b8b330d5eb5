#pragma once

// Eight-lane helpers shared by the sections that have an AVX form next to their four-lane one.
// Each is compiled for AVX alone and runs only where the processor was found to have it; none
// uses FMA, so every lane rounds as its four-lane counterpart does. Include only where the
// build can target AVX (GCC or Clang on x86).

#include <immintrin.h>

namespace zel::avx
{
#define ZEL_AVX_HELPER __attribute__ ((target ("avx")))

ZEL_AVX_HELPER inline __m256 sign_bits() noexcept { return _mm256_castsi256_ps (_mm256_set1_epi32 ((int) 0x80000000u)); }
ZEL_AVX_HELPER inline __m256 magnitude (__m256 x) noexcept { return _mm256_andnot_ps (sign_bits(), x); }
// Masks are whole lanes of a comparison. Not blendv: GCC turns that into a test of the mask's
// sign, an integer comparison that only AVX2 has on eight lanes, and splits it lane by lane.
ZEL_AVX_HELPER inline __m256 select (__m256 mask, __m256 t, __m256 f) noexcept
{
    return _mm256_or_ps (_mm256_and_ps (mask, t), _mm256_andnot_ps (mask, f));
}

// zel::lanes::soft_sum's form.
ZEL_AVX_HELPER inline __m256 soft_sum (__m256 a, __m256 b) noexcept
{
    const __m256 ab = _mm256_mul_ps (a, b);
    const __m256 correction = _mm256_and_ps (_mm256_cmp_ps (ab, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_xor_ps (ab, _mm256_andnot_ps (a, sign_bits())));
    return _mm256_add_ps (_mm256_add_ps (a, b), correction);
}

// The fast arctangent's polynomial for a >= 0, above 1 through pi/2 - atan (1 / a), as the
// four-lane form computes it.
ZEL_AVX_HELPER inline __m256 atan_of_magnitude (__m256 a) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 inverted = _mm256_cmp_ps (a, one, _CMP_GT_OQ);
    const __m256 z = select (inverted, _mm256_div_ps (one, _mm256_max_ps (a, one)), a);
    const __m256 z2 = _mm256_mul_ps (z, z);
    __m256 r = _mm256_add_ps (_mm256_set1_ps (0.05265332f), _mm256_mul_ps (z2, _mm256_set1_ps (-0.01172120f)));
    r = _mm256_add_ps (_mm256_set1_ps (-0.11643287f), _mm256_mul_ps (z2, r));
    r = _mm256_add_ps (_mm256_set1_ps (0.19354346f), _mm256_mul_ps (z2, r));
    r = _mm256_add_ps (_mm256_set1_ps (-0.33262347f), _mm256_mul_ps (z2, r));
    r = _mm256_add_ps (_mm256_set1_ps (0.99997726f), _mm256_mul_ps (z2, r));
    r = _mm256_mul_ps (z, r);
    return select (inverted, _mm256_sub_ps (_mm256_set1_ps (1.5707964f), r), r);
}

// zel::lanes::fast_atan's form.
ZEL_AVX_HELPER inline __m256 fast_atan (__m256 x) noexcept
{
    const __m256 r = atan_of_magnitude (magnitude (x));
    return _mm256_xor_ps (r, _mm256_and_ps (_mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_LT_OQ), sign_bits()));
}

// zel::lanes::soft_clip's form.
ZEL_AVX_HELPER inline __m256 soft_clip (__m256 x) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f), minus_one = _mm256_set1_ps (-1.0f);
    const __m256 above = _mm256_cmp_ps (x, one, _CMP_GT_OQ), below = _mm256_cmp_ps (x, minus_one, _CMP_LT_OQ);
    if (_mm256_movemask_ps (_mm256_or_ps (above, below)) != 0)
    {
        const __m256 bent = select (above, _mm256_sub_ps (x, one), _mm256_add_ps (x, one));
        const __m256 t = _mm256_mul_ps (_mm256_mul_ps (fast_atan (bent), _mm256_set1_ps (0.31830987f)), _mm256_set1_ps (1.5f));
        x = select (above, _mm256_add_ps (one, t), select (below, _mm256_add_ps (minus_one, t), x));
    }
    return _mm256_max_ps (_mm256_set1_ps (-1.2f), _mm256_min_ps (_mm256_set1_ps (1.2f), x));
}

#undef ZEL_AVX_HELPER
} // namespace zel::avx
