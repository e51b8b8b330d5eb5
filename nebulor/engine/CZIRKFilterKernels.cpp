/*
 * Filters up to four voices at once, one per vector lane, from coefficients, increments and
 * registers kept in a FilterGroupState. chooseChain turns family and subtype numbers into stage
 * functions and an optional shaper, and pairs them with a matching chainKernel instantiation,
 * which then pulls each sample through feedback, shaper, stages, gain and output mix. The kernels
 * are templates over the vector type, so the scalar and SSE2 paths share their arithmetic. Glided
 * values are written back, so the next run goes on where the last one ended. initTables must have
 * filled the shared tables before the sine shaper or the comb stage runs.
 */
#include "CZIRKFilterKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define ZIRK_FILTER_SSE2 1
#else
 #define ZIRK_FILTER_SSE2 0
#endif

namespace
{
// The three tables are plain globals written without a lock, so initTables must not run while a
// kernel is reading them.
alignas (16) float asymmetricTable[CZIRKFilterKernels::shaperTableSize];
alignas (16) float sineTable[CZIRKFilterKernels::shaperTableSize];
// Each row takes sincTaps * 2 floats: first the taps for one of the fractional positions, then the
// per-tap steps towards the next row.
alignas (16) float sincTable[CZIRKFilterKernels::sincRows * CZIRKFilterKernels::sincTaps * 2];

// This is 4/27, which makes the cubic level off exactly at the clamp: 1.5 - 0.14814815 * 3.375 =
// 1.0, with a slope of 1 - 3 * 0.14814815 * 2.25 = 0. There is no corner where the clamp takes
// over.
constexpr float softClipCube = 0.14814815f;
// This is -1/3456. At the ladder's clamp of 12 the cubic takes off 1728 / 3456 = 0.5, giving 11.5,
// so the curve still rises over the whole clamped range.
constexpr float ladderCube = -0.00028935185f;
constexpr float flushLevel = 1.0e-8f;

//==============================================================================
// Plain-float vector of four lanes. Its reciprocal is exact; the SSE2 one is the processor's
// approximate one, so the two agree to about 1.5 x 2^-12 there and exactly elsewhere.
struct ScalarVec
{
    float v[4];

    // memcpy accepts any address, whereas the SSE2 load needs 16-byte alignment. An unaligned
    // array would therefore work here and fail only in the other implementation.
    static ScalarVec load (const float* p) noexcept { ScalarVec r; std::memcpy (r.v, p, sizeof (r.v)); return r; }
    // The words are copied as bits, not converted. An all-ones word is a NaN when seen as a float,
    // so the result is fit only for bitAnd.
    static ScalarVec loadMask (const std::uint32_t* p) noexcept { ScalarVec r; std::memcpy (r.v, p, sizeof (r.v)); return r; }
    static ScalarVec set1 (float x) noexcept { return { { x, x, x, x } }; }
    void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    float lane (int i) const noexcept { return v[i]; }

    template <typename F>
    static ScalarVec map2 (ScalarVec a, ScalarVec b, F f) noexcept
    {
        return { { f (a.v[0], b.v[0]), f (a.v[1], b.v[1]), f (a.v[2], b.v[2]), f (a.v[3], b.v[3]) } };
    }

