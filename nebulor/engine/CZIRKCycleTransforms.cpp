/*
 * Reshapes a single cycle, mostly by working out for each output sample a fractional position in
 * the input and blending the two samples around it. Some transforms scale or negate samples
 * instead. Bend, bloat and FM write within the inclusive range start to end, while the others
 * ignore the range and work on the whole cycle. Bend takes the vector helpers where the processor
 * has them and finishes the remainder with narrower loops. Since input is still read after output
 * has been written, the two buffers must not overlap.
 */
#include "CZIRKCycleTransforms.h"

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
 #include <immintrin.h>
 #define ZIRK_BEND_AVX 1
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr int N = CZIRKCycleTransforms::cycleLength;

// Accepts a difference of a few rounding steps at most, so a bias computed as almost 0.5 still
// takes the exact identity path.
bool nearlyHalf (double bias) noexcept
{
    const double diff = std::abs (bias - 0.5);
    return diff <= DBL_MIN || diff <= std::max (std::abs (bias), 0.5) * DBL_EPSILON;
}

// The bias curve with the near-0.5 test made on a separate offset, as bloat needs it.
double biasCurveWithOffset (double x, double bias, double offset) noexcept
{
    x = std::clamp (x, 0.0, 1.0);
    // Testing the offset itself avoids the rounding that adding it to 0.5 brings: a tiny offset
    // could vanish in the sum.
    const double diff = std::abs (offset);
    if (diff <= DBL_MIN || diff <= std::max (std::abs (bias), 0.5) * DBL_EPSILON)
        return x;
    // Written as a negated comparison so that a NaN bias also ends here and gives 0.
    if (! (bias > 1e-6))
        return 0.0;
    if (bias >= 0.999999)
        return 1.0;
    for (int r = 0; r < 5; ++r)
        x = 2.0 * x * (1.0 - x) * bias + x * x;
    return x;
}

#if ZIRK_BEND_AVX
// Four bend read positions at a time where the processor has AVX (no fused multiply-add, so the
// same operations in the same order as the two-at-a-time form). Returns how many it wrote.
__attribute__ ((target ("avx"))) int curvedPositionsAvx (double* positions, int first, int count, double step,
                                                           double bias, int n, int start) noexcept
{
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd (1.0), two = _mm256_set1_pd (2.0);
    const __m256d b2 = _mm256_set1_pd (bias), stepV = _mm256_set1_pd (step);
    const __m256d nV = _mm256_set1_pd ((double) n), startV = _mm256_set1_pd ((double) start);
    int k = 0;
    // Sixteen at a time: four curves side by side keep the multiplier busy while each waits on its last round.
    const __m256d four = _mm256_set1_pd (4.0);
    // Whole groups only: a count of 23 gets 16 positions here and 4 in the next loop, and the
    // returned 20 tells the caller to do the last 3.
    for (; k + 15 < count; k += 16)
    {
        __m256d d[4];
        // The arguments run from the highest lane to the lowest, so lane 0 holds the first index
        // and the store below keeps ascending order.
        d[0] = _mm256_set_pd ((double) (first + k + 3), (double) (first + k + 2), (double) (first + k + 1), (double) (first + k));
        for (int v = 1; v < 4; ++v)
            d[v] = _mm256_add_pd (d[v - 1], four);
        __m256d x[4];
        // Maximum, then minimum, clamps to 0..1 as the scalar form does before its rounds.
        for (int v = 0; v < 4; ++v)
            x[v] = _mm256_min_pd (_mm256_max_pd (_mm256_mul_pd (d[v], stepV), zero), one);
        for (int r = 0; r < 5; ++r)
            for (int v = 0; v < 4; ++v)
                x[v] = _mm256_add_pd (_mm256_mul_pd (_mm256_mul_pd (_mm256_mul_pd (two, x[v]), _mm256_sub_pd (one, x[v])), b2),
                                      _mm256_mul_pd (x[v], x[v]));
        for (int v = 0; v < 4; ++v)
            _mm256_storeu_pd (positions + k + 4 * v, _mm256_add_pd (_mm256_mul_pd (x[v], nV), startV));
    }
    for (; k + 3 < count; k += 4)
    {
        const __m256d d = _mm256_set_pd ((double) (first + k + 3), (double) (first + k + 2), (double) (first + k + 1),
                                         (double) (first + k));
        __m256d x = _mm256_min_pd (_mm256_max_pd (_mm256_mul_pd (d, stepV), zero), one);
        for (int r = 0; r < 5; ++r)
            x = _mm256_add_pd (_mm256_mul_pd (_mm256_mul_pd (_mm256_mul_pd (two, x), _mm256_sub_pd (one, x)), b2),
                               _mm256_mul_pd (x, x));
        _mm256_storeu_pd (positions + k, _mm256_add_pd (_mm256_mul_pd (x, nV), startV));
    }
    return k;
}

