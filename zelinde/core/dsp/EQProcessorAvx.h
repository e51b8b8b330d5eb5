/*
 * Computes one sample of all seven bands in a single AVX step and moves band data between per-band
 * rows and per-sample vectors. A block loop loads an EqBands, gathers a chunk of inputs and
 * resonances, steps through the samples in order, scatters the outputs and finally stores the
 * state. The pair functions do the same arithmetic for two EqBands at once, cut into four phases
 * that share a PairWork and must run in the order input, first stages, last stages, output. The
 * arithmetic has to stay in line with the four-lane band step, operation for operation.
 */
#pragma once

// The equalizer's seven band ladders on eight lanes (one band a lane), for the block loop of
// EQProcessor and for the filter sections' shared pass, which runs them beside its own
// ladders. No FMA, so every lane rounds as the four-lane form does. Include only where the
// build can target AVX (GCC or Clang on x86).

#include "zelinde/core/dsp/EQProcessor.h"
#include "zelinde/core/dsp/LanesAvx.h"
#include "zelinde/core/dsp/ZelDsp.h"

namespace zel::avx
{
// Enables AVX per function, so the including source needs no AVX build flag. Whoever calls these
// must carry the same target and have checked the processor at run time.
#define ZEL_EQ_AVX_HELPER __attribute__ ((target ("avx")))

// |x| <= 1e-8 becomes 0 (the equalizer's own flush).
ZEL_EQ_AVX_HELPER inline __m256 flush_closed (__m256 x) noexcept
{
    // Filter state decaying towards silence is cut to zero before it reaches the slow denormal
    // range. The bound itself is included: 1e-8 becomes 0 and 2e-8 stays. A NaN compares false and
    // passes through.
    return _mm256_andnot_ps (_mm256_cmp_ps (magnitude (x), _mm256_set1_ps (1e-8f), _CMP_LE_OQ), x);
}

// The band's soft clip written on magnitudes, the sign restored last.
ZEL_EQ_AVX_HELPER inline __m256 clip_band (__m256 x) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 ax = magnitude (x);
    const __m256 bent = _mm256_cmp_ps (ax, one, _CMP_GT_OQ);
    if (_mm256_movemask_ps (bent) == 0)
        return x;
    // Unbent lanes are raised to 0 here, so the atan gets no negative input; select puts their own
    // magnitude back below.
    const __m256 r = atan_of_magnitude (_mm256_max_ps (_mm256_sub_ps (ax, one), _mm256_setzero_ps()));
    const __m256 bend = _mm256_add_ps (one, _mm256_mul_ps (_mm256_mul_ps (r, _mm256_set1_ps (0.31830987f)), _mm256_set1_ps (1.5f)));
    // For x = -3 the atan of 2 is about 1.107, the bend about 1.529, the ceiling makes it 1.2 and
    // the sign -1.2.
    const __m256 y = _mm256_min_ps (select (bent, bend, ax), _mm256_set1_ps (1.2f));
    return _mm256_or_ps (y, _mm256_and_ps (x, sign_bits()));
}

// The bands' coefficients and state in registers; load, step sample by sample, store.
struct EqBands
{
    // live is a mask, not a number: all bits set for a band whose high-pass is held, zero for the
    // others and for lane 7.
    __m256 p, k, ratio, b0, b1, b2, a1, a2, live;
    __m256 x_old, y1, y2, y3, y4, z1, z2;

    ZEL_EQ_AVX_HELPER void load (const EQProcessor::Ladders& L, const bool* locked) noexcept
    {
        // Aligned loads fault on a misaligned address, so the arrays in Ladders must keep their
        // 32-byte alignment.
        p = _mm256_load_ps (L.p);
        k = _mm256_load_ps (L.k);
        ratio = _mm256_load_ps (L.ratio);
        b0 = _mm256_load_ps (L.b0);
        b1 = _mm256_load_ps (L.b1);
        b2 = _mm256_load_ps (L.b2);
        a1 = _mm256_load_ps (L.a1);
        a2 = _mm256_load_ps (L.a2);
        x_old = _mm256_load_ps (L.x_old);
        y1 = _mm256_load_ps (L.y1);
        y2 = _mm256_load_ps (L.y2);
        y3 = _mm256_load_ps (L.y3);
        y4 = _mm256_load_ps (L.y4);
        z1 = _mm256_load_ps (L.z1);
        z2 = _mm256_load_ps (L.z2);
        // Starts at zero because locked has only seven entries; lane 7 is therefore never live.
        alignas (32) float on[8] = {};
        for (int b = 0; b < EQProcessor::num_bands; ++b)
            on[b] = locked[b] ? 1.0f : 0.0f;
        live = _mm256_cmp_ps (_mm256_load_ps (on), _mm256_set1_ps (1.0f), _CMP_EQ_OQ);
    }