    friend ScalarVec operator+ (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x + y; }); }
    friend ScalarVec operator- (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x - y; }); }
    friend ScalarVec operator* (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x * y; }); }
    // When either operand is NaN the comparison fails and the second operand is returned, as the
    // SSE instructions do. clampV relies on this order: a NaN passed as x comes out as the lower
    // limit.
    static ScalarVec min (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    static ScalarVec max (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x > y ? x : y; }); }

    // The bits go through integers by memcpy, since floats have no bitwise operators. A zero mask
    // word gives +0 even for a NaN lane, and an all-ones word leaves the lane unchanged.
    static ScalarVec bitAnd (ScalarVec a, ScalarVec mask) noexcept
    {
        ScalarVec r;
        for (int i = 0; i < 4; ++i)
        {
            std::uint32_t x, m;
            std::memcpy (&x, &a.v[i], 4);
            std::memcpy (&m, &mask.v[i], 4);
            x &= m;
            std::memcpy (&r.v[i], &x, 4);
        }
        return r;
    }

    static ScalarVec rcp (ScalarVec a) noexcept { return { { 1.0f / a.v[0], 1.0f / a.v[1], 1.0f / a.v[2], 1.0f / a.v[3] } }; }
    friend ScalarVec operator/ (ScalarVec a, ScalarVec b) noexcept { return map2 (a, b, [] (float x, float y) { return x / y; }); }

    // Lanes that are NaN or infinite become 0.
    static ScalarVec finiteOrZero (ScalarVec a) noexcept
    {
        ScalarVec r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = std::isfinite (a.v[i]) ? a.v[i] : 0.0f;
        return r;
    }

    // Lanes below the threshold in magnitude become 0.
    static ScalarVec flush (ScalarVec a, float threshold) noexcept
    {
        // The comparison is false for NaN, so NaN lanes also become 0, while infinite lanes are
        // kept. The SSE2 version behaves the same way.
        ScalarVec r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = std::fabs (a.v[i]) >= threshold ? a.v[i] : 0.0f;
        return r;
    }

    // Round to nearest (ties to even) as the SSE2 conversion does; out of range gives INT_MIN.
    static void toIntNearest (ScalarVec a, std::int32_t* out) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            // The range is tested before the cast because converting an out-of-range float to an
            // integer is undefined. The upper limit is 2^31 with a strict comparison, since
            // INT_MAX has no exact float. NaN fails both tests and also yields INT_MIN.
            const float x = a.v[i];
            out[i] = (x >= -2147483648.0f && x < 2147483648.0f) ? (std::int32_t) std::nearbyint (x)
                                                                 : std::numeric_limits<std::int32_t>::min();
        }
    }

    // Floating-point addition depends on grouping, so both vector types add the lanes in the same
    // pairs.
    static float horizontalSum (ScalarVec a) noexcept { return (a.v[0] + a.v[1]) + (a.v[2] + a.v[3]); }
};

#if ZIRK_FILTER_SSE2
// Offers the same operations as ScalarVec on an SSE register, so a kernel compiles with either.
// load, loadMask and store need 16-byte aligned addresses, which is why the kernels' local lane
// arrays are declared alignas (16).
struct SseVec
{
    __m128 m;

    static SseVec load (const float* p) noexcept { return { _mm_load_ps (p) }; }
    static SseVec loadMask (const std::uint32_t* p) noexcept { return { _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (p))) }; }
    static SseVec set1 (float x) noexcept { return { _mm_set1_ps (x) }; }
    void store (float* p) const noexcept { _mm_store_ps (p, m); }
    float lane (int i) const noexcept { alignas (16) float t[4]; _mm_store_ps (t, m); return t[i]; }

    friend SseVec operator+ (SseVec a, SseVec b) noexcept { return { _mm_add_ps (a.m, b.m) }; }
    friend SseVec operator- (SseVec a, SseVec b) noexcept { return { _mm_sub_ps (a.m, b.m) }; }
    friend SseVec operator* (SseVec a, SseVec b) noexcept { return { _mm_mul_ps (a.m, b.m) }; }
    static SseVec min (SseVec a, SseVec b) noexcept { return { _mm_min_ps (a.m, b.m) }; }
    static SseVec max (SseVec a, SseVec b) noexcept { return { _mm_max_ps (a.m, b.m) }; }
    static SseVec bitAnd (SseVec a, SseVec mask) noexcept { return { _mm_and_ps (a.m, mask.m) }; }
    static SseVec rcp (SseVec a) noexcept { return { _mm_rcp_ps (a.m) }; }
    friend SseVec operator/ (SseVec a, SseVec b) noexcept { return { _mm_div_ps (a.m, b.m) }; }

    static SseVec finiteOrZero (SseVec a) noexcept
    {
        const __m128 d = _mm_sub_ps (a.m, a.m); // NaN exactly where a is NaN or infinite
        return { _mm_and_ps (a.m, _mm_cmpeq_ps (d, d)) };
    }

    static SseVec flush (SseVec a, float threshold) noexcept
    {
        // Clearing the sign bit gives the magnitude without a branch. The comparison then yields
        // all-ones or zero words that serve directly as the mask.
        const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const __m128 keep = _mm_cmpge_ps (_mm_and_ps (a.m, absMask), _mm_set1_ps (threshold));
        return { _mm_and_ps (a.m, keep) };
    }

    static void toIntNearest (SseVec a, std::int32_t* out) noexcept
    {
        // The unaligned store lets out be any int array. The conversion follows the processor's
        // rounding mode, which is nearest-even by default.
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_cvtps_epi32 (a.m));
    }

    static float horizontalSum (SseVec a) noexcept
    {
        alignas (16) float t[4];
        _mm_store_ps (t, a.m);
        return (t[0] + t[1]) + (t[2] + t[3]);
    }
};
#endif

