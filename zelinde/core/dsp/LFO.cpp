/*
 * Produces a block of oscillation in the range 0 to 1 from a sine table, at a speed set by the
 * tempo. begin() works out what stays fixed over a block, then process() fills it in steps of
 * eight, four and finally one sample, while process_last() computes just the final one. Phase is
 * derived from the sample position rather than accumulated, so a sample can be computed without
 * those before it. moves_as() and follow() let one instance copy another's finished output when
 * both would give the same values.
 */
#include "zelinde/core/dsp/LFO.h"

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The target attribute below is GCC and Clang syntax; it allows AVX instructions in one
    // function while the rest of the file keeps its normal build flags. The macro also guards the
    // call in process().
    #define ZEL_LFO_AVX 1
    #include "zelinde/core/CpuFeatures.h"
    #include "zelinde/core/dsp/LanesAvx.h"

namespace
{
// The four-lane loop of LFO::process eight samples at a time, every step rounding as there;
// returns the samples done and leaves the position and phase after them.
__attribute__ ((target ("avx"))) int eight_at_a_time (const float* sine, double& i, float increment, const float* offs,
                                                      const float* wave, const float* phase_value, const float* wave_value,
                                                      float gain, float* out, int count, float& phase) noexcept
{
    const __m256 two_pi = _mm256_set1_ps (zel::two_pi), one = _mm256_set1_ps (1.0f), half = _mm256_set1_ps (0.5f);
    const __m256 inc = _mm256_set1_ps (increment), g = _mm256_set1_ps (gain), zero = _mm256_setzero_ps();
    int n = 0;
    for (; n + 8 <= count; n += 8)
    {
        // Positions are counted in double and narrowed to float before the multiplication, the
        // same order as in sample(); multiplying in double first would round differently.
        alignas (32) double positions[8];
        for (auto& p : positions)
        {
            p = i;
            i += 1.0;
        }
        const __m256 x = _mm256_mul_ps (_mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (_mm256_load_pd (positions))),
                                                              _mm256_cvtpd_ps (_mm256_load_pd (positions + 4)), 1),
                                        inc);
        // zel::lanes::floor: truncated below 2^23 in magnitude, one off where that rose.
        const __m256 whole = zel::avx::select (_mm256_cmp_ps (zel::avx::magnitude (x), _mm256_set1_ps (8388608.0f), _CMP_GE_OQ), x,
                                               _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (x)));
        // Truncation rounds negative values up, so one is taken off there: x = -0.25 truncates to
        // 0, which is greater than x, giving a floor of -1 and a phase of 0.75.
        const __m256 floor = _mm256_sub_ps (whole, _mm256_and_ps (one, _mm256_cmp_ps (whole, x, _CMP_GT_OQ)));
        const __m256 ph = _mm256_sub_ps (x, floor);
        const __m256 p = offs != nullptr ? _mm256_loadu_ps (offs + n) : _mm256_set1_ps (*phase_value);
        const __m256 w = wave != nullptr ? _mm256_loadu_ps (wave + n) : _mm256_set1_ps (*wave_value);
        // zel::table_lookup's index; a group with a lane outside the table takes its wrapping form.
        const __m256 arg = _mm256_add_ps (_mm256_mul_ps (p, two_pi), _mm256_mul_ps (ph, two_pi));
        const __m256i index = _mm256_cvttps_epi32 (_mm256_mul_ps (arg, _mm256_set1_ps (1000.0f)));
        // AVX alone has no 256-bit integer comparisons, so the range check is done on two 128-bit
        // halves.
        const __m128i low = _mm256_castsi256_si128 (index), high = _mm256_extractf128_si256 (index, 1);
        const __m128i last = _mm_set1_epi32 (zel::table_wrap - 1), none = _mm_setzero_si128();
        const __m128i outside = _mm_or_si128 (_mm_or_si128 (_mm_cmplt_epi32 (low, none), _mm_cmpgt_epi32 (low, last)),
                                              _mm_or_si128 (_mm_cmplt_epi32 (high, none), _mm_cmpgt_epi32 (high, last)));
        __m256 s;
        if (_mm_movemask_epi8 (outside) == 0)
        {
            // AVX has no gather instruction either, so the indices are stored and the table is
            // read one lane at a time. This path is valid because every index was found to lie
            // between 0 and table_wrap - 1.
            alignas (32) int at[8];
            _mm256_store_si256 ((__m256i*) at, index);
            s = _mm256_setr_ps (sine[at[0]], sine[at[1]], sine[at[2]], sine[at[3]], sine[at[4]], sine[at[5]], sine[at[6]], sine[at[7]]);
        }
        else
        {
            alignas (32) float a[8];
            _mm256_store_ps (a, arg);
            s = _mm256_setr_ps (zel::table_lookup (sine, a[0]), zel::table_lookup (sine, a[1]), zel::table_lookup (sine, a[2]),
                                zel::table_lookup (sine, a[3]), zel::table_lookup (sine, a[4]), zel::table_lookup (sine, a[5]),
                                zel::table_lookup (sine, a[6]), zel::table_lookup (sine, a[7]));
        }
        // A group of four without the shaped part takes a zero there, as the four-lane form does.
        const int unshaped = _mm256_movemask_ps (_mm256_cmp_ps (w, zero, _CMP_EQ_OQ));
        __m256 shaped = zero;
        if (unshaped != 0xff)
        {
            const __m256 a = _mm256_mul_ps (_mm256_mul_ps (s, _mm256_set1_ps (250.0f)), g);
            // The arctangent is odd, so it is taken of the magnitude and the sign bit is put back
            // where the input was below zero.
            const __m256 atan = _mm256_xor_ps (zel::avx::atan_of_magnitude (zel::avx::magnitude (a)),
                                               _mm256_and_ps (_mm256_cmp_ps (a, zero, _CMP_LT_OQ), zel::avx::sign_bits()));
            shaped = _mm256_mul_ps (_mm256_mul_ps (atan, _mm256_set1_ps (0.6451612903225806f)), w);
            // The mask works on whole groups of four. For unshaped = 0x0f the low four lanes are
            // cleared and the high four kept; for 0x07 the low group still has one shaped lane, so
            // all of its lanes are kept.
            const __m256 keep = _mm256_castsi256_ps (_mm256_setr_epi32 ((unshaped & 0x0f) == 0x0f ? 0 : -1, (unshaped & 0x0f) == 0x0f ? 0 : -1,
                                                                        (unshaped & 0x0f) == 0x0f ? 0 : -1, (unshaped & 0x0f) == 0x0f ? 0 : -1,
                                                                        (unshaped & 0xf0) == 0xf0 ? 0 : -1, (unshaped & 0xf0) == 0xf0 ? 0 : -1,
                                                                        (unshaped & 0xf0) == 0xf0 ? 0 : -1, (unshaped & 0xf0) == 0xf0 ? 0 : -1));
            shaped = _mm256_and_ps (shaped, keep);
        }
        const __m256 mixed = _mm256_add_ps (shaped, _mm256_mul_ps (_mm256_sub_ps (one, w), s));
        const __m256 o = _mm256_max_ps (_mm256_set1_ps (-1.0f), _mm256_min_ps (one, mixed));
        _mm256_storeu_ps (out + n, _mm256_mul_ps (_mm256_add_ps (o, one), half));
        alignas (32) float phases[8];
        // The last lane holds the newest sample's phase. With fewer than eight samples the loop
        // never runs and phase stays as it was.
        _mm256_store_ps (phases, ph);
        phase = phases[7];
    }
    return n;
}
} // namespace
#endif

