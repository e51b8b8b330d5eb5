/*
 * Splits a signal into seven bands, filters each at its own level and folds them back into the
 * same buffer, followed by optional saturation and a soft clip. A block runs through begin_block,
 * which try-locks each band's high-pass and copies its coefficients and state into the ladder
 * arrays, then a band loop, then end_block, which returns the state and unlocks, and finally mix.
 * The band loop reads the dry samples and the eq_levels rows and fills the eq_outputs rows that
 * mix reads, so the dry buffer must stay untouched until mix. With AVX, eight-lane forms take
 * over, and narrower loops finish what is left of the mix.
 */
#include "zelinde/core/dsp/EQProcessor.h"

#include "zelinde/core/CpuFeatures.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

namespace
{
// The band's soft clip written on magnitudes (equal to zel::soft_clip, the sign restored last).
inline zel::Lanes4 clip_band (zel::Lanes4 x) noexcept
{
    using zel::Lanes4;
    const Lanes4 one (1.0f);
    const Lanes4 ax = abs (x);
    // At or below magnitude 1 the curve is the identity, so the early return is exact. One lane
    // above 1 sends all four through the bend, and select then gives the unbent lanes their own
    // magnitude back.
    if (! any (ax > one))
        return x; // no lane is bent
    // Above 1 the result is 1 + 1.5 * atan (|x| - 1) / pi, held at 1.2. For x = -1.2, z is 0.2,
    // its atan about 0.197 and the bend about 1.094, so the result is -1.094. From about |x| =
    // 1.445 upwards the 1.2 ceiling decides.
    const Lanes4 z = max (ax - one, Lanes4());
    const Lanes4 inverted = z > one;
    // The polynomial only ever gets 0 to 1: for z above 1 it takes 1 / z, and the next step uses
    // atan (z) = pi / 2 - atan (1 / z). max (z, one) keeps zero out of the division in lanes whose
    // quotient is dropped anyway.
    const Lanes4 w = select (inverted, one / max (z, one), z);
    Lanes4 r = zel::lanes::atan_polynomial (w);
    r = select (inverted, Lanes4 (1.5707964f) - r, r);
    const Lanes4 y = min (select (ax > one, one + r * Lanes4 (0.31830987f) * Lanes4 (1.5f), ax), Lanes4 (1.2f));
    return y | (x & Lanes4::sign_bits());
}

// Bands 0-3 and 4-7 as two vectors; the state lives in registers for the whole block.
void run_bands (EQProcessor::Ladders& L, const float* const* levels, float* const* outs, const float* values,
                const float* shape, float shape_value, const bool* locked, int count) noexcept
{
    using zel::Lanes4;
    namespace ln = zel::lanes;
    constexpr int num_bands = EQProcessor::num_bands;
    constexpr int lanes = EQProcessor::lanes;
    Lanes4 p[2], k[2], ratio[2], b0[2], b1[2], b2[2], a1[2], a2[2], live[2];
    Lanes4 x_old[2], y1[2], y2[2], y3[2], y4[2], z1[2], z2[2];
    for (int h = 0; h < 2; ++h)
    {
        const int o = 4 * h;
        p[h] = Lanes4::load (L.p + o);
        k[h] = Lanes4::load (L.k + o);
        ratio[h] = Lanes4::load (L.ratio + o);
        b0[h] = Lanes4::load (L.b0 + o);
        b1[h] = Lanes4::load (L.b1 + o);
        b2[h] = Lanes4::load (L.b2 + o);
        a1[h] = Lanes4::load (L.a1 + o);
        a2[h] = Lanes4::load (L.a2 + o);
        x_old[h] = Lanes4::load (L.x_old + o);
        y1[h] = Lanes4::load (L.y1 + o);
        y2[h] = Lanes4::load (L.y2 + o);
        y3[h] = Lanes4::load (L.y3 + o);
        y4[h] = Lanes4::load (L.y4 + o);
        z1[h] = Lanes4::load (L.z1 + o);
        z2[h] = Lanes4::load (L.z2 + o);
        // Lane 7 has no band, so the index is tested before locked is read and that lane stays
        // off.
        auto on = [&locked, o] (int b) { return o + b < num_bands && locked[o + b]; };
        // The comparison yields a bit mask, so the final "and" in band_step passes a band or
        // silences it. A silenced band's ladder still advances its state.
        live[h] = Lanes4 (on (0) ? 1.0f : 0.0f, on (1) ? 1.0f : 0.0f, on (2) ? 1.0f : 0.0f, on (3) ? 1.0f : 0.0f) == Lanes4 (1.0f);
    }

    // One sample of four bands: the ladder low-pass at the top edge, then the high-pass.
    auto band_step = [&] (int h, Lanes4 in, Lanes4 q) {
        const Lanes4 xin = ln::flush (in);
        // Feedback comes from the previous sample's y4. Each later stage likewise needs the old
        // output of the stage before it, so y1 to y4 may be overwritten only once n1 to n4 are all
        // known.
        const Lanes4 u = xin - ratio[h] * q * y4[h];
        const Lanes4 n1 = p[h] * u + p[h] * x_old[h] - k[h] * y1[h];
        const Lanes4 n2 = p[h] * n1 + p[h] * y1[h] - k[h] * y2[h];
        const Lanes4 n3 = p[h] * n2 + p[h] * y2[h] - k[h] * y3[h];
        Lanes4 n4 = p[h] * n3 + p[h] * y3[h] - k[h] * y4[h];
        // The clamp must precede the cubic: n - n * n * n / 6 turns back beyond |n| = sqrt (2) and
        // changes sign beyond sqrt (6), so an unbounded value would feed back large and inverted.
        n4 = ln::clamp (n4, -zel::ladder_stage_limit, zel::ladder_stage_limit);
        n4 = ln::flush (n4 - n4 * n4 * n4 * Lanes4 (1.0f / 6.0f));
        x_old[h] = u;
        y1[h] = n1;
        y2[h] = n2;
        y3[h] = n3;
        y4[h] = n4;
        const Lanes4 l = ln::flush (clip_band (ln::soft_sum (n4, n3)));
        const Lanes4 y = ln::flush (l * b0[h] + z1[h]);
        // z1 has to be updated before z2, because it takes in the z2 of the previous sample.
        z1[h] = l * b1[h] - y * a1[h] + z2[h];
        z2[h] = l * b2[h] - y * a2[h];
        return live[h] & (Lanes4 (4.0f) * y);
    };

    const Lanes4 zero;
    int j = 0;
    // Four samples at a time: levels and outputs move between band rows and sample columns.
    for (; j + 4 <= count; j += 4)
    {
        const Lanes4 x = Lanes4::load_unaligned (values + j);
        const Lanes4 q4 = (shape != nullptr ? Lanes4::load_unaligned (shape + j) : Lanes4 (shape_value)) * Lanes4 (0.8f);
        Lanes4 g[2][4], out[2][4];
        for (int h = 0; h < 2; ++h)
        {
            for (int b = 0; b < 4; ++b)
                g[h][b] = 4 * h + b < num_bands ? Lanes4::load_unaligned (levels[4 * h + b] + j) * x : zero;
            // Before the transpose g[h][b] holds four samples of one band; after it g[h][i] holds
            // sample i of four bands, which is what band_step takes.
            zel::transpose (g[h][0], g[h][1], g[h][2], g[h][3]);
        }
        // Both halves per sample: two independent chains in flight.
        for (int i = 0; i < 4; ++i)
        {
            const Lanes4 q (q4[i]);
            out[0][i] = band_step (0, g[0][i], q);
            out[1][i] = band_step (1, g[1][i], q);
        }
        for (int h = 0; h < 2; ++h)
        {
            zel::transpose (out[h][0], out[h][1], out[h][2], out[h][3]);
            for (int b = 0; b < 4 && 4 * h + b < num_bands; ++b)
                out[h][b].store_unaligned (outs[4 * h + b] + j);
        }
    }
    // The last 0 to 3 samples use the same step and the same state registers, so nothing jumps at
    // the switch. With count = 10, samples 0 to 7 go through the loop above and 8 and 9 through
    // this one.
    for (; j < count; ++j)
    {
        const float q = (shape != nullptr ? shape[j] : shape_value) * 0.8f;
        const float x = values[j];
        alignas (16) float in[lanes] = {};
        for (int b = 0; b < num_bands; ++b)
            in[b] = x * levels[b][j];
        alignas (16) float band[lanes];
        for (int h = 0; h < 2; ++h)
            band_step (h, Lanes4::load (in + 4 * h), Lanes4 (q)).store (band + 4 * h);
        for (int b = 0; b < num_bands; ++b)
            outs[b][j] = band[b];
    }

    // The coefficients were only read, so just the state goes back. Each _old array receives the
    // final stage output too, since that is the previous output as the next block sees it.
    for (int h = 0; h < 2; ++h)
    {
        const int o = 4 * h;
        x_old[h].store (L.x_old + o);
        y1[h].store (L.y1 + o);
        y1[h].store (L.y1_old + o);
        y2[h].store (L.y2 + o);
        y2[h].store (L.y2_old + o);
        y3[h].store (L.y3 + o);
        y3[h].store (L.y3_old + o);
        y4[h].store (L.y4 + o);
        z1[h].store (L.z1 + o);
        z2[h].store (L.z2 + o);
    }
}
} // namespace