//==============================================================================
template <class V>
inline V clampV (V x, float lo, float hi) noexcept { return V::min (V::max (x, V::set1 (lo)), V::set1 (hi)); }

// Output stays within -1 to 1 for any input. A NaN lane is clamped to -1.5 first and so leaves as
// -1, which keeps it out of the feedback paths that pass through here.
template <class V>
inline V softClipV (V v) noexcept
{
    const V c = clampV (v, -1.5f, 1.5f);
    return c - V::set1 (softClipCube) * c * c * c;
}

// Coefficient k of a unit moves by its increment and the moved value is kept.
template <class V>
inline V advance (FilterUnitState& u, int k) noexcept
{
    // The step comes before the use, so a ramp reaches its target on its last sample: from 1.0
    // with an increment of 0.25, four samples use 1.25, 1.5, 1.75 and 2.0. Each coefficient must
    // be advanced exactly once per sample, or its ramp ends in the wrong place.
    const V c = V::load (u.C[k]) + V::load (u.dC[k]);
    c.store (u.C[k]);
    return c;
}

template <class V> inline V reg (const FilterUnitState& u, int k) noexcept { return V::load (u.R[k]); }
template <class V> inline void setReg (FilterUnitState& u, int k, V x) noexcept { x.store (u.R[k]); }

//==============================================================================
// Stage kernels

template <class V>
V biquadKernel (FilterUnitState& u, V x) noexcept
{
    // Transposed direct form II with a0 taken as 1: C[0..2] are the feed-forward terms and C[3..4]
    // the feedback terms, which are subtracted.
    const V b0 = advance<V> (u, 0), b1 = advance<V> (u, 1), b2 = advance<V> (u, 2);
    const V a1 = advance<V> (u, 3), a2 = advance<V> (u, 4);
    advance<V> (u, 5);
    advance<V> (u, 6);
    // A non-finite result is replaced by 0 before it enters the registers. Even if both hold NaN,
    // finite input and coefficients clear them in two samples: the first makes R[1] finite, the
    // second R[0].
    const V y = V::finiteOrZero (b0 * x + reg<V> (u, 0));
    // Register 0 takes the old value of register 1, so it has to be written first.
    setReg (u, 0, b1 * x - a1 * y + reg<V> (u, 1));
    setReg (u, 1, b2 * x - a2 * y);
    return y;
}

template <class V, int output>
V svfKernel (FilterUnitState& u, V x) noexcept
{
    const V g = advance<V> (u, 0), R = advance<V> (u, 1);
    advance<V> (u, 2);
    // The normalisation is made from the gliding g and R of this very sample: glided on its own
    // it falls out of step with them, and during a wide cutoff glide the poles leave the unit
    // circle (a radius near 8 on a jump to 20 kHz) and the output bursts.
    const V one = V::set1 (1.0f);
    const V h = one / ((R + g) * g + one);
    const V s1 = reg<V> (u, 0), s2 = reg<V> (u, 1);
    // Solves hp = x - R * bp - lp with bp = g * hp + s1 and lp = g * bp + s2 for hp. The loop thus
    // closes within the sample instead of using a delayed output.
    const V hp = (x - R * s1 - g * s1 - s2) * h;
    const V bp = g * hp + s1;
    const V lp = g * bp + s2;
    const V r0 = bp + g * hp;
    setReg (u, 0, r0);
    setReg (u, 1, lp + g * bp);
    // Registers 2 to 4 only publish this sample's outputs; the recursion here reads just registers
    // 0 and 1.
    setReg (u, 2, lp);
    setReg (u, 3, bp);
    setReg (u, 4, hp);
    if (output == 1) return lp;
    if (output == 2) return hp;
    return r0;
}

