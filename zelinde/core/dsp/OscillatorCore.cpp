#include "zelinde/core/dsp/OscillatorCore.h"

#include "zelinde/core/CpuFeatures.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/FMOscData.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

OscillatorCore::OscillatorCore (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b, OSCData* o)
    : RuntimeListener (n), cycle (n), sine (sd->tables->sine.data()), noise (juce::Random::getSystemRandom().nextInt64()),
      data_buffer (b), synth_data (sd), own (o), fm (sd->fm_osc.get())
{
}

void OscillatorCore::set_note (float x, int offset) noexcept
{
    x += (float) synth_data->slot->octave_offset->get_int_value() * 12.0f;
    const float* glide = zel::values_of (synth_data->slot->glide);
    const int index = juce::jlimit (0, juce::jmax (0, data_buffer->block_size - 1), offset);
    const float g = zel::value_at (glide, synth_data->slot->glide, index);
    if (g != 0.0f && (x != target_note || glide_remaining > 0))
    {
        int samples = (int) (sample_rate * 0.5 * (double) g);
        samples = std::max (samples, min_glide_samples);
        x = juce::jlimit (1.0f, 127.0f, x);
        if (samples > 0)
        {
            glide_step = (target_note - x + (float) glide_remaining * glide_step) / (float) samples;
            glide_remaining = samples;
            target_note = x;
            return;
        }
    }
    glide_step = 0.0f;
    glide_remaining = 0;
    target_note = x;
}

void OscillatorCore::begin_pitches (PitchRun& run) const noexcept
{
    run.used = 0;
    run.retuned = synth_data->tuning != nullptr && synth_data->tuning->tuning_source == TuningMaster::source_master;
}

double OscillatorCore::retuned_frequency (float note) const noexcept
{
    const double f = synth_data->tuning->note_to_frequency (note);
    return juce::jlimit (5.0, sample_rate * 0.45, std::isfinite (f) ? f : 5.0);
}

// The steps of PerfectCycleCounter::set_frequency and BandLimitedGenerator::set_period.
void OscillatorCore::work_out_pitch (PitchRun& run, int e, double rate) noexcept
{
    const double f = run.f[e];
    run.half_increment[e] = PerfectCycleCounter::pi * f / rate;
    const double p = rate / f;
    run.period[e] = p;
    run.saw_count[e] = 2.0 * std::floor (p / 2.0) + 1.0;
    run.square_count[e] = 2.0 * (std::floor (p / 4.0) + 1.0);
    run.saw_offset[e] = (1.5707963267948966) / (0.9 * p);
    run.square_offset[e] = 3.141592653589793 / p;
    run.dc[e] = 1.0 / p;
}

void OscillatorCore::set_pitch_state (const PitchRun& run, int e) noexcept
{
    cycle.frequency = run.f[e];
    cycle.half_increment = run.half_increment[e];
    cycle.increment = 2.0 * run.half_increment[e];
    cycle.period = run.period[e];
    generator.period = run.period[e];
    generator.saw_count = run.saw_count[e];
    generator.square_count = run.square_count[e];
    generator.saw_offset = run.saw_offset[e];
    generator.square_offset = run.square_offset[e];
    generator.dc = run.dc[e];
}

bool OscillatorCore::is_sine_only (const float* wave, int count) const noexcept
{
    if (wave == nullptr)
        return own->wave->value.load() == 0.0f;
    for (int i = 0; i < count; ++i)
        if (wave[i] != 0.0f)
            return false;
    return true;
}

namespace
{
using ImpulseList = OscillatorCore::ShapeRun::Impulses;

void work_out_one (ImpulseList& list, int e) noexcept
{
    *list.out[e] = BandLimitedGenerator::impulse (list.a[e], list.count[e], list.q[e], list.square[e]);
}
} // namespace

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define ZEL_OSC_AVX 1
    #include <immintrin.h>