// The bent cycle's samples, read at four positions at a time (the same double operations in the
// same order as the scalar loop, so the same samples). Returns how many it wrote.
__attribute__ ((target ("avx2"))) int readBentAvx2 (const double* positions, int count, const float* in, float* out,
                                                     int start, int end) noexcept
{
    const __m128i lo = _mm_set1_epi32 (start), hi = _mm_set1_epi32 (end - 1), oneI = _mm_set1_epi32 (1);
    const __m256d one = _mm256_set1_pd (1.0);
    int k = 0;
    for (; k + 3 < count; k += 4)
    {
        const __m256d p = _mm256_loadu_pd (positions + k);
        // Truncates towards zero like the scalar cast to int; rounding to nearest would pick other
        // neighbours.
        const __m128i j = _mm256_cvttpd_epi32 (p);
        const __m128i i0 = _mm_min_epi32 (_mm_max_epi32 (j, lo), hi);
        const __m128i i1 = _mm_min_epi32 (_mm_max_epi32 (_mm_add_epi32 (j, oneI), lo), hi);
        // The fraction is taken from the clamped index. At p = end both indices are end - 1, so
        // the blend gives in[end - 1] whatever the fraction.
        const __m256d f = _mm256_sub_pd (p, _mm256_cvtepi32_pd (i0));
        // The scale of 4 is the size of a float in bytes, as the indices count samples.
        const __m256d a = _mm256_cvtps_pd (_mm_i32gather_ps (in, i0, 4));
        const __m256d b = _mm256_cvtps_pd (_mm_i32gather_ps (in, i1, 4));
        const __m256d v = _mm256_add_pd (_mm256_mul_pd (a, _mm256_sub_pd (one, f)), _mm256_mul_pd (b, f));
        _mm_storeu_ps (out + k, _mm256_cvtpd_ps (v));
    }
    return k;
}

// The helpers above are compiled for AVX even when the rest of the program is not, so they may run
// only after this check; elsewhere they would hit an illegal instruction. The static keeps the
// answer after the first call.
bool hasAvx() noexcept
{
    static const bool avx = __builtin_cpu_supports ("avx");
    return avx;
}

// Asked separately because gathering needs AVX2. A processor with AVX alone still computes the
// positions in fours and reads the samples in the scalar loop.
bool hasAvx2() noexcept
{
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    return avx2;
}
#endif
} // namespace

bool CZIRKCycleTransforms::isZeroAmount (float amount) noexcept
{
    // Zero and subnormal amounts count as none. NaN does not, so callers carry on with it.
    return std::abs (amount) <= FLT_MIN;
}

float CZIRKCycleTransforms::readLinear (const float* in, int i, float f) noexcept
{
    // The last sample is its own neighbour: reading does not wrap round to the start of the cycle.
    const int i2 = (i + 1 >= N) ? i : i + 1;
    return (1.0f - f) * in[i] + f * in[i2];
}