// Four one-pole stages in a row with a global feedback, and an output mixed from the input node
// and all four stages by C[3..7]. Weights of 0, 0, 0, 0, 1 give the fourth stage alone.
template <class V>
V ldfKernel (FilterUnitState& u, V x) noexcept
{
    V c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = advance<V> (u, k);

    // The weights c[0], a and b add up to 1, so each stage passes a constant signal at unit gain.
    // With c[0] = 0.48, a is 0.4 and b is 0.12.
    const V oneMinusG = V::set1 (1.0f) - c[0];
    const V a = oneMinusG * V::set1 (10.0f / 13.0f);
    const V b = oneMinusG * V::set1 (3.0f / 13.0f);

    // Each stage needs the previous sample's value of the stage before it, so the registers are
    // copied first and written back only after the mix.
    V old[5], now[5];
    for (int k = 0; k < 5; ++k)
        old[k] = reg<V> (u, k);

    // The feedback takes the fourth stage of the previous sample, which avoids solving the loop.
    // The c[2] * x term offsets part of it by the input.
    now[0] = x - V::set1 (4.0f) * c[1] * (old[4] - c[2] * x);
    for (int n = 1; n < 5; ++n)
        now[n] = c[0] * old[n] + b * old[n - 1] + a * now[n - 1];

    V y = c[3] * now[0];
    for (int n = 1; n < 5; ++n)
        y = y + c[3 + n] * now[n];
    for (int k = 0; k < 5; ++k)
        setReg (u, k, now[k]);
    return y;
}

// Double-sampled SVF, two poles. output: 0 low, 1 high, 2 band.
template <class V, int output>
V dsvf2Kernel (FilterUnitState& u, V x) noexcept
{
    // The low, high and band values are computed twice per sample with the same x, the second pass
    // starting from the first one's results. F is therefore the step of half a sample.
    const V F = advance<V> (u, 0), Q = advance<V> (u, 1);
    const V r0 = reg<V> (u, 0), r1 = reg<V> (u, 1), damp = reg<V> (u, 2);
    const V L = r1 + F * r0;
    const V H = x - L - Q * r0;
    const V B = r0 + F * H;
    const V L2 = L + F * B;
    const V H2 = x - L2 - Q * B;
    const V B2 = B + F * H2;
    // The states are scaled by the damping found in the previous sample; the new one is computed
    // just below.
    setReg (u, 0, B2 * damp);
    setReg (u, 1, L2 * damp);
    const V clip = advance<V> (u, 2);
    // Large band values shrink the stored states, which restrains the resonance. With clip = 0.1
    // and B = 2 the factor is 1 - 0.4 = 0.6, and it does not go below 0.1 however large B gets.
    setReg (u, 2, V::max (V::set1 (0.1f), V::set1 (1.0f) - clip * B * B));
    const V gain = advance<V> (u, 3);
    if (output == 0) return gain * L2;
    if (output == 1) return gain * H2;
    return gain * B2;
}

// Two double-sampled sections in series, low-pass output only. Registers 0 and 1 belong to the
// first and 3 and 4 to the second; register 2 holds one damping factor for both.
template <class V>
V dsvf4Kernel (FilterUnitState& u, V x) noexcept
{
    const V F = advance<V> (u, 0), Q = advance<V> (u, 1);
    const V damp = reg<V> (u, 2);

    const V r0 = reg<V> (u, 0), r1 = reg<V> (u, 1);
    const V L = r1 + F * r0;
    const V H = x - L - Q * r0;
    const V B = r0 + F * H;
    const V L2 = L + F * B;
    const V H2 = x - L2 - Q * B;
    const V B2 = B + F * H2;

    const V r3 = reg<V> (u, 3), r4 = reg<V> (u, 4);
    const V La = r4 + F * r3;
    // Both passes of the second section take L2, the first section's finished output, as their
    // input.
    const V Ha = L2 - La - Q * r3;
    const V Ba = r3 + F * Ha;
    const V La2 = La + F * Ba;
    const V Ha2 = L2 - La2 - Q * Ba;
    const V Ba2 = Ba + F * Ha2;

    setReg (u, 0, B2 * damp);
    setReg (u, 1, L2 * damp);
    setReg (u, 3, Ba2 * damp);
    setReg (u, 4, La2 * damp);
    const V clip = advance<V> (u, 2);
    // The damping is measured on the second section's final band value but scales the states of
    // both sections.
    setReg (u, 2, V::max (V::set1 (0.1f), V::set1 (1.0f) - clip * Ba2 * Ba2));
    const V gain = advance<V> (u, 3);
    return gain * La2;
}