    // Writes state only, as the coefficients do not change during a block. Until this is called L
    // still holds the state from before load.
    ZEL_EQ_AVX_HELPER void store (EQProcessor::Ladders& L) const noexcept
    {
        _mm256_store_ps (L.x_old, x_old);
        _mm256_store_ps (L.y1, y1);
        _mm256_store_ps (L.y1_old, y1);
        _mm256_store_ps (L.y2, y2);
        _mm256_store_ps (L.y2_old, y2);
        _mm256_store_ps (L.y3, y3);
        _mm256_store_ps (L.y3_old, y3);
        _mm256_store_ps (L.y4, y4);
        _mm256_store_ps (L.z1, z1);
        _mm256_store_ps (L.z2, z2);
    }

    // One sample of the bands' inputs (level x value) with the sample's resonance q: the
    // ladder low-pass at each band's top edge, then the high-pass at its bottom edge.
    [[gnu::always_inline]] ZEL_EQ_AVX_HELPER inline __m256 step (__m256 in, __m256 q) noexcept
    {
        const __m256 xin = flush_closed (in);
        // y4 is still the previous sample's output, so samples must be stepped strictly in order
        // and none may be skipped.
        const __m256 u = _mm256_sub_ps (xin, _mm256_mul_ps (_mm256_mul_ps (ratio, q), y4));
        const __m256 n1 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (p, u), _mm256_mul_ps (p, x_old)), _mm256_mul_ps (k, y1));
        const __m256 n2 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (p, n1), _mm256_mul_ps (p, y1)), _mm256_mul_ps (k, y2));
        const __m256 n3 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (p, n2), _mm256_mul_ps (p, y2)), _mm256_mul_ps (k, y3));
        __m256 n4 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (p, n3), _mm256_mul_ps (p, y3)), _mm256_mul_ps (k, y4));
        // Bounds the value before the cubic, which falls again beyond sqrt (2) and would otherwise
        // return large values with the wrong sign.
        n4 = _mm256_max_ps (_mm256_set1_ps (-zel::ladder_stage_limit), _mm256_min_ps (_mm256_set1_ps (zel::ladder_stage_limit), n4));
        n4 = flush_closed (_mm256_sub_ps (n4, _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (n4, n4), n4), _mm256_set1_ps (1.0f / 6.0f))));
        // The old state is replaced only now, since n2, n3 and n4 each read the previous output of
        // the stage before them.
        x_old = u;
        y1 = n1;
        y2 = n2;
        y3 = n3;
        y4 = n4;
        const __m256 l = flush_closed (clip_band (soft_sum (n4, n3)));
        const __m256 y = flush_closed (_mm256_add_ps (_mm256_mul_ps (l, b0), z1));
        // Uses the previous sample's z2, so it has to stay ahead of the z2 update.
        z1 = _mm256_add_ps (_mm256_sub_ps (_mm256_mul_ps (l, b1), _mm256_mul_ps (y, a1)), z2);
        z2 = _mm256_sub_ps (_mm256_mul_ps (l, b2), _mm256_mul_ps (y, a2));
        return _mm256_and_ps (live, _mm256_mul_ps (_mm256_set1_ps (4.0f), y));
    }
};

// One sample of two sides' bands (EqBands::step on each) in four phases, the sides written step
// by step side by side, for the shared pass to lay other stages' work between them.
struct PairWork
{
    // Here the letter is the side and the digit the ladder stage, so a1 is side a's first stage
    // output. The a1 and b1 inside EqBands are high-pass coefficients instead.
    __m256 ua, ub, a1, b1, a2, b2, a3, b3, a4, b4;
};