#if ZEL_LANES_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Where this stays undefined, the #if tests in process and mix read it as 0 and only the
    // four-lane code is built.
    #define ZEL_EQ_AVX 1
    #include "zelinde/core/dsp/EQProcessorAvx.h"

// The same band step on eight lanes for processors with AVX (chosen at run time), a chunk of
// samples at a time.
namespace
{
// May run only on a processor with AVX, which process checks before the call. The state stays in
// bands across the chunks and reaches L once, after the last one.
__attribute__ ((target ("avx"))) void run_bands_avx (EQProcessor::Ladders& L, const float* const* levels, float* const* outs,
                                                     const float* values, const float* shape, float shape_value,
                                                     const bool* locked, int count) noexcept
{
    namespace av = zel::avx;
    constexpr int chunk = EQProcessor::chunk;
    av::EqBands bands;
    bands.load (L, locked);
    // One buffer serves both directions: step replaces a sample's band inputs with its band
    // outputs. A count of 150 is worked as chunks of 64, 64 and 22.
    alignas (32) __m256 io[chunk];
    alignas (16) float q[chunk];
    for (int start = 0; start < count; start += chunk)
    {
        const int n = std::min (chunk, count - start);
        av::gather_band_inputs (levels, values, start, n, io);
        av::band_resonances (shape, shape_value, start, n, q);
        for (int j = 0; j < n; ++j)
            io[j] = bands.step (io[j], _mm256_set1_ps (q[j]));
        av::scatter_band_outputs (io, start, n, outs);
    }
    bands.store (L);
}
__attribute__ ((target ("avx"))) inline __m256 at (const float* v, float value, int j) noexcept
{
    // A null v means the parameter has no per-sample buffer, so its single value fills all eight
    // lanes.
    return v != nullptr ? _mm256_loadu_ps (v + j) : _mm256_set1_ps (value);
}

// EQProcessor::mix's four-lane loop on eight samples at a time; returns the index it reached.
__attribute__ ((target ("avx"))) int mix_avx (float* values, const float* const* bands, const float* mix, float mix_value,
                                              const float* bypass, float bypass_value, const float* dist, float dist_value,
                                              int start, int end) noexcept
{
    namespace av = zel::avx;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps (1.0f);
    int i = start;
    // Sixteen samples a step, the two eights' work side by side: each is one long chain, and
    // the processor's window holds both.
    for (; i + 16 <= end; i += 16)
    {
        __m256 x[2], m[2], o[2], mixed[2], y[2];
        int any_mixed = 0;
        for (int h = 0; h < 2; ++h)
        {
            const int k = i + 8 * h;
            x[h] = _mm256_loadu_ps (values + k);
            m[h] = at (mix, mix_value, k);
            // The bypass value multiplies the distortion amount: 0 removes the saturation, 1
            // leaves it at the full distortion value.
            o[h] = _mm256_mul_ps (at (bypass, bypass_value, k), at (dist, dist_value, k));
            mixed[h] = _mm256_cmp_ps (m[h], zero, _CMP_GT_OQ);
            // Gathers the lanes of both eights, so the band sum is skipped only when none of the
            // sixteen samples has a mix above 0.
            any_mixed |= _mm256_movemask_ps (mixed[h]);
            y[h] = x[h];
        }
        if (any_mixed != 0)
        {
            __m256 sum[2];
            for (int h = 0; h < 2; ++h)
                sum[h] = av::soft_sum (_mm256_loadu_ps (bands[6] + i + 8 * h), _mm256_loadu_ps (bands[5] + i + 8 * h));
            // The bands are folded from 6 down to 0 here and in the other mix loops. Keep the
            // order the same in all of them, or a sample's value would depend on which loop it
            // falls into, if only through rounding.
            for (int b = 4; b >= 1; --b)
                for (int h = 0; h < 2; ++h)
                    sum[h] = av::soft_sum (_mm256_loadu_ps (bands[b] + i + 8 * h), sum[h]);
            for (int h = 0; h < 2; ++h)
            {
                // Flipping the sign bit negates band 0, as -bands[0][i] does in the scalar loop.
                sum[h] = av::soft_sum (_mm256_xor_ps (_mm256_loadu_ps (bands[0] + i + 8 * h), av::sign_bits()), sum[h]);
                // Lanes with a mix of 0 or less keep x exactly, even when they share a vector with
                // mixed ones.
                y[h] = av::select (mixed[h], _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, m[h]), x[h]), _mm256_mul_ps (m[h], sum[h])), x[h]);
            }
        }
        __m256 bent[2];
        for (int h = 0; h < 2; ++h)
            bent[h] = av::fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), y[h]));
        for (int h = 0; h < 2; ++h)
        {
            // Crossfades by o between y and 0.7 * atan (10 * y). With y = 0.1 and o = 0.5, atan
            // (1) is about 0.785, so the sum is about 0.275 + 0.05 = 0.325 before the clip.
            bent[h] = _mm256_mul_ps (_mm256_mul_ps (bent[h], _mm256_set1_ps (0.7f)), o[h]);
            y[h] = _mm256_add_ps (bent[h], _mm256_mul_ps (_mm256_sub_ps (one, o[h]), y[h]));
        }
        for (int h = 0; h < 2; ++h)
            _mm256_storeu_ps (values + i + 8 * h, av::soft_clip (y[h]));
    }
    // Runs at most once. For the range 0 to 30 the loop above stops at 16 and this one at 24; the
    // caller then does 24 to 27 as a four and 28 and 29 singly.
    for (; i + 8 <= end; i += 8)
    {
        const __m256 x = _mm256_loadu_ps (values + i);
        const __m256 m = at (mix, mix_value, i);
        const __m256 o = _mm256_mul_ps (at (bypass, bypass_value, i), at (dist, dist_value, i));
        __m256 y = x;
        const __m256 mixed = _mm256_cmp_ps (m, zero, _CMP_GT_OQ);
        if (_mm256_movemask_ps (mixed) != 0)
        {
            __m256 s = av::soft_sum (_mm256_loadu_ps (bands[6] + i), _mm256_loadu_ps (bands[5] + i));
            for (int b = 4; b >= 1; --b)
                s = av::soft_sum (_mm256_loadu_ps (bands[b] + i), s);
            s = av::soft_sum (_mm256_xor_ps (_mm256_loadu_ps (bands[0] + i), av::sign_bits()), s);
            y = av::select (mixed, _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, m), x), _mm256_mul_ps (m, s)), x);
        }
        const __m256 bent = _mm256_mul_ps (_mm256_mul_ps (av::fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), y)), _mm256_set1_ps (0.7f)), o);
        y = _mm256_add_ps (bent, _mm256_mul_ps (_mm256_sub_ps (one, o), y));
        _mm256_storeu_ps (values + i, av::soft_clip (y));
    }
    return i;
}
} // namespace
#endif