double CZIRKCycleTransforms::applyBiasCurve (double x, double bias) noexcept
{
    x = std::clamp (x, 0.0, 1.0);
    if (nearlyHalf (bias))
        return x;
    if (! (bias > 1e-6))
        return 0.0;
    // This shortcut gives 1 even for x = 0, which the rounds would leave at 0. windowCycle relies
    // on it to leave the cycle unchanged at amount 0.
    if (bias >= 0.999999)
        return 1.0;
    // Both 0 and 1 map to themselves, so the ends stay fixed while the middle moves: with bias
    // 0.25, 0.5 becomes 0.375 after one round.
    for (int r = 0; r < 5; ++r)
        x = 2.0 * x * (1.0 - x) * bias + x * x;
    return x;
}

void CZIRKCycleTransforms::windowCycle (const float* in, float* out, int, int, float amount) noexcept
{
    // Amount 0 gives bias 1 and full weight, 50 gives 0.5 and a straight fade, 100 gives 0 and
    // silences the samples the loop reaches.
    const double b = (double) (100.0f - amount) * 0.01;
    // Each pass weights a sample and its mirror image alike. Samples 1023 and 1024 are not reached
    // and keep the caller's copy.
    for (int i = 0; i < 1023; ++i)
    {
        const float x = (float) ((double) i * 0.0009775171065493646);
        const auto w = (float) applyBiasCurve (x, b);
        out[i] = w * in[i];
        out[2047 - i] = w * in[2047 - i];
    }
}

void CZIRKCycleTransforms::brewCycle (const float* in, float* out, int, int, float amount) noexcept
{
    if (isZeroAmount (amount))
        return;
    const float k = amount * 0.25f;
    for (int i = 0; i < N; ++i)
    {
        const float p = (float) i * 0.00048828125f * 2.0f - 1.0f;
        // The factor 1 - |p| fades the sine out towards the ends and keeps the position within
        // 0..2047. Sample 0 reads position 0, and sample 1024, where p is 0, reads 1023.5 at any
        // finite amount.
        const float pos = (std::sin (p * k) * (1.0f - std::abs (p)) + p + 1.0f) * 1023.5f;
        const int j = std::clamp ((int) pos, 0, N - 1);
        out[i] = readLinear (in, j, pos - (float) j);
    }
}

void CZIRKCycleTransforms::sincifyCycle (const float* in, float* out, int, int, float amount) noexcept
{
    // There is no early exit for amount 0, which still reshapes: the divisor runs from 320 at 0
    // down to 20 at 100.
    const double e = 1.0 / (double) ((100.0f - amount) * 3.0f + 20.0f);
    float m = 0.0f;
    for (int i = 0; i < 1023; ++i)
    {
        const float l = (float) i * 0.000488519785f * 2.0f - 1.0f;
        const float v = (float) std::sin ((double) (1023 - i) * e) * (float) ((double) i * (1.0 / 1023.0)) * l * l;
        // The output buffer holds the unscaled curve for now; its peak must be known before
        // positions can be formed.
        out[i] = v;
        m = std::max (m, std::abs (v));
    }
    for (int i = 1025; i < N; ++i)
    {
        const float l = (float) i * 0.000488519785f * 2.0f - 1.0f;
        const float v = (float) std::sin ((double) (2046 - i) * e) * (float) ((double) (2047 - i) * 0.000975609756097561) * l * l;
        out[i] = v;
        m = std::max (m, std::abs (v));
    }
    // Neither loop writes the two middle samples, and the caller's copy there would be taken for
    // curve values. Zero makes both read position 1023.5.
    out[1023] = out[1024] = 0.0f;

    // m is 0 only for a NaN amount; keep the curve flat then instead of dividing by zero.
    const float r = m > 0.0f ? 1.0f / m : 0.0f;
    // Replaces the curve by samples in place, which works because each entry is read before it is
    // overwritten. Scaled values of -1 and 1 map to positions 0 and 2047.
    for (int i = 0; i < N; ++i)
    {
        const float pos = (1.0f + out[i] * r) * 1023.5f;
        const int j = std::clamp ((int) pos, 0, N - 1);
        out[i] = readLinear (in, j, pos - (float) j);
    }
}