// Both sides share one resonance q. The bands are taken as const here and in the next two phases,
// so the previous sample's state stays intact until pair_output.
[[gnu::always_inline]] ZEL_EQ_AVX_HELPER inline void pair_input (const EqBands& a, const EqBands& b, __m256 in_a, __m256 in_b, __m256 q,
                                                                  PairWork& w) noexcept
{
    w.ua = _mm256_sub_ps (flush_closed (in_a), _mm256_mul_ps (_mm256_mul_ps (a.ratio, q), a.y4));
    w.ub = _mm256_sub_ps (flush_closed (in_b), _mm256_mul_ps (_mm256_mul_ps (b.ratio, q), b.y4));
}

// Reads ua and ub from pair_input; the second stage needs the first stage's new output as well as
// its old one.
[[gnu::always_inline]] ZEL_EQ_AVX_HELPER inline void pair_first_stages (const EqBands& a, const EqBands& b, PairWork& w) noexcept
{
    w.a1 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (a.p, w.ua), _mm256_mul_ps (a.p, a.x_old)), _mm256_mul_ps (a.k, a.y1));
    w.b1 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (b.p, w.ub), _mm256_mul_ps (b.p, b.x_old)), _mm256_mul_ps (b.k, b.y1));
    w.a2 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (a.p, w.a1), _mm256_mul_ps (a.p, a.y1)), _mm256_mul_ps (a.k, a.y2));
    w.b2 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (b.p, w.b1), _mm256_mul_ps (b.p, b.y1)), _mm256_mul_ps (b.k, b.y2));
}

// Needs a2 and b2 from pair_first_stages. Only the fourth stage is clamped and bent, as in
// EqBands::step.
[[gnu::always_inline]] ZEL_EQ_AVX_HELPER inline void pair_last_stages (const EqBands& a, const EqBands& b, PairWork& w) noexcept
{
    const __m256 limit = _mm256_set1_ps (zel::ladder_stage_limit), sixth = _mm256_set1_ps (1.0f / 6.0f);
    w.a3 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (a.p, w.a2), _mm256_mul_ps (a.p, a.y2)), _mm256_mul_ps (a.k, a.y3));
    w.b3 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (b.p, w.b2), _mm256_mul_ps (b.p, b.y2)), _mm256_mul_ps (b.k, b.y3));
    __m256 a4 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (a.p, w.a3), _mm256_mul_ps (a.p, a.y3)), _mm256_mul_ps (a.k, a.y4));
    __m256 b4 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (b.p, w.b3), _mm256_mul_ps (b.p, b.y3)), _mm256_mul_ps (b.k, b.y4));
    a4 = _mm256_max_ps (_mm256_set1_ps (-zel::ladder_stage_limit), _mm256_min_ps (limit, a4));
    b4 = _mm256_max_ps (_mm256_set1_ps (-zel::ladder_stage_limit), _mm256_min_ps (limit, b4));
    w.a4 = flush_closed (_mm256_sub_ps (a4, _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (a4, a4), a4), sixth)));
    w.b4 = flush_closed (_mm256_sub_ps (b4, _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (b4, b4), b4), sixth)));
}

// Commits the sample: it is the one phase that changes the bands, so it must run exactly once per
// sample and before the next pair_input, which reads the new y4.
[[gnu::always_inline]] ZEL_EQ_AVX_HELPER inline void pair_output (EqBands& a, EqBands& b, __m256& out_a, __m256& out_b, const PairWork& w) noexcept
{
    a.x_old = w.ua;
    b.x_old = w.ub;
    a.y1 = w.a1;
    b.y1 = w.b1;
    a.y2 = w.a2;
    b.y2 = w.b2;
    a.y3 = w.a3;
    b.y3 = w.b3;
    a.y4 = w.a4;
    b.y4 = w.b4;
    const __m256 la = flush_closed (clip_band (soft_sum (w.a4, w.a3)));
    const __m256 lb = flush_closed (clip_band (soft_sum (w.b4, w.b3)));
    const __m256 ya = flush_closed (_mm256_add_ps (_mm256_mul_ps (la, a.b0), a.z1));
    const __m256 yb = flush_closed (_mm256_add_ps (_mm256_mul_ps (lb, b.b0), b.z1));
    // Each side's z1 takes in its old z2, so both z1 updates come before the z2 updates.
    a.z1 = _mm256_add_ps (_mm256_sub_ps (_mm256_mul_ps (la, a.b1), _mm256_mul_ps (ya, a.a1)), a.z2);
    b.z1 = _mm256_add_ps (_mm256_sub_ps (_mm256_mul_ps (lb, b.b1), _mm256_mul_ps (yb, b.a1)), b.z2);
    a.z2 = _mm256_sub_ps (_mm256_mul_ps (la, a.b2), _mm256_mul_ps (ya, a.a2));
    b.z2 = _mm256_sub_ps (_mm256_mul_ps (lb, b.b2), _mm256_mul_ps (yb, b.a2));
    const __m256 four = _mm256_set1_ps (4.0f);
    out_a = _mm256_and_ps (a.live, _mm256_mul_ps (four, ya));
    out_b = _mm256_and_ps (b.live, _mm256_mul_ps (four, yb));
}