// sd is dereferenced in the initialiser list and so must not be null. Its eq object is kept as a
// plain pointer and has to outlive this processor.
EQProcessor::EQProcessor (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b)
    : RuntimeListener (n), synth_data (sd), data (sd->eq.get()), data_buffer (b)
{
    for (int i = 0; i < num_bands; ++i)
        bottom[i] = zel::eq_band_bottom_frequency (i);
    // Comes after the loop because the high-passes are derived from bottom, which does not depend
    // on the sample rate. It also gives the filters their coefficients before a first block.
    sample_rate_or_block_changed();
}

void EQProcessor::sample_rate_or_block_changed()
{
    // Clearing first keeps state built up with the old coefficients from running into the new
    // ones.
    reset_bands();
    for (int i = 0; i < num_bands; ++i)
    {
        top[i] = zel::eq_band_top_frequency (i, sample_rate);
        // The ladder's coefficients at the band's top edge; the feedback is ratio x resonance.
        const float f = std::min (top[i] / (float) sample_rate, zel::ladder_max_frequency_ratio);
        // For f = 0.25, p is 1.6 * 0.25 = 0.4 and k is -0.2. With k = 2p - 1 a stage's gain at DC
        // is 2p / (1 + k) = 1 for any nonzero p.
        const float p = (1.8f - 0.8f * f) * f;
        const float t = (1.0f - p) * 1.386249f;
        ladders.p[i] = p;
        ladders.k[i] = 2.0f * p - 1.0f;
        // A rational approximation of exp (t): for p = 0.4, t is about 0.832 and the ratio about
        // 2.296, against an exact 2.297. The denominator has no real root, so it cannot reach
        // zero.
        ladders.ratio[i] = (6.0f * t + t * t + 12.0f) / (t * t + 12.0f - 6.0f * t);
        // Second-order Butterworth high-pass by the bilinear transform. A bottom edge at a quarter
        // of the sample rate gives d = 1, c of about 0.293, a1 = 0 and a2 of about 0.172. b0 + b1
        // + b2 is 0, so DC is blocked.
        const double d = std::tan (3.141592653589793 * (double) bottom[i] / sample_rate);
        const double c = 1.0 / (1.0 + std::sqrt (2.0) * d + d * d);
        auto& h = high_passes[i];
        // Waits while a block holds this band, so a block never works with a half-replaced
        // coefficient set.
        const juce::SpinLock::ScopedLockType sl (h.lock);
        h.b0 = (float) c;
        h.b1 = (float) (-2.0 * c);
        h.b2 = (float) c;
        h.a1 = (float) (2.0 * c * (d * d - 1.0));
        h.a2 = (float) (c * (1.0 - std::sqrt (2.0) * d + d * d));
        h.changed = true;
    }
}