void CZIRKCycleTransforms::breedCycle (const float* in, float* out, int, int, float amount) noexcept
{
    if (isZeroAmount (amount))
        return;
    // The reading speed: 1 at amount 0, about 6 at 100.
    const float r = amount * 0.049999997f + 1.0f;
    for (int i = 0; i < 1023; ++i)
    {
        const float q = (float) i * r;
        const int j = (int) q;
        const float f = q - (float) j;
        // The first half reads forwards from the start and wraps, so at speed 6 sample 1000 reads
        // position 6000, which is index 1904.
        out[i] = (1.0f - f) * in[j % N] + f * in[(j + 1) % N];

        // The second half measures its distance back from the end, so both halves are squeezed
        // towards the outer edges. At speed 2, i = 24 lies 2000 samples back and reads in[47].
        const double qb = (double) (1024 - i) * (double) r;
        const int jb = (int) qb;
        const auto fb = (float) (qb - (double) jb);
        out[1024 + i] = (1.0f - fb) * in[2047 - (jb % N)] + fb * in[2047 - ((jb + 1) % N)];
    }
    // Bridges the seam between the halves. It must follow the loop, whose first pass puts a
    // provisional value in out[1024].
    out[1023] = out[1024] = (out[1022] + out[1025]) * 0.5f;
}

void CZIRKCycleTransforms::bendCycle (const float* in, float* out, int start, int end, float amount) noexcept
{
    if (isZeroAmount (amount) || end < start)
        return;
    const int n = end - start;
    // Also keeps end - 1 from falling below start, which the clamps further down require.
    if (n < 1)
        return; // a single sample cannot be bent
    // Amount 0 is the identity, 50 gives 0.25 and 100 gives 0; negative amounts bend the other
    // way.
    const double bias = 0.5 - (double) amount * 0.005;
    const double step = 1.0 / n;

    // The read positions first, in a loop the compiler can vectorise (a wavetable effect under
    // modulation bends every band it rebuilds); the bias tests hold for the whole cycle.
    constexpr int chunk = 256;
    // A fixed block on the stack keeps this free of allocation whatever the length of the range.
    double positions[chunk];
    // True only when none of the curve's shortcuts applies, so the loops below can run the rounds
    // without testing each sample.
    const bool curved = ! nearlyHalf (bias) && bias > 1e-6 && bias < 0.999999;
    // The end sample is included, so there are n + 1 positions: a full cycle takes eight chunks of
    // 256.
    for (int first = 0; first <= n; first += chunk)
    {
        const int count = std::min (chunk, n + 1 - first);
        if (curved)
        {
            int k = 0;
#if ZIRK_BEND_AVX
            if (hasAvx())
                k = curvedPositionsAvx (positions, first, count, step, bias, n, start);
#endif
#if defined(__SSE2__)
            // Two positions at a time, the same operations in the same order as below.
            const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0), two = _mm_set1_pd (2.0);
            const __m128d b2 = _mm_set1_pd (bias), stepV = _mm_set1_pd (step);
            const __m128d nV = _mm_set1_pd ((double) n), startV = _mm_set1_pd ((double) start);
            for (; k + 1 < count; k += 2)
            {
                const __m128d d = _mm_set_pd ((double) (first + k + 1), (double) (first + k));
                __m128d x = _mm_min_pd (_mm_max_pd (_mm_mul_pd (d, stepV), zero), one);
                for (int r = 0; r < 5; ++r)
                    x = _mm_add_pd (_mm_mul_pd (_mm_mul_pd (_mm_mul_pd (two, x), _mm_sub_pd (one, x)), b2),
                                    _mm_mul_pd (x, x));
                _mm_storeu_pd (positions + k, _mm_add_pd (_mm_mul_pd (x, nV), startV));
            }
#endif
            // Picks up what the wider loops left, and does all the work when neither is compiled
            // in.
            for (; k < count; ++k)
            {
                double x = std::clamp ((double) (first + k) * step, 0.0, 1.0);
                for (int r = 0; r < 5; ++r)
                    x = 2.0 * x * (1.0 - x) * bias + x * x;
                positions[k] = x * n + start;
            }
        }
        else
        {
            // Identity and flat curves end here. At amount 100 each position is start, so the
            // whole range takes the value of in[start].
            for (int k = 0; k < count; ++k)
                positions[k] = applyBiasCurve ((double) (first + k) * step, bias) * n + start;
        }

        int k = 0;
#if ZIRK_BEND_AVX
        if (hasAvx2())
            k = readBentAvx2 (positions, count, in, out + start + first, start, end);
#endif
        // Both neighbours are held to start..end - 1, so in[end] is never read and a position at
        // the very end gives in[end - 1].
        for (; k < count; ++k)
        {
            const double p = positions[k];
            const int j = (int) p;
            const int i0 = std::clamp (j, start, end - 1);
            const int i1 = std::clamp (j + 1, start, end - 1);
            const double f = p - i0;
            out[start + first + k] = (float) ((double) in[i0] * (1.0 - f) + (double) in[i1] * f);
        }
    }
}