// The bands' inputs of n samples from `start` (band b in lane b, lane 7 silent), and the
// bands' outputs back into their rows.
ZEL_EQ_AVX_HELPER inline void gather_band_inputs (const float* const* levels, const float* values, int start, int n, __m256* in) noexcept
{
    constexpr int num_bands = EQProcessor::num_bands;
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const int i = start + j;
        const __m128 x = _mm_loadu_ps (values + i);
        __m128 g[8];
        for (int b = 0; b < 8; ++b)
            g[b] = b < num_bands ? _mm_mul_ps (_mm_loadu_ps (levels[b] + i), x) : _mm_setzero_ps();
        // After the two transposes g[t] holds bands 0 to 3 of sample t and g[4 + t] bands 4 to 7,
        // ready to be joined as the low and high half of one vector.
        _MM_TRANSPOSE4_PS (g[0], g[1], g[2], g[3]);
        _MM_TRANSPOSE4_PS (g[4], g[5], g[6], g[7]);
        for (int t = 0; t < 4; ++t)
            in[j + t] = _mm256_insertf128_ps (_mm256_castps128_ps256 (g[t]), g[4 + t], 1);
    }
    // Takes the 0 to 3 samples left over: with n = 22, samples 20 and 21. The zeroed array keeps
    // lane 7 silent here too.
    for (; j < n; ++j)
    {
        const float x = values[start + j];
        alignas (32) float v[8] = {};
        for (int b = 0; b < num_bands; ++b)
            v[b] = x * levels[b][start + j];
        in[j] = _mm256_load_ps (v);
    }
}

// The reverse of gather_band_inputs: out is indexed from the start of the chunk, the rows in outs
// from the start of the block.
ZEL_EQ_AVX_HELPER inline void scatter_band_outputs (const __m256* out, int start, int n, float* const* outs) noexcept
{
    constexpr int num_bands = EQProcessor::num_bands;
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        __m128 lo[4], hi[4];
        for (int t = 0; t < 4; ++t)
        {
            lo[t] = _mm256_castps256_ps128 (out[j + t]);
            hi[t] = _mm256_extractf128_ps (out[j + t], 1);
        }
        _MM_TRANSPOSE4_PS (lo[0], lo[1], lo[2], lo[3]);
        _MM_TRANSPOSE4_PS (hi[0], hi[1], hi[2], hi[3]);
        for (int b = 0; b < 4; ++b)
            _mm_storeu_ps (outs[b] + start + j, lo[b]);
        // Stops at band 6, because lane 7 has no output row; hi[3] is dropped.
        for (int b = 4; b < num_bands; ++b)
            _mm_storeu_ps (outs[b] + start + j, hi[b - 4]);
    }
    for (; j < n; ++j)
    {
        alignas (32) float v[8];
        _mm256_store_ps (v, out[j]);
        for (int b = 0; b < num_bands; ++b)
            outs[b][start + j] = v[b];
    }
}

// Each sample's resonance for the bands: the shape times 0.8.
ZEL_EQ_AVX_HELPER inline void band_resonances (const float* shape, float shape_value, int start, int n, float* q) noexcept
{
    // A null shape means one value for the whole block. A shape of 0.5 gives a resonance of 0.4
    // for all bands of that sample.
    int j = 0;
    for (; j + 4 <= n; j += 4)
        _mm_storeu_ps (q + j, _mm_mul_ps (shape != nullptr ? _mm_loadu_ps (shape + start + j) : _mm_set1_ps (shape_value), _mm_set1_ps (0.8f)));
    for (; j < n; ++j)
        q[j] = (shape != nullptr ? shape[start + j] : shape_value) * 0.8f;
}

#undef ZEL_EQ_AVX_HELPER
} // namespace zel::avx