namespace
{
    #define ZEL_OSC_AVX_TARGET __attribute__ ((target ("avx")))

ZEL_OSC_AVX_TARGET inline __m256d k (double c) noexcept { return _mm256_set1_pd (c); }

// Four 32-bit lane masks as four 64-bit ones.
ZEL_OSC_AVX_TARGET inline __m256d widen (__m128i m) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_castsi128_pd (_mm_unpacklo_epi32 (m, m))),
                                 _mm_castsi128_pd (_mm_unpackhi_epi32 (m, m)), 1);
}

// sine_pair's kernel on four doubles, the same steps lane by lane (no FMA: each lane rounds
// as the two-lane form does), in two parts: the reduction by multiples of pi/2, then the
// polynomials and the quadrant's choice.
ZEL_OSC_AVX_TARGET inline __m256d avx_reduce (__m256d x, __m128i& n) noexcept
{
    namespace d = zel::sine_pair_detail;
    const __m256d to_int = k (d::to_int);
    const __m256d fn = _mm256_sub_pd (_mm256_add_pd (_mm256_mul_pd (x, k (d::inv_pio2)), to_int), to_int);
    n = _mm256_cvttpd_epi32 (fn);
    __m256d r = _mm256_sub_pd (x, _mm256_mul_pd (fn, k (d::pio2_1)));
    r = _mm256_sub_pd (r, _mm256_mul_pd (fn, k (d::pio2_2)));
    r = _mm256_sub_pd (r, _mm256_mul_pd (fn, k (d::pio2_3)));
    return _mm256_sub_pd (r, _mm256_mul_pd (fn, k (d::pio2_4)));
}

ZEL_OSC_AVX_TARGET inline __m256d avx_reduced_sine (__m256d r, __m128i n) noexcept
{
    namespace d = zel::sine_pair_detail;
    const __m256d z = _mm256_mul_pd (r, r), w = _mm256_mul_pd (z, z);
    const __m256d inner = _mm256_add_pd (_mm256_add_pd (k (d::s2), _mm256_mul_pd (z, _mm256_add_pd (k (d::s3), _mm256_mul_pd (z, k (d::s4))))),
                                         _mm256_mul_pd (_mm256_mul_pd (z, w), _mm256_add_pd (k (d::s5), _mm256_mul_pd (z, k (d::s6)))));
    const __m256d sine = _mm256_add_pd (r, _mm256_mul_pd (_mm256_mul_pd (z, r), _mm256_add_pd (k (d::s1), _mm256_mul_pd (z, inner))));
    const __m256d rc = _mm256_add_pd (_mm256_mul_pd (z, _mm256_add_pd (k (d::c1), _mm256_mul_pd (z, _mm256_add_pd (k (d::c2), _mm256_mul_pd (z, k (d::c3)))))),
                                      _mm256_mul_pd (_mm256_mul_pd (w, w), _mm256_add_pd (k (d::c4), _mm256_mul_pd (z, _mm256_add_pd (k (d::c5), _mm256_mul_pd (z, k (d::c6)))))));
    const __m256d hz = _mm256_mul_pd (k (0.5), z), one_minus = _mm256_sub_pd (k (1.0), hz);
    const __m256d cosine = _mm256_add_pd (one_minus, _mm256_add_pd (_mm256_sub_pd (_mm256_sub_pd (k (1.0), one_minus), hz), _mm256_mul_pd (z, rc)));
    // Bit 0 of the quadrant picks the cosine, bit 1 flips the sign. The selection is done
    // with bit operations: the compiler turns a blend on compared lanes into a branch per
    // lane, and the quadrants of the long arguments are past predicting.
    const __m128i one = _mm_set1_epi32 (1), two = _mm_set1_epi32 (2);
    const __m256d odd = widen (_mm_cmpeq_epi32 (_mm_and_si128 (n, one), one));
    const __m256d negative = widen (_mm_cmpeq_epi32 (_mm_and_si128 (n, two), two));
    const __m256d v = _mm256_or_pd (_mm256_and_pd (odd, cosine), _mm256_andnot_pd (odd, sine));
    return _mm256_xor_pd (v, _mm256_and_pd (negative, k (-0.0)));
}