void EQProcessor::reset_bands() noexcept
{
    for (int i = 0; i < lanes; ++i)
    {
        ladders.y1[i] = ladders.y2[i] = ladders.y3[i] = ladders.y4[i] = 0.0f;
        ladders.x_old[i] = ladders.y1_old[i] = ladders.y2_old[i] = ladders.y3_old[i] = 0.0f;
        ladders.z1[i] = ladders.z2[i] = 0.0f;
    }
    // The stored copies must be cleared as well, because begin_block loads z1 and z2 from here and
    // would bring the old state back.
    for (auto& h : high_passes)
    {
        const juce::SpinLock::ScopedLockType sl (h.lock);
        h.z1 = h.z2 = 0.0f;
    }
}

void EQProcessor::begin_block() noexcept
{
    // Never waits on the audio thread: a band whose coefficients are being replaced by a
    // rate change sits this block out.
    auto& L = ladders;
    for (int b = 0; b < num_bands; ++b)
    {
        auto& h = high_passes[b];
        // A lock taken here is held until end_block, so the two calls must be paired. A second
        // begin_block in between would fail to lock, mark the band as not held, and end_block
        // would then leave it locked.
        locked[b] = h.lock.tryEnter();
        if (locked[b])
        {
            L.b0[b] = h.b0;
            L.b1[b] = h.b1;
            L.b2[b] = h.b2;
            L.a1[b] = h.a1;
            L.a2[b] = h.a2;
            L.z1[b] = h.z1;
            L.z2[b] = h.z2;
        }
    }
}