LFO::LFO (RuntimeNotifyer* n, const float* s, DataBuffer* b, LFOData* d, RuntimeInfo* r)
    : RuntimeListener (n), sine (s), data_buffer (b), data (d), runtime_info (r)
{
}

// Gathers the values that hold for a whole block without changing the LFO, which is why moves_as()
// can call it on both instances. start shifts the position only; the parameter buffers are indexed
// from 0, as out is.
LFO::Block LFO::begin (int start, bool absolute, int count) const noexcept
{
    Block b;
    const float bars = zel::lfo_speed_to_bars ((float) data->speed->get_int_value());
    b.position = absolute ? (double) (runtime_info->effective_position + start) : (double) start;
    b.gain = std::max (1.0f, bars);
    // The lower limit of 1 keeps a zero or negative tempo out of the divisions below.
    const double tempo = std::max (1.0, runtime_info->tempo.load (std::memory_order_relaxed));
    // Phase advance per sample. At tempo 120, 120 * 0.25 / 60 is 0.5 bars per second, so one bar
    // lasts 2 seconds; at a sample rate of 48000 and bars = 1 that is 96000 samples, an increment
    // of about 0.0000104.
    b.increment = (float) (1.0 / ((1.0 / (tempo * 0.25 / 60.0)) * sample_rate * (double) bars));

    auto* ws = data->wave->get_runtime_info()->smoothed_parameter;
    auto* ps = data->phase->get_runtime_info()->smoothed_parameter;
    // A smoothed buffer is used only if it covers the whole block. Otherwise the pointer stays
    // null, which tells the readers to use the parameter's set value.
    b.wave = ! use_set_values && ws != nullptr && ws->num_values() >= count ? ws->read_values() : nullptr;
    b.offsets = ! use_set_values && ps != nullptr && ps->num_values() >= count ? ps->read_values() : nullptr;
    return b;
}