template <class V>
V ladderKernel (FilterUnitState& u, V x) noexcept
{
    const V inGain = advance<V> (u, 0), g = advance<V> (u, 1), q = advance<V> (u, 2);
    const V r0 = reg<V> (u, 0), r1 = reg<V> (u, 1), r2 = reg<V> (u, 2), r3 = reg<V> (u, 3), r4 = reg<V> (u, 4);
    // r4 is r3 from one sample earlier, so the resonance feeds back the sum of the last two
    // outputs. The clamp bounds the first stage before the cubic, which is only meant for -12 to
    // 12.
    const V v = clampV (r0 + g * (inGain * x - q * (r3 + r4) - r0), -12.0f, 12.0f);
    const V n0 = v + V::set1 (ladderCube) * v * v * v;
    const V n1 = r1 + g * (n0 - r1);
    const V n2 = r2 + g * (n1 - r2);
    const V n3 = r3 + g * (n2 - r3);
    setReg (u, 0, n0);
    setReg (u, 1, n1);
    setReg (u, 2, n2);
    setReg (u, 3, n3);
    // Stores the old r3, not n3, so that the next sample finds two successive outputs in registers
    // 3 and 4.
    setReg (u, 4, r3);
    // Here writePos[0] is no delay position but selects the stage that is heard. Lane 0's value
    // applies to all four lanes, so the voices of a group share it.
    switch (u.writePos[0] & 3)
    {
        case 0: return n0;
        case 1: return n1;
        case 2: return n2;
        default: return n3;
    }
}

template <class V>
V latticeKernel (FilterUnitState& u, V x) noexcept
{
    const V r0 = reg<V> (u, 0), r1 = reg<V> (u, 1), damp = reg<V> (u, 2);
    // f2 and f1 use the coefficients as the previous sample left them, so both lines must stay
    // ahead of the advance loop. g1 and g2 below use the moved ones.
    const V f2 = V::load (u.C[3]) * x - V::load (u.C[1]) * r1;
    const V f1 = V::load (u.C[2]) * f2 - V::load (u.C[0]) * r0;
    V c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = advance<V> (u, k);
    const V g1 = c[0] * f2 + c[2] * r0;
    const V g2 = c[1] * x + c[3] * r1;
    const V y = c[6] * g2 + c[5] * g1 + c[4] * f1;
    setReg (u, 0, damp * f1);
    setReg (u, 1, damp * g1);
    // The output's square lowers the factor that scales both states in the next sample, with 0.1
    // as the floor.
    setReg (u, 2, V::max (V::set1 (0.1f), V::set1 (1.0f) - c[7] * y * y));
    return y;
}

template <class V>
V combKernel (FilterUnitState& u, V x) noexcept
{
    const V delay = advance<V> (u, 0);
    const V fb = advance<V> (u, 1);
    // The dry and wet levels are read without advancing, so they stay fixed for the whole run and
    // increments in these two slots have no effect.
    const V dry = V::load (u.C[2]), wet = V::load (u.C[3]);

    alignas (16) std::int32_t e[4];
    // The delay is in samples and is rounded to 1/256 of a sample.
    V::toIntNearest (delay * V::set1 (256.0f), e);

    alignas (16) float y[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        // A lane that is masked off or has no delay line skips both loops: its delayed signal is 0
        // and its write position stays put.
        y[lane] = 0.0f;
        if (u.mask[lane] == 0 || u.line[lane] == nullptr)
            continue;
        // For a delay of 100.5, e is 25728, whole is 100 and phase is 127. Row 127 is centred 5 +
        // 127/256 taps after p, so the read lies about 100.5 samples behind the write position.
        const int whole = e[lane] / 256;
        const int phase = 255 - (e[lane] % 256);
        // The mask wraps negative positions too, but only because the line length is a power of
        // two.
        const int p = (u.writePos[lane] - whole - 6) & (CZIRKFilterKernels::combLineLength - 1);
        const float* row = sincTable + (std::size_t) (phase & 255) * CZIRKFilterKernels::sincTaps * 2;
        // The taps are read in one straight run without wrapping. That works because the first
        // sincTaps samples are repeated behind the end of the line, so a line must hold
        // combLineLength + sincTaps floats.
        const float* src = u.line[lane] + p;
        float sum = 0.0f;
        for (int i = 0; i < CZIRKFilterKernels::sincTaps; ++i)
            sum += row[i] * src[i];
        y[lane] = sum;
    }

    const V yv = V::load (y);
    alignas (16) float w[4];
    // What enters the line is soft-clipped, so its contents stay within -1 to 1 whatever the
    // feedback amount.
    softClipV (fb * yv + x).store (w);
    for (int lane = 0; lane < 4; ++lane)
    {
        if (u.mask[lane] == 0 || u.line[lane] == nullptr)
            continue;
        const int pos = u.writePos[lane] & (CZIRKFilterKernels::combLineLength - 1);
        u.line[lane][pos] = w[lane];
        // Keeps the repeated start behind the end in step; without it, reads that cross the end
        // would pick up stale samples.
        if (pos < CZIRKFilterKernels::sincTaps)
            u.line[lane][pos + CZIRKFilterKernels::combLineLength] = w[lane];
        u.writePos[lane] = (pos + 1) & (CZIRKFilterKernels::combLineLength - 1);
    }
    return dry * x + wet * yv;
}