void CZIRKCycleTransforms::bloatCycle (const float* in, float* out, int start, int end, float amount) noexcept
{
    if (isZeroAmount (amount))
        return;
    // Both ends count, so a full cycle has L = 2048 and both h and mid are 1024.
    const double L = end - start + 1;
    const double h = L * 0.5;
    const double mid = start + h;
    const double m = (double) amount * 0.005;
    const double bias = 0.5 + m;
    // An empty or reversed range leaves before h is used as a divisor.
    if (h <= 0.0)
        return;

    for (int e = start; e < mid - 1.0; ++e)
    {
        const double x = std::clamp ((e - start) / h, 0.0, 1.0);
        const double y = biasCurveWithOffset (x, bias, m);
        // Maps the curve onto the first half: over a full cycle, y = 1 lands on position 1023.
        const double p = y * 0.5 * (L - 2.0) + start;
        const int i0 = (int) std::min (std::max ((double) (int) p, (double) start), mid - 1.0);
        const int i1 = (int) std::min (std::max ((double) ((int) p + 1), (double) start), mid - 1.0);
        const double f = p - i0;
        out[e] = (float) ((double) in[i0] * (1.0 - f) + (double) in[i1] * f);
    }
    for (int w = (int) (mid + 1.0); w <= end; ++w)
    {
        const double x = std::clamp ((w - mid) / h, 0.0, 1.0);
        const double y = biasCurveWithOffset (x, bias, m);
        // The same curve is measured back from the end, which makes the second half the mirror of
        // the first.
        const double p = end - y * 0.5 * (L - 2.0);
        const int i0 = (int) std::min (std::max ((double) (int) p, mid), (double) (end - 1));
        const int i1 = (int) std::min (std::max ((double) ((int) p + 1), mid), (double) (end - 1));
        const double f = p - i0;
        // Writes from the outside in: over a full cycle w = 1025 fills out[2047] and w = 2047
        // fills out[1025].
        const int target = (int) (end - (w - mid) + 1.0);
        if (target >= start && target <= end)
            out[target] = (float) ((double) in[i0] * (1.0 - f) + (double) in[i1] * f);
    }
    // The loops skip the two middle samples, so they take the mean of their outer neighbours. With
    // L = 4 those neighbours are exactly start and end.
    if (L > 3.0)
        out[(int) (mid - 1.0)] = out[(int) mid] = (out[(int) (mid - 2.0)] + out[(int) (mid + 1.0)]) * 0.5f;
}

void CZIRKCycleTransforms::fmCycle (const float* in, float* out, int start, int end, float amount) noexcept
{
    if (isZeroAmount (amount) || end < start)
        return;
    // Sine periods per sample: amount 100 gives 5 * 0.005859375, which makes 60 periods over 2048
    // samples.
    const double step = (double) (amount * 0.05f) * 0.005859375;
    double phi = 0.0, c = 0.0;
    for (int k = 0; k <= end - start; ++k)
    {
        const double s = std::sin (2.0 * 3.141592653589793 * phi);
        // The added 4096000 is 2000 whole cycles: it leaves the wrapped index alone but keeps the
        // sum positive when the sine is negative, so the cast rounds downwards throughout.
        const auto j = (long long) ((s + c) * 2048.0 + 4096000.0);
        // Wraps over the whole cycle, not the given range, and takes the nearest lower sample
        // without blending.
        out[start + k] = in[(int) (((j % N) + N) % N)];
        phi += step;
        if (phi >= 1.0)
            phi -= 1.0;
        c += 0.00048828125;
    }
}