// The list four impulses at a time, in passes over the whole list: each step's chain of
// dependent operations is long, and short passes let the processor overlap many groups.
// Returns the impulses done; a group with an argument past the range the kernel reduces
// exactly goes one by one.
ZEL_OSC_AVX_TARGET int avx_impulses (ImpulseList& list) noexcept
{
    namespace d = zel::sine_pair_detail;
    constexpr int most = ImpulseList::most;
    const int used = list.used & ~3;
    alignas (32) double ra[most], rb[most], rv[most], sv[most];
    alignas (16) int na[most], nb[most];
    bool exact[most / 4];
    const __m256d magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));
    const __m256d limit = _mm256_set1_pd (d::limit);
    for (int e = 0; e < used; e += 4)
    {
        const __m256d a = _mm256_loadu_pd (list.a + e);
        const __m256d b = _mm256_mul_pd (_mm256_loadu_pd (list.count + e), a);
        const __m256d in_range = _mm256_and_pd (_mm256_cmp_pd (_mm256_and_pd (a, magnitude), limit, _CMP_LT_OQ),
                                                _mm256_cmp_pd (_mm256_and_pd (b, magnitude), limit, _CMP_LT_OQ));
        exact[e / 4] = _mm256_movemask_pd (in_range) == 0xf;
        __m128i n;
        _mm256_store_pd (ra + e, avx_reduce (a, n));
        _mm_store_si128 ((__m128i*) (na + e), n);
        _mm256_store_pd (rb + e, avx_reduce (b, n));
        _mm_store_si128 ((__m128i*) (nb + e), n);
    }
    // Only a sine at a zero crossing (|s| within an epsilon) makes the impulse other than the
    // ratio: rare, so the lanes go one by one only then.
    __m256d near_zero = _mm256_setzero_pd();
    for (int e = 0; e < used; e += 4)
    {
        _mm256_store_pd (sv + e, avx_reduced_sine (_mm256_load_pd (ra + e), _mm_load_si128 ((const __m128i*) (na + e))));
        _mm256_store_pd (rv + e, avx_reduced_sine (_mm256_load_pd (rb + e), _mm_load_si128 ((const __m128i*) (nb + e))));
    }
    for (int e = 0; e < used; e += 4)
    {
        const __m256d s = _mm256_load_pd (sv + e);
        _mm256_store_pd (rv + e, _mm256_div_pd (_mm256_load_pd (rv + e), _mm256_mul_pd (_mm256_loadu_pd (list.q + e), s)));
        near_zero = _mm256_or_pd (near_zero, _mm256_cmp_pd (_mm256_and_pd (s, magnitude), k (2.220446049250313e-16), _CMP_LE_OQ));
    }
    const bool any_near_zero = _mm256_movemask_pd (near_zero) != 0;
    for (int e = 0; e < used; e += 4)
    {
        if (! exact[e / 4])
            for (int k = e; k < e + 4; ++k)
                work_out_one (list, k);
        else if (! any_near_zero)
            for (int k = e; k < e + 4; ++k)
                *list.out[k] = rv[k];
        else
            for (int k = e; k < e + 4; ++k)
                *list.out[k] = BandLimitedGenerator::impulse_of (sv[k], rv[k], list.a[k], list.square[k]);
    }
    return used;
}