//==============================================================================
// Shapers

template <class V>
V rationalShaper (V in, V drive) noexcept
{
    // A rational approximation of tanh that reaches exactly 1 at x = 3: 3 * 36 / 108. Beyond that
    // it would rise again, roughly as x / 9, so the final clamp is required. It also trims the
    // overshoot of the approximate reciprocal.
    const V x = in * drive;
    const V x2 = x * x;
    const V out = x * (x2 + V::set1 (27.0f)) * V::rcp (V::set1 (9.0f) * x2 + V::set1 (27.0f));
    return clampV (out, -1.0f, 1.0f);
}

// Yields sin (in * drive * pi / 2) from the table: a product of 1 gives index 768, where the sine
// is 1, and a product of 4 spans a full period of 1024 entries.
template <class V>
V sineShaper (V in, V drive) noexcept
{
    const V u = in * drive * V::set1 (256.0f) + V::set1 (512.0f);
    alignas (16) std::int32_t j[4];
    V::toIntNearest (u, j);
    alignas (16) float uu[4], t[4], a[4], b[4];
    u.store (uu);
    for (int i = 0; i < 4; ++i)
    {
        // The index is rounded to nearest, so t runs from -0.5 to 0.5. For u = 768.75, j is 769
        // and t is -0.25, and the line through entries 769 and 770 is extended backwards.
        t[i] = uu[i] - (float) j[i];
        // The clamp keeps s + 1 from overflowing, and the masks wrap the index round the period,
        // negative values included.
        const int s = std::clamp (j[i], -32768, 32767);
        a[i] = sineTable[s & 1023];
        b[i] = sineTable[(s + 1) & 1023];
    }
    const V tv = V::load (t);
    return V::load (b) * tv + V::load (a) * (V::set1 (1.0f) - tv);
}

//==============================================================================
// Chain kernels

template <class V>
using StageFn = V (*) (FilterUnitState&, V);
template <class V>
using ShaperFn = V (*) (V, V);

// Runs N samples of one group. The shaper switch and stage count are template arguments, so the
// loop holds no run-time test for them. accL and accR are added to, so the caller clears them
// before the first group, while the lane outputs are overwritten.
template <class V, bool withShaper, int numStages>
void chainKernel (FilterGroupState& g, const CZIRKFilterKernels::Chain::Generic* fns,
                  float* accL, float* accR, float* laneOutL, float* laneOutR, int N, bool settle) noexcept
{
    // The pointers must have been made by makeChain for this same V; calling them through another
    // function type is undefined.
    const auto s1 = reinterpret_cast<StageFn<V>> (fns[0]);
    const auto s2 = reinterpret_cast<StageFn<V>> (fns[1]);
    const auto s3 = reinterpret_cast<StageFn<V>> (fns[2]);
    const auto shaper = reinterpret_cast<ShaperFn<V>> (fns[3]);

    using G = FilterGroupState;
    V gain = V::load (g.chain[G::gain]), gainInc = V::load (g.chainInc[G::gain]);
    V feedback = V::load (g.chain[G::feedback]), feedbackInc = V::load (g.chainInc[G::feedback]);
    V drive = V::load (g.chain[G::drive]), driveInc = V::load (g.chainInc[G::drive]);
    V fbL = V::load (g.feedbackL), fbR = V::load (g.feedbackR);
    V outL = V::load (g.outMix[G::outL]), outR = V::load (g.outMix[G::outR]);
    V out2L = V::load (g.outMix[G::out2L]), out2R = V::load (g.outMix[G::out2R]);
    const V outLInc = V::load (g.outMix[G::outLInc]), outRInc = V::load (g.outMix[G::outRInc]);
    const V out2LInc = V::load (g.outMix[G::out2LInc]), out2RInc = V::load (g.outMix[G::out2RInc]);
    // Stage 1 left supplies the lane mask for both channels and the whole chain.
    const V mask = V::loadMask (g.units[G::stage1L].mask);

    for (int k = 0; k < N; ++k)
    {
        // The feedback is the previous sample's output after gain and mask, so gain is part of the
        // loop gain. Its soft clip limits what is added to the input to between -1 and 1.
        feedback = feedback + feedbackInc;
        V aL = V::load (g.inL[k]) + softClipV (feedback * fbL);
        V aR = V::load (g.inR[k]) + softClipV (feedback * fbR);
        if (withShaper)
        {
            drive = drive + driveInc;
            aL = shaper (aL, drive);
            aR = shaper (aR, drive);
        }
        aL = s1 (g.units[G::stage1L], aL);
        aR = s1 (g.units[G::stage1R], aR);
        if (numStages >= 2)
        {
            aL = s2 (g.units[G::stage2L], aL);
            aR = s2 (g.units[G::stage2R], aR);
        }
        if (numStages >= 3)
        {
            aL = s3 (g.units[G::stage3L], aL);
            aR = s3 (g.units[G::stage3R], aR);
        }
        gain = gain + gainInc;
        outL = outL + outLInc;
        outR = outR + outRInc;
        out2L = out2L + out2LInc;
        out2R = out2R + out2RInc;

        // Masking before the value is kept as feedback stops an unused lane from reaching the sum
        // or its own next input.
        const V yL = V::bitAnd (gain * aL, mask);
        const V yR = V::bitAnd (gain * aR, mask);
        fbL = yL;
        fbR = yR;
        // A two by two mix of the filtered channels: outL and out2R at 1 with outR and out2L at 0
        // keep the stereo image as it is.
        const V laneL = outL * yL + out2L * yR;
        const V laneR = outR * yL + out2R * yR;
        accL[k] += V::horizontalSum (laneL);
        accR[k] += V::horizontalSum (laneR);
        // Lanes are interleaved: lane i of sample k is at index 4 * k + i.
        laneL.store (laneOutL + 4 * k);
        laneR.store (laneOutR + 4 * k);
    }

    gain.store (g.chain[G::gain]);
    feedback.store (g.chain[G::feedback]);
    drive.store (g.chain[G::drive]);
    fbL.store (g.feedbackL);
    fbR.store (g.feedbackR);
    outL.store (g.outMix[G::outL]);
    outR.store (g.outMix[G::outR]);
    out2L.store (g.outMix[G::out2L]);
    out2R.store (g.outMix[G::out2R]);

    // Keeps the registers out of the denormal range between cells.
    if (settle)
        for (auto& unit : g.units)
            for (auto& r : unit.R)
                V::flush (V::load (r), flushLevel).store (r);
}

