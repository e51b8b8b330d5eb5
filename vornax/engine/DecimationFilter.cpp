#include "vornax/engine/DecimationFilter.h"

#include <emmintrin.h>

const double DecimationFilter::a[order] = { -9.189160465218947,  40.1775536968705,   -110.11636661771178, 210.18506612078195,
                                            -293.8474477190324,  308.16345558359234, -244.06786780384243, 144.81877911392738,
                                            -62.7706921517242,   18.867762095902137, -3.5327094230551848, 0.3118318927520315 };
const double DecimationFilter::b[order + 1] = { 0.00013671732099945628, -0.0005553850126560638, 0.0013681887636296387,
                                                -0.0022158566490711852, 0.0028320091007278322,  -0.0029776933151090413,
                                                0.003028362824351499,   -0.0029776933151090413, 0.002832009100727833,
                                                -0.002215856649071186,  0.0013681887636296393,  -0.0005553850126560638,
                                                0.00013671732099945636 };

namespace
{
double sumOfLanes (__m128d v) noexcept { return _mm_cvtsd_f64 (v) + _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
} // namespace

double DecimationFilter::process (const std::array<double, 4>& y) noexcept
{
    double* h = history.data();
    for (int p = 0; p < 4; ++p)
    {
        // w = y + tiny - (a1 w1 + ... + a12 w12), with w1 the newest previous value at past[0].
        // The terms go in pairs side by side, oldest first, so that w1, which the pass before
        // has just produced, waits for one product and one difference only.
        const double* past = h + 4 - p;
        __m128d pairs = _mm_mul_pd (_mm_loadu_pd (a + 9), _mm_loadu_pd (past + 9));
        for (int k = 7; k > 0; k -= 2)
            pairs = _mm_add_pd (pairs, _mm_mul_pd (_mm_loadu_pd (a + k), _mm_loadu_pd (past + k)));
        const double older = sumOfLanes (pairs) + a[11] * past[11];
        h[3 - p] = (y[(size_t) p] + 1.1754943508222875e-38 - older) - a[0] * past[0];
    }

    // z = b0 w + b1 w1 + ... + b12 w12 for the fourth pass only.
    __m128d pairs = _mm_mul_pd (_mm_loadu_pd (b), _mm_load_pd (h));
    for (int k = 2; k < order; k += 2)
        pairs = _mm_add_pd (pairs, _mm_mul_pd (_mm_loadu_pd (b + k), _mm_load_pd (h + k)));
    const double z = sumOfLanes (pairs) + b[12] * h[12];

    __m128d newest[order / 2];
    for (int k = 0; k < order / 2; ++k)
        newest[k] = _mm_load_pd (h + 2 * k);
    for (int k = 0; k < order / 2; ++k)
        _mm_store_pd (h + 4 + 2 * k, newest[k]);
    return z;
}