// One sample at position i (sample n of the block); the four-lane form gives the same value.
float LFO::sample (const Block& b, double i, int n) noexcept
{
    const float x = (float) i * b.increment;
    phase = x - std::floor (x);
    const float p = b.offsets != nullptr ? b.offsets[n] : data->phase->value.load();
    const float w = b.wave != nullptr ? b.wave[n] : data->wave->value.load();
    const float s = zel::table_lookup (sine, p * zel::two_pi + phase * zel::two_pi);
    // The wave amount w blends from the plain table value at 0 to a steep arctangent curve, close
    // to a square, at 1. An arctangent approaches 1.5708, and 1.5708 * 0.64516 is about 1.013, so
    // the clamp is needed to stay within -1 to 1.
    const float o = zel::clamp_bipolar (zel::fast_atan (s * 250.0f * b.gain) * 0.6451612903225806f * w + (1.0f - w) * s);
    // Shifts -1..1 to 0..1, so a table value of 0 with w = 0 gives 0.5.
    return (o + 1.0f) * 0.5f;
}

// Writes out[count - 1] and leaves the earlier entries untouched, so they must not be read as
// output. phase and last_output end up as after a full process() call.
void LFO::process_last (float* out, int start, int count, bool absolute) noexcept
{
    if (count <= 0)
        return;
    const Block b = begin (start, absolute, count);
    out[count - 1] = sample (b, b.position + (double) (count - 1), count - 1);
    last_output = out[count - 1];
}

namespace
{
// The same values bit for bit: per-sample buffers, or set values where there are none.
bool same_values (const float* a, const float* b, float value_a, float value_b, int count) noexcept
{
    // With a pointer missing, the two match only if both are missing and their set values agree. A
    // buffer never matches a set value, even if it holds that value throughout.
    if (a == nullptr || b == nullptr)
        return a == b && std::memcmp (&value_a, &value_b, sizeof (float)) == 0;
    return a == b || std::memcmp (a, b, sizeof (float) * (size_t) count) == 0;
}

// Comparing bits is stricter than ==: 0.0 and -0.0 count as different, while a NaN matches an
// identical NaN.
bool same_bits (float a, float b) noexcept { return std::memcmp (&a, &b, sizeof (float)) == 0; }
} // namespace