template <class V>
StageFn<V> stageKernelFor (int family, int subtype) noexcept
{
    // Only families 1 and 2 check the subtype. A null result means that no kernel handles the
    // combination.
    switch (family)
    {
        case 1: return subtype >= 17 && subtype <= 24 ? &biquadKernel<V> : nullptr;
        case 2:
            if (subtype == 1) return &svfKernel<V, 1>;
            if (subtype == 2) return &svfKernel<V, 2>;
            if (subtype == 3) return &svfKernel<V, 3>;
            return nullptr;
        case 3: return &ldfKernel<V>;
        case 7: return &dsvf2Kernel<V, 0>;
        case 8: return &dsvf4Kernel<V>;
        case 9: return &ladderKernel<V>;
        case 10: return &dsvf2Kernel<V, 1>;
        case 12: return &dsvf2Kernel<V, 2>;
        case 13: return &latticeKernel<V>;
        case 14: return &combKernel<V>;
        default: return nullptr;
    }
}

template <class V>
CZIRKFilterKernels::Chain makeChain (const CZIRKFilterKernels::StageSelection& st, int shaperKind) noexcept
{
    using Chain = CZIRKFilterKernels::Chain;
    Chain c;
    const auto k1 = stageKernelFor<V> (st.family1, st.subtype1);
    // Without a first stage the default-constructed Chain is returned with nothing assigned to it.
    if (k1 == nullptr)
        return c;
    const auto k2 = st.family2 != 0 ? stageKernelFor<V> (st.family2, st.subtype2) : nullptr;
    // A third stage is accepted only behind a second one, so an unhandled second family also drops
    // the third.
    const auto k3 = (k2 != nullptr && st.family3 != 0) ? stageKernelFor<V> (st.family3, st.subtype3) : nullptr;
    ShaperFn<V> shaper = nullptr;
    if (shaperKind == 1) shaper = &rationalShaper<V>;
    else if (shaperKind == 4) shaper = &sineShaper<V>;

    c.fns[0] = reinterpret_cast<Chain::Generic> (k1);
    c.fns[1] = reinterpret_cast<Chain::Generic> (k2);
    c.fns[2] = reinterpret_cast<Chain::Generic> (k3);
    c.fns[3] = reinterpret_cast<Chain::Generic> (shaper);

    const int stages = k3 != nullptr ? 3 : (k2 != nullptr ? 2 : 1);
    if (shaper != nullptr)
        c.run = stages == 3 ? &chainKernel<V, true, 3> : stages == 2 ? &chainKernel<V, true, 2> : &chainKernel<V, true, 1>;
    else
        c.run = stages == 3 ? &chainKernel<V, false, 3> : stages == 2 ? &chainKernel<V, false, 2> : &chainKernel<V, false, 1>;
    return c;
}
} // namespace

