#pragma once

// Two double-precision sines at once, within an ulp or two of std::sin: the band-limited
// oscillators need two per shape and sample. The argument is reduced by multiples of pi/2,
// with pi/2 in four parts of 27 bits (each product exact below 1e8, beyond which std::sin
// takes over), and the quadrant picks the sine or cosine polynomial (the fdlibm kernels).
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

namespace zel
{
namespace sine_pair_detail
{
constexpr double inv_pio2 = 6.36619772367581382433e-01;
constexpr double pio2_1 = 0x1.921fb54p+0;
constexpr double pio2_2 = 0x1.10b461p-30;
constexpr double pio2_3 = 0x1.a62633p-58;
constexpr double pio2_4 = 0x1.45c06e0e68948p-86;
constexpr double to_int = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to a whole number
constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03, s3 = -1.98412698298579493134e-04,
                 s4 = 2.75573137070700676789e-06, s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03, c3 = 2.48015872894767294178e-05,
                 c4 = -2.75573143513906633035e-07, c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
constexpr double limit = 1.0e8;

inline double reduced_sine (double x) noexcept
{
    const double fn = (x * inv_pio2 + to_int) - to_int;
    const int n = (int) fn;
    const double r = (((x - fn * pio2_1) - fn * pio2_2) - fn * pio2_3) - fn * pio2_4;
    const double z = r * r, w = z * z;
    double v;
    if ((n & 1) == 0)
        v = r + z * r * (s1 + z * (s2 + z * (s3 + z * s4) + z * w * (s5 + z * s6)));
    else
    {
        const double rc = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
        const double hz = 0.5 * z, one_minus = 1.0 - hz;
        v = one_minus + (((1.0 - one_minus) - hz) + z * rc);
    }
    return (n & 2) != 0 ? -v : v;
}
} // namespace sine_pair_detail

inline void sine_pair (double a, double b, double& sine_a, double& sine_b) noexcept
{
    namespace d = sine_pair_detail;
    if (! (std::abs (a) < d::limit && std::abs (b) < d::limit))
    {
        sine_a = std::sin (a);
        sine_b = std::sin (b);
        return;
    }
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d x = _mm_set_pd (b, a);
    const __m128d to_int = _mm_set1_pd (d::to_int);
    const __m128d fn = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (x, _mm_set1_pd (d::inv_pio2)), to_int), to_int);
    const __m128i n = _mm_shuffle_epi32 (_mm_cvttpd_epi32 (fn), _MM_SHUFFLE (1, 1, 0, 0));
    __m128d r = _mm_sub_pd (x, _mm_mul_pd (fn, _mm_set1_pd (d::pio2_1)));
    r = _mm_sub_pd (r, _mm_mul_pd (fn, _mm_set1_pd (d::pio2_2)));
    r = _mm_sub_pd (r, _mm_mul_pd (fn, _mm_set1_pd (d::pio2_3)));
    r = _mm_sub_pd (r, _mm_mul_pd (fn, _mm_set1_pd (d::pio2_4)));
    const __m128d z = _mm_mul_pd (r, r), w = _mm_mul_pd (z, z);
    auto k = [] (double c) { return _mm_set1_pd (c); };
    // sine: r + z*r*(s1 + z*(s2 + z*(s3 + z*s4) + z*w*(s5 + z*s6)))
    const __m128d inner = _mm_add_pd (_mm_add_pd (k (d::s2), _mm_mul_pd (z, _mm_add_pd (k (d::s3), _mm_mul_pd (z, k (d::s4))))),
                                      _mm_mul_pd (_mm_mul_pd (z, w), _mm_add_pd (k (d::s5), _mm_mul_pd (z, k (d::s6)))));
    const __m128d sine = _mm_add_pd (r, _mm_mul_pd (_mm_mul_pd (z, r), _mm_add_pd (k (d::s1), _mm_mul_pd (z, inner))));
    // cosine: (1 - z/2) + (((1 - (1 - z/2)) - z/2) + z*rc)
    const __m128d rc = _mm_add_pd (_mm_mul_pd (z, _mm_add_pd (k (d::c1), _mm_mul_pd (z, _mm_add_pd (k (d::c2), _mm_mul_pd (z, k (d::c3)))))),
                                   _mm_mul_pd (_mm_mul_pd (w, w), _mm_add_pd (k (d::c4), _mm_mul_pd (z, _mm_add_pd (k (d::c5), _mm_mul_pd (z, k (d::c6)))))));
    const __m128d hz = _mm_mul_pd (k (0.5), z), one_minus = _mm_sub_pd (k (1.0), hz);
    const __m128d cosine = _mm_add_pd (one_minus, _mm_add_pd (_mm_sub_pd (_mm_sub_pd (k (1.0), one_minus), hz), _mm_mul_pd (z, rc)));
    const __m128d odd = _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_and_si128 (n, _mm_set1_epi32 (1)), _mm_set1_epi32 (1)));
    const __m128d negative = _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_and_si128 (n, _mm_set1_epi32 (2)), _mm_set1_epi32 (2)));
    __m128d v = _mm_or_pd (_mm_and_pd (odd, cosine), _mm_andnot_pd (odd, sine));
    v = _mm_xor_pd (v, _mm_and_pd (negative, _mm_set1_pd (-0.0)));
    sine_a = _mm_cvtsd_f64 (v);
    sine_b = _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
#else
    sine_a = d::reduced_sine (a);
    sine_b = d::reduced_sine (b);
#endif
}
} // namespace zel