// True means both would produce the same block, so follow() can stand in for process(). The cheap
// comparisons come first, and an empty block gives false.
bool LFO::moves_as (const LFO& other, int start, int count, bool absolute) const noexcept
{
    if (count <= 0 || sine != other.sine || use_set_values != other.use_set_values || sample_rate != other.sample_rate
        || data->speed->get_int_value() != other.data->speed->get_int_value())
        return false;
    const Block mine = begin (start, absolute, count), theirs = other.begin (start, absolute, count);
    return mine.position == theirs.position && same_bits (mine.gain, theirs.gain) && same_bits (mine.increment, theirs.increment)
           && same_values (mine.wave, theirs.wave, data->wave->value, other.data->wave->value, count)
           && same_values (mine.offsets, theirs.offsets, data->phase->value, other.data->phase->value, count);
}

// The other LFO must already have processed this block, since its phase and last_output are taken
// over along with the samples. out must not begin inside the range being copied.
void LFO::follow (const LFO& other, const float* theirs, float* out, int count) noexcept
{
    if (count <= 0)
        return;
    std::copy (theirs, theirs + count, out);
    phase = other.phase;
    last_output = other.last_output.load();
}

void LFO::process (float* out, int start, int count, bool absolute) noexcept
{
    if (count <= 0)
        return;
    const Block b = begin (start, absolute, count);
    double i = b.position;
    const float* wave = b.wave;
    const float* offs = b.offsets;

    // Four samples per step; the positions are converted one by one, as the scalar form does.
    using zel::Lanes4;
    namespace ln = zel::lanes;
    const Lanes4 two_pi (zel::two_pi), one (1.0f), half (0.5f), gain (b.gain);
    const float increment = b.increment;
    int n = 0;
#if ZEL_LFO_AVX
    // The processor check must come before the call, as AVX instructions fault on a processor
    // without them.
    if (wide_lanes && zel::cpu_has_avx)
    {
        const float phase_value = data->phase->value, wave_value = data->wave->value;
        // i and phase are passed by reference, so the loops below carry on where this one stops.
        // For count = 15 it does 8 samples, the four-lane loop 4 and the single-sample loop 3.
        n = eight_at_a_time (sine, i, increment, offs, wave, &phase_value, &wave_value, b.gain, out, count, phase);
    }
#endif
    for (; n + 4 <= count; n += 4)
    {
        alignas (16) float xs[4];
        for (auto& x : xs)
        {
            x = (float) i * increment;
            i += 1.0;
        }
        const Lanes4 x = Lanes4::load (xs);
        const Lanes4 ph = x - ln::floor (x);
        const Lanes4 p = offs != nullptr ? Lanes4::load_unaligned (offs + n) : Lanes4 (data->phase->value);
        const Lanes4 w = wave != nullptr ? Lanes4::load_unaligned (wave + n) : Lanes4 (data->wave->value);
        alignas (16) float arg[4];
        (p * two_pi + ph * two_pi).store (arg);
        const Lanes4 s (zel::table_lookup (sine, arg[0]), zel::table_lookup (sine, arg[1]), zel::table_lookup (sine, arg[2]),
                        zel::table_lookup (sine, arg[3]));
        // Without the shaped part its product is a zero, whose sign the output's offset drops.
        const Lanes4 shaped = all (w == Lanes4()) ? Lanes4() : ln::fast_atan (s * Lanes4 (250.0f) * gain) * Lanes4 (0.6451612903225806f) * w;
        const Lanes4 o = ln::clamp (shaped + (one - w) * s, -1.0f, 1.0f);
        ((o + one) * half).store_unaligned (out + n);
        phase = ph[3];
    }
    // The samples left over, at most three, go through sample(), which also updates phase.
    for (; n < count; ++n)
    {
        out[n] = sample (b, i, n);
        i += 1.0;
    }
    last_output = out[count - 1];
}