//==============================================================================
bool CZIRKFilterKernels::hasSse2() noexcept { return ZIRK_FILTER_SSE2 != 0; }

CZIRKFilterKernels::Implementation CZIRKFilterKernels::defaultImplementation() noexcept
{
    return hasSse2() ? Implementation::sse2 : Implementation::scalar;
}

CZIRKFilterKernels::Chain CZIRKFilterKernels::chooseChain (Implementation impl, const StageSelection& stages, int shaperKind) noexcept
{
#if ZIRK_FILTER_SSE2
    // In a build without SSE2 a request for it quietly gets the scalar chain.
    if (impl == Implementation::sse2)
        return makeChain<SseVec> (stages, shaperKind);
#else
    (void) impl;
#endif
    return makeChain<ScalarVec> (stages, shaperKind);
}

float CZIRKFilterKernels::shiftedTanh (float y) noexcept
{
    // Gives 0 at y = 0 and tends to 1 for large positive y, but on the negative side grows like
    // -exp (0.2 * |y|), about -22 at y = -15.5.
    return (std::exp (y) - std::exp (-1.2f * y)) / (std::exp (-y) + std::exp (y));
}

float CZIRKFilterKernels::softClip (float v) noexcept
{
    const float c = std::clamp (v, -1.5f, 1.5f);
    return c - softClipCube * c * c * c;
}

void CZIRKFilterKernels::initTables() noexcept
{
    constexpr double pi = 3.14159265358979323846;
    for (int k = 0; k < shaperTableSize; ++k)
    {
        const float x = (float) (k - 512) / 32.0f;
        // The constant is shiftedTanh (0.5), so an input of zero maps to zero despite the shift.
        // Entry 512 is set to 0 afterwards to remove the rounding remainder.
        asymmetricTable[k] = shiftedTanh (x + 0.5f) - 0.4877103173146575f;
        sineTable[k] = (float) std::sin ((k - 512) * pi / 512.0);
    }
    asymmetricTable[512] = 0.0f;

    // A Blackman window 12 samples long. It is called with t - 6, so it peaks at 1 for t = 0 and
    // falls to 0 at t = -6 and 6.
    const auto window = [pi] (double u) { return 0.42 - 0.5 * std::cos (2.0 * pi * u / 12.0) + 0.08 * std::cos (4.0 * pi * u / 12.0); };
    const auto sinc = [pi] (double z) { return z == 0.0 ? 1.0 : std::sin (pi * z) / (pi * z); };

    for (int j = 0; j < sincRows; ++j)
        for (int i = 0; i < sincTaps; ++i)
        {
            // t is the tap's distance from the read point: row 0 has it at tap 5, and each row
            // moves it by 1/256 of a sample. The factor 0.455 sets the low-pass cutoff as a share
            // of half the sample rate and also keeps the gain near 1.
            const double t = 5.0 - i + j / 256.0;
            sincTable[(std::size_t) j * sincTaps * 2 + (std::size_t) i] = (float) (0.455 * window (t - 6.0) * sinc (0.455 * t));
        }
    // The steps need the finished taps of the following row, hence a second pass. The last row has
    // no successor and gets steps of 0.
    for (int j = 0; j < sincRows; ++j)
        for (int i = 0; i < sincTaps; ++i)
        {
            float inc = 0.0f;
            if (j + 1 < sincRows)
                inc = (sincTable[(std::size_t) (j + 1) * sincTaps * 2 + (std::size_t) i] - sincTable[(std::size_t) j * sincTaps * 2 + (std::size_t) i]) / 65536.0f;
            sincTable[(std::size_t) j * sincTaps * 2 + sincTaps + (std::size_t) i] = inc;
        }
}

const float* CZIRKFilterKernels::getAsymmetricShaperTable() noexcept { return asymmetricTable; }
const float* CZIRKFilterKernels::getSineShaperTable() noexcept { return sineTable; }
const float* CZIRKFilterKernels::getSincTable() noexcept { return sincTable; }