// Four frequencies' states, the steps of work_out_pitch lane by lane (p / 2 and p / 4 are
// exact as products).
ZEL_OSC_AVX_TARGET void avx_four_pitches (OscillatorCore::PitchRun& run, int e, double rate) noexcept
{
    const __m256d f = _mm256_loadu_pd (run.f + e), r = k (rate);
    _mm256_storeu_pd (run.half_increment + e, _mm256_div_pd (_mm256_mul_pd (k (PerfectCycleCounter::pi), f), r));
    const __m256d p = _mm256_div_pd (r, f);
    _mm256_storeu_pd (run.period + e, p);
    _mm256_storeu_pd (run.saw_count + e, _mm256_add_pd (_mm256_mul_pd (k (2.0), _mm256_floor_pd (_mm256_mul_pd (p, k (0.5)))), k (1.0)));
    _mm256_storeu_pd (run.square_count + e, _mm256_mul_pd (k (2.0), _mm256_add_pd (_mm256_floor_pd (_mm256_mul_pd (p, k (0.25))), k (1.0))));
    _mm256_storeu_pd (run.saw_offset + e, _mm256_div_pd (k (1.5707963267948966), _mm256_mul_pd (k (0.9), p)));
    _mm256_storeu_pd (run.square_offset + e, _mm256_div_pd (k (3.141592653589793), p));
    _mm256_storeu_pd (run.dc + e, _mm256_div_pd (k (1.0), p));
}

} // namespace
#endif

void OscillatorCore::work_out_pitches (PitchRun& run) const noexcept
{
    const double rate = cycle.sample_rate;
    int e = 0;
#if ZEL_OSC_AVX
    if (wide_lanes && zel::cpu_has_avx)
        for (; e + 4 <= run.used; e += 4)
            avx_four_pitches (run, e, rate);
#endif
    for (; e < run.used; ++e)
        work_out_pitch (run, e, rate);
}

void OscillatorCore::work_out_impulses (ShapeRun& run) noexcept
{
    auto& list = run.impulses;
    int e = 0;
#if ZEL_OSC_AVX
    if (wide_lanes && zel::cpu_has_avx)
        e = avx_impulses (list);
#endif
    for (; e < list.used; ++e)
        work_out_one (list, e);
    list.used = 0;
}

const float* OscillatorCore::run_values (const float* values, const Parameter* p, int base, int count, float* scratch) noexcept
{
    if (values != nullptr)
        return values + base;
    for (int j = 0; j < count; ++j)
        scratch[j] = zel::value_at (nullptr, p, base + j);
    return scratch;
}

void OscillatorCore::apply_fm_run (float* out, const float* raw, const float* power, const float* phase, const float* modulator,
                                   int count) noexcept
{
    int j = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Four samples at a time, each lane rounding as the loop below does.
    const __m128 one = _mm_set1_ps (1.0f), zero = _mm_setzero_ps();
    for (; j + 4 <= count; j += 4)
    {
        const __m128 r = _mm_loadu_ps (raw + j), p = _mm_loadu_ps (power + j), h = _mm_loadu_ps (phase + j), m = _mm_loadu_ps (modulator + j);
        const __m128 cubed = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_mul_ps (h, m), m), m), r);
        const __m128 plain = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (one, h), m), r);
        const __m128 mixed = _mm_add_ps (_mm_mul_ps (p, _mm_add_ps (cubed, plain)), _mm_mul_ps (_mm_sub_ps (one, p), r));
        const __m128 off = _mm_cmpeq_ps (p, zero);
        _mm_storeu_ps (out + j, _mm_or_ps (_mm_and_ps (off, r), _mm_andnot_ps (off, mixed)));
    }
#endif
    for (; j < count; ++j)
    {
        const float r = raw[j], p = power[j], h = phase[j], m = modulator[j];
        const float mixed = p * (h * m * m * m * r + (1.0f - h) * m * r) + (1.0f - p) * r;
        out[j] = p == 0.0f ? r : mixed;
    }
}

void OscillatorCore::restart_phase() noexcept
{
    cycle.phase = cycle.half_phase = 0.0;
    cycle.cycle_start = true;
    generator.reset();
    fade_from = last_output;
    fade_length = (float) std::max (10, (int) (sample_rate * 0.001));
    fade_remaining = (int) fade_length;
}