void EQProcessor::end_block() noexcept
{
    // Releases just the locks that begin_block obtained. A band that sat out keeps the z1 and z2
    // already in high_passes.
    for (int b = 0; b < num_bands; ++b)
        if (locked[b])
        {
            high_passes[b].z1 = ladders.z1[b];
            high_passes[b].z2 = ladders.z2[b];
            high_passes[b].lock.exit();
        }
}

void EQProcessor::process (float* values, int count) noexcept
{
    auto& db = *data_buffer;
    const float* shape = zel::values_of (synth_data->slot->shape);
    float* outs[num_bands];
    const float* levels[num_bands];
    begin_block();
    for (int b = 0; b < num_bands; ++b)
    {
        outs[b] = db.eq_outputs.getWritePointer (b);
        levels[b] = db.eq_levels.getReadPointer (b);
    }

    const float shape_value = synth_data->slot->shape->value;
#if ZEL_EQ_AVX
    if (wide_lanes && zel::cpu_has_avx)
        run_bands_avx (ladders, levels, outs, values, shape, shape_value, locked, count);
    else
#endif
        run_bands (ladders, levels, outs, values, shape, shape_value, locked, count);
    // mix reads only the band outputs, so the locks can be given back before it starts.
    end_block();
    mix (values, 0, count);
}