void CZIRKCycleTransforms::mirrorCycle (const float* in, float* out, int, int, float amount) noexcept
{
    if (isZeroAmount (amount))
        return;
    std::copy (in, in + N, out);
    // The last position affected: 1023.5 at amount 50, capped at the final sample.
    const float a = std::min ((float) ((double) amount * 20.47), 2047.0f);
    // Stops on negative and NaN amounts, leaving the plain copy made above.
    if (! (a >= 0.0f))
        return;
    const int n = (int) a;
    const float stp = n > 0 ? a / (float) n : 1.0f;
    int index = 0;
    for (int i = 0; (float) i <= a && i < N; ++i)
    {
        out[i] = -in[std::min (index, N - 1)];
        // The step is at least 1 and below 2, and the cast drops the fraction each time, so index
        // advances by one with i. Amount 50 thus negates samples 0 to 1023 where they stand.
        index = (int) ((float) index + stp);
    }
}

void CZIRKCycleTransforms::flipCycle (const float* in, float* out, int, int, float amount) noexcept
{
    if (isZeroAmount (amount))
        return;
    std::copy (in, in + N, out);
    const float a = std::min ((float) ((double) amount * 20.47), 2047.0f);
    if (! (a >= 0.0f))
        return;
    const int n = (int) a;
    const float stp = n > 0 ? a / (float) n : 1.0f;
    float s = 0.0f;
    for (int i = 0; (float) i <= a && i < N; ++i)
    {
        const int j = std::min ((int) s, N - 1);
        const float f = s - (float) j;
        const int j2 = (j + 1 >= N) ? j : j + 1;
        // Reads backwards from the end, so out[0] is in[2047]. Unlike mirrorCycle, s keeps its
        // fraction: at amount 50 it reaches about 1023.5 at i = 1023, halfway between in[1024] and
        // in[1023].
        out[i] = f * in[2047 - j2] + (1.0f - f) * in[2047 - j];
        s += stp;
    }
}

float CZIRKCycleTransforms::interpolateLinear (float x1, float x2, float y1, float y2, float x) noexcept
{
    const float dx = x2 - x1;
    // Equal x values would divide by zero; they, and a NaN difference, give y1.
    if (! (dx != 0.0f))
        return y1;
    // Not clamped, so an x outside x1..x2 extrapolates: from (0, 0) to (10, 1), x = 15 gives 1.5.
    const float t = (x - x1) / dx;
    return (1.0f - t) * y1 + t * y2;
}

std::complex<float> CZIRKCycleTransforms::complexMultiply (std::complex<float> a, std::complex<float> b) noexcept
{
    // The plain product, without the special handling of NaN and infinity the library operator may
    // add: (1 + 2i)(3 + 4i) gives -5 + 10i.
    return { a.real() * b.real() - a.imag() * b.imag(), a.imag() * b.real() + a.real() * b.imag() };
}

std::complex<float> CZIRKCycleTransforms::complexScale (float s, std::complex<float> z) noexcept
{
    return { s * z.real(), s * z.imag() };
}

std::complex<float> CZIRKCycleTransforms::complexAdd (std::complex<float> a, std::complex<float> b) noexcept
{
    return { a.real() + b.real(), a.imag() + b.imag() };
}

const float* CZIRKCycleTransforms::findFirstChange (const float* begin, const float* end) noexcept
{
    if (end - begin < 2)
        return end;
    // The result is the last sample before the change, not the first after it: for 1, 1, 2, 2 it
    // points at the second 1.
    for (const float* p = begin; p + 1 < end; ++p)
        if (p[0] < p[1] || p[0] > p[1]) // unordered (NaN) pairs count as equal
            return p;
    return end;
}