// values, the band rows and the parameter buffers are all indexed from the beginning of the block,
// so pass the block's own pointer along with start, not a pointer already advanced.
void EQProcessor::mix (float* values, int start, int count) noexcept
{
    using zel::Lanes4;
    namespace ln = zel::lanes;
    auto& db = *data_buffer;
    const Lanes4 zero;
    const float* mix = zel::values_of (data->mix);
    const float* bypass = zel::values_of (synth_data->slot->effect_bypass);
    const float* dist = zel::values_of (synth_data->slot->distortion);
    const float* bands[num_bands];
    for (int b = 0; b < num_bands; ++b)
        bands[b] = db.eq_outputs.getReadPointer (b);

    auto at = [] (const float* v, const Parameter* p, int j) {
        return v != nullptr ? Lanes4::load_unaligned (v + j) : Lanes4 (p->value);
    };
    const int end = start + count;
    int i = start;
#if ZEL_EQ_AVX
    if (wide_lanes && zel::cpu_has_avx)
        i = mix_avx (values, bands, mix, data->mix->value, bypass, synth_data->slot->effect_bypass->value, dist,
                     synth_data->slot->distortion->value, start, end);
#endif
    // Continues at the index mix_avx returned, or at start if it did not run.
    for (; i + 4 <= end; i += 4)
    {
        const Lanes4 x = Lanes4::load_unaligned (values + i);
        const Lanes4 m = at (mix, data->mix, i);
        const Lanes4 o = at (bypass, synth_data->slot->effect_bypass, i) * at (dist, synth_data->slot->distortion, i);
        Lanes4 y = x;
        const Lanes4 mixed = m > zero;
        if (any (mixed))
        {
            Lanes4 s = ln::soft_sum (Lanes4::load_unaligned (bands[6] + i), Lanes4::load_unaligned (bands[5] + i));
            for (int b = 4; b >= 1; --b)
                s = ln::soft_sum (Lanes4::load_unaligned (bands[b] + i), s);
            s = ln::soft_sum (Lanes4::load_unaligned (bands[0] + i) ^ Lanes4::sign_bits(), s);
            y = select (mixed, (Lanes4 (1.0f) - m) * x + m * s, x);
        }
        y = ln::fast_atan (Lanes4 (10.0f) * y) * Lanes4 (0.7f) * o + (Lanes4 (1.0f) - o) * y;
        // The clip applies to each sample, even when mix and saturation are both 0, so values is
        // rewritten in any case.
        ln::soft_clip (y).store_unaligned (values + i);
    }
    for (; i < end; ++i)
    {
        const float x = values[i];
        const float m = zel::value_at (mix, data->mix, i);
        const float o = zel::value_at (bypass, synth_data->slot->effect_bypass, i)
                        * zel::value_at (dist, synth_data->slot->distortion, i);
        float y = x;
        if (m > 0.0f)
        {
            float s = zel::soft_sum (bands[6][i], bands[5][i]);
            for (int b = 4; b >= 1; --b)
                s = zel::soft_sum (bands[b][i], s);
            s = zel::soft_sum (-bands[0][i], s);
            y = (1.0f - m) * x + m * s;
        }
        y = zel::fast_atan (10.0f * y) * 0.7f * o + (1.0f - o) * y;
        values[i] = zel::soft_clip (y);
    }
}
