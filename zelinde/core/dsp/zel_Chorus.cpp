#include "zelinde/core/dsp/zel_Chorus.h"

#include "zelinde/core/CpuFeatures.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

#if ZEL_LANES_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define ZEL_CHORUS_AVX 1
    #include <immintrin.h>

namespace
{
__attribute__ ((target ("avx"))) inline __m256 select (__m256 mask, __m256 a, __m256 b) noexcept
{
    return _mm256_or_ps (_mm256_and_ps (mask, a), _mm256_andnot_ps (mask, b));
}

// zel_Chorus::tap_positions for eight samples at a time (each tap's positions across the
// samples, then turned into each sample's four taps); returns how many samples it did.
__attribute__ ((target ("avx"))) int tap_positions_avx (int cells, const float* write_at, const float* t, const float (*f)[64],
                                                        int n, int (*i)[4], int (*j)[4], float (*fraction)[4]) noexcept
{
    const __m256 size = _mm256_set1_ps ((float) cells), zero = _mm256_setzero_ps(), one = _mm256_set1_ps (1.0f);
    const __m256 highest = _mm256_set1_ps ((float) cells - 0.001f);
    int s = 0;
    for (; s + 8 <= n; s += 8)
    {
        const __m256 at = _mm256_loadu_ps (write_at + s), span = _mm256_loadu_ps (t + s);
        __m128 lo[3][4], hi[3][4];
        for (int k = 0; k < 4; ++k)
        {
            __m256 p = _mm256_add_ps (_mm256_sub_ps (at, _mm256_mul_ps (span, _mm256_loadu_ps (f[k] + s))), one);
            p = select (_mm256_cmp_ps (p, size, _CMP_GE_OQ), _mm256_sub_ps (p, size),
                        select (_mm256_cmp_ps (p, zero, _CMP_LT_OQ), _mm256_add_ps (p, size), p));
            p = _mm256_max_ps (zero, _mm256_min_ps (highest, p));
            const __m256i cell = _mm256_cvttps_epi32 (p);
            const __m256 whole = _mm256_cvtepi32_ps (cell);
            const __m256 next = _mm256_add_ps (whole, one);
            const __m256 rows[3] = { _mm256_castsi256_ps (cell),
                                     _mm256_castsi256_ps (_mm256_cvttps_epi32 (select (_mm256_cmp_ps (next, size, _CMP_GE_OQ), zero, next))),
                                     _mm256_sub_ps (p, whole) };
            for (int r = 0; r < 3; ++r)
            {
                lo[r][k] = _mm256_castps256_ps128 (rows[r]);
                hi[r][k] = _mm256_extractf128_ps (rows[r], 1);
            }
        }
        for (int r = 0; r < 3; ++r)
        {
            _MM_TRANSPOSE4_PS (lo[r][0], lo[r][1], lo[r][2], lo[r][3]);
            _MM_TRANSPOSE4_PS (hi[r][0], hi[r][1], hi[r][2], hi[r][3]);
            for (int q = 0; q < 4; ++q)
            {
                float* low = r == 0 ? (float*) i[s + q] : r == 1 ? (float*) j[s + q] : fraction[s + q];
                float* high = r == 0 ? (float*) i[s + 4 + q] : r == 1 ? (float*) j[s + 4 + q] : fraction[s + 4 + q];
                _mm_storeu_ps (low, lo[r][q]);
                _mm_storeu_ps (high, hi[r][q]);
            }
        }
    }
    return s;
}

// zel::table_lookup from the table's index.
inline float lookup (const float* table, int i) noexcept
{
    if ((unsigned int) i >= (unsigned int) zel::table_wrap)
    {
        i %= zel::table_wrap;
        if (i < 0)
            i += zel::table_wrap;
    }
    return table[i];
}

// The five sweeps of a chunk (zel_SineWaveAutonom::tick on the locals) and each sample's four
// tap sweeps: first the phases alone, in the lanes of one vector with the first sine's three
// offsets beside them, and the table's indices (one wrap taken off in the lanes, more left to
// zel::table_lookup's rule); then the table's reads; then the sweeps four samples at a time, so
// that no sample's reads wait on the one before. Leaves the phases, the wraps and the sines'
// values of the last sample; false, with nothing changed, where it leaves the chunk to the
// four-lane form.
__attribute__ ((target ("avx"))) bool sweeps_avx (float* phase, const float* increment, bool* wrapped, float* last,
                                                  const float* sine, int n, float (*sweep)[64]) noexcept
{
    constexpr int chunk = 64;
    alignas (32) float start[8] = {}, step[8] = {};
    // Lanes 5 to 7 follow the first sine's phase as lane 0 does, step for step.
    for (int k = 0; k < 8; ++k)
    {
        start[k] = phase[k < 5 ? k : 0];
        step[k] = increment[k < 5 ? k : 0];
    }
    __m256 p = _mm256_load_ps (start), wrap = _mm256_setzero_ps();
    const __m256 inc = _mm256_load_ps (step), cycle = _mm256_set1_ps (zel::two_pi), scale = _mm256_set1_ps (1000.0f);
    const __m256 offsets = _mm256_setr_ps (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.5707964f, 3.1415927f, 4.712389f);
    const __m128i below = _mm_set1_epi32 (zel::table_wrap - 1), highest = _mm_set1_epi32 (2 * zel::table_wrap - 1),
                  wraps = _mm_set1_epi32 (zel::table_wrap);
    alignas (32) int cells[chunk][8];
    __m128i outside = _mm_setzero_si128();
    for (int s = 0; s < n; ++s)
    {
        p = _mm256_add_ps (p, inc);
        wrap = _mm256_cmp_ps (p, cycle, _CMP_GT_OQ);
        p = select (wrap, _mm256_sub_ps (p, cycle), p);
        const __m256 x = _mm256_blend_ps (p, _mm256_add_ps (p, offsets), 0xe0);
        const __m256i at = _mm256_cvttps_epi32 (_mm256_mul_ps (x, scale));
        for (int h = 0; h < 2; ++h)
        {
            const __m128i i = h == 0 ? _mm256_castsi256_si128 (at) : _mm256_extractf128_si256 (at, 1);
            outside = _mm_or_si128 (outside, _mm_or_si128 (_mm_cmpgt_epi32 (i, highest), _mm_cmplt_epi32 (i, _mm_setzero_si128())));
            _mm_store_si128 ((__m128i*) (cells[s] + 4 * h), _mm_sub_epi32 (i, _mm_and_si128 (_mm_cmpgt_epi32 (i, below), wraps)));
        }
    }
    // Past one wrap the division's rule: left to the four-lane form.
    if (_mm_movemask_epi8 (outside) != 0)
        return false;
    // Each value's row: the sines a[0..4], then b1, b2, b3 of the first one.
    alignas (16) float v[8][chunk + 4];
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < 8; ++k)
            v[k][s] = sine[cells[s][k]];
    for (int k = 0; k < 8; ++k)
        for (int s = n; s < chunk + 4; ++s)
            v[k][s] = 0.0f;
    // (c * own sine + c' * the first's) + 1, halved: a[1..4] against a[0], b1, b2, b3. Whole
    // groups of four: the sweep rows hold a chunk, past n unread.
    const float own[4] = { 0.3f, 0.6f, 0.5f, 0.4f }, other[4] = { 0.7f, 0.3f, 0.4f, 0.6f };
    const __m128 one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);
    for (int s = 0; s < n; s += 4)
        for (int k = 0; k < 4; ++k)
        {
            const __m128 a = _mm_load_ps (v[k + 1] + s), b = _mm_load_ps (v[k == 0 ? 0 : k + 4] + s);
            _mm_storeu_ps (sweep[k] + s, _mm_mul_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_set1_ps (own[k]), a), _mm_mul_ps (_mm_set1_ps (other[k]), b)), one), half));
        }
    _mm256_store_ps (start, p);
    const int wrapped_lanes = _mm256_movemask_ps (wrap);
    for (int k = 0; k < 5; ++k)
    {
        phase[k] = start[k];
        wrapped[k] = (wrapped_lanes >> k) & 1;
        if (n > 0)
            last[k] = v[k][n - 1];
    }
    return true;
}

// The scalar soft_sum on two lanes, without its branches (the signs of audio are no pattern
// a predictor learns): the same sums, chosen by the same tests.
__attribute__ ((target ("avx"))) inline __m128 soft_sum_pair (__m128 a, __m128 b) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 s = _mm_add_ps (a, b), ab = _mm_mul_ps (a, b);
    const __m128 both_above = _mm_and_ps (_mm_cmpgt_ps (a, zero), _mm_cmpgt_ps (b, zero));
    const __m128 both_below = _mm_and_ps (_mm_cmplt_ps (a, zero), _mm_cmplt_ps (b, zero));
    const __m128 r = _mm_or_ps (_mm_and_ps (both_below, _mm_add_ps (s, ab)), _mm_andnot_ps (both_below, s));
    return _mm_or_ps (_mm_and_ps (both_above, _mm_sub_ps (s, ab)), _mm_andnot_ps (both_above, r));
}

// The line's reads and writes of a chunk on both sides at once (left taps in the low half,
// right in the high half): one division a sample for the two sides, and no call.
struct StereoLine
{
    float* line[2];
    const int (*cell[2])[4];
    const int (*next_cell[2])[4];
    const float (*fraction[2])[4];
    const float* depth;
    const float* wet;
    const float* gain[2];
    const int* written;
    const float* in[2];
    float* out[2];
};

// Sample s's four taps of each side, summed in taps' order from 0: left in lane 0, right in lane 1.
__attribute__ ((target ("avx"))) inline __m128 tap_sums (const StereoLine& c, int s) noexcept
{
    const __m256 weights = _mm256_setr_ps (2.0f, 3.0f, 4.0f, 5.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    const float* l = c.line[0];
    const float* r = c.line[1];
    const int *i0 = c.cell[0][s], *i1 = c.cell[1][s], *j0 = c.next_cell[0][s], *j1 = c.next_cell[1][s];
    const __m256 a = _mm256_setr_ps (l[i0[0]], l[i0[1]], l[i0[2]], l[i0[3]], r[i1[0]], r[i1[1]], r[i1[2]], r[i1[3]]);
    const __m256 b = _mm256_setr_ps (l[j0[0]], l[j0[1]], l[j0[2]], l[j0[3]], r[j1[0]], r[j1[1]], r[j1[2]], r[j1[3]]);
    const __m256 f = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_load_ps (c.fraction[0][s])), _mm_load_ps (c.fraction[1][s]), 1);
    const __m256 q = _mm256_div_ps (_mm256_add_ps (a, _mm256_mul_ps (_mm256_sub_ps (b, a), f)), weights);
    const __m128 lo = _mm256_castps256_ps128 (q), hi = _mm256_extractf128_ps (q, 1);
    const __m128 first = _mm_unpacklo_ps (lo, hi), last = _mm_unpackhi_ps (lo, hi); // L0 R0 L1 R1, L2 R2 L3 R3
    __m128 sum = _mm_add_ps (_mm_setzero_ps(), first);
    sum = _mm_add_ps (sum, _mm_movehl_ps (first, first));
    sum = _mm_add_ps (sum, last);
    return _mm_add_ps (sum, _mm_movehl_ps (last, last));
}

__attribute__ ((target ("avx"))) inline void run_line_stereo_avx (const StereoLine& c, int begin, int end) noexcept
{
    for (int s = begin; s < end; ++s)
    {
        const __m128 sum = tap_sums (c, s);
        const __m128 x = _mm_setr_ps (c.in[0][s], c.in[1][s], 0.0f, 0.0f);
        const __m128 g = _mm_setr_ps (c.gain[0][s], c.gain[1][s], 0.0f, 0.0f);
        const __m128 k = _mm_set1_ps (c.wet[s]);
        const __m128 fed = soft_sum_pair (_mm_mul_ps (_mm_mul_ps (g, sum), _mm_set1_ps (c.depth[s])), x);
        const __m128 y = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.0f), k), x), _mm_mul_ps (k, sum));
        const int w = c.written[s];
        _mm_store_ss (c.line[0] + w, fed);
        _mm_store_ss (c.line[1] + w, _mm_shuffle_ps (fed, fed, 1));
        _mm_store_ss (c.out[0] + s, y);
        _mm_store_ss (c.out[1] + s, _mm_shuffle_ps (y, y, 1));
    }
}

// Whether a tap of samples begin..end reads a cell that one of the samples before it from
// `begin` on writes (its distance back from the sample's write position 1 to end - begin - 1,
// or one more for the second cell).
__attribute__ ((target ("avx"))) inline bool reads_recent_writes (const StereoLine& c, int size, int begin, int end) noexcept
{
    const __m128i zero = _mm_setzero_si128(), cells = _mm_set1_epi32 (size), past = _mm_set1_epi32 (end - begin + 1);
    __m128i near = zero;
    for (int side = 0; side < 2; ++side)
        for (int s = begin; s < end; ++s)
        {
            __m128i back = _mm_sub_epi32 (_mm_set1_epi32 (c.written[s]), _mm_load_si128 ((const __m128i*) c.cell[side][s]));
            back = _mm_add_epi32 (back, _mm_and_si128 (_mm_cmplt_epi32 (back, zero), cells));
            near = _mm_or_si128 (near, _mm_and_si128 (_mm_cmpgt_epi32 (back, zero), _mm_cmplt_epi32 (back, past)));
        }
    return _mm_movemask_epi8 (near) != 0;
}

// The scalar soft_sum on eight lanes, as soft_sum_pair.
__attribute__ ((target ("avx"))) inline __m256 soft_sum_exact (__m256 a, __m256 b) noexcept
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 s = _mm256_add_ps (a, b), ab = _mm256_mul_ps (a, b);
    const __m256 both_above = _mm256_and_ps (_mm256_cmp_ps (a, zero, _CMP_GT_OQ), _mm256_cmp_ps (b, zero, _CMP_GT_OQ));
    const __m256 both_below = _mm256_and_ps (_mm256_cmp_ps (a, zero, _CMP_LT_OQ), _mm256_cmp_ps (b, zero, _CMP_LT_OQ));
    return select (both_above, _mm256_sub_ps (s, ab), select (both_below, _mm256_add_ps (s, ab), s));
}

// The line's reads and writes of a chunk on both sides, eight samples at a time: where the
// taps of eight samples read nothing that the samples before them among the eight write, their
// taps first, then their writes and outputs at once; else sample by sample.
__attribute__ ((target ("avx"))) void run_line_stereo_eights_avx (const StereoLine& c, int size, int n) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    for (int start = 0; start < n; start += 8)
    {
        const int len = std::min (8, n - start);
        if (reads_recent_writes (c, size, start, start + len))
        {
            run_line_stereo_avx (c, start, start + len);
            continue;
        }
        alignas (32) float sums[2][8];
        for (int s = start; s < start + len; ++s)
        {
            const __m128 sum = tap_sums (c, s);
            _mm_store_ss (sums[0] + s - start, sum);
            _mm_store_ss (sums[1] + s - start, _mm_shuffle_ps (sum, sum, 1));
        }
        for (int side = 0; side < 2; ++side)
        {
            float* line = c.line[side];
            if (len == 8)
            {
                const __m256 sum = _mm256_load_ps (sums[side]), x = _mm256_loadu_ps (c.in[side] + start);
                const __m256 k = _mm256_loadu_ps (c.wet + start);
                const __m256 g = _mm256_mul_ps (_mm256_mul_ps (_mm256_loadu_ps (c.gain[side] + start), sum), _mm256_loadu_ps (c.depth + start));
                const __m256 fed = soft_sum_exact (g, x);
                _mm256_storeu_ps (c.out[side] + start, _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, k), x), _mm256_mul_ps (k, sum)));
                const int w = c.written[start];
                if (w + 8 <= size && c.written[start + 7] == w + 7)
                    _mm256_storeu_ps (line + w, fed);
                else
                {
                    alignas (32) float v[8];
                    _mm256_store_ps (v, fed);
                    for (int m = 0; m < 8; ++m)
                        line[c.written[start + m]] = v[m];
                }
                continue;
            }
            for (int s = start; s < start + len; ++s)
            {
                const float sum = sums[side][s - start], x = c.in[side][s], k = c.wet[s];
                line[c.written[s]] = zel::soft_sum (c.gain[side][s] * sum * c.depth[s], x);
                c.out[side][s] = (1.0f - k) * x + k * sum;
            }
        }
    }
}
} // namespace
#else
    #define ZEL_CHORUS_AVX 0
#endif

zel_Chorus::zel_Chorus (RuntimeNotifyer* n, ZelindeSynthData* sd) : RuntimeListener (n), synth_data (sd), data (sd->chorus.get())
{
    static const double rates[] = { 0.4, 0.6, 0.55, 0.5, 0.45 };
    for (int i = 0; i < 5; ++i)
        sines[i] = std::make_unique<zel_SineWaveAutonom> (n, sd->tables->sine.data(), rates[i]);
    build_line();
}

void zel_Chorus::build_line()
{
    length = std::max (2, (int) (sample_rate / 82.41));
    line.setSize (2, length);
    line.clear();
    write_position = 0;
}

// Where the four taps of a sample read: the two cells of each tap and the fraction between
// them. It depends on the write position and the sweep alone, not on what the line holds.
void zel_Chorus::tap_positions (int cells, float write_at, float t, zel::Lanes4 f, int* i, int* j, float* fraction) noexcept
{
    using zel::Lanes4;
    const Lanes4 size ((float) cells);
    Lanes4 p = Lanes4 (write_at) - Lanes4 (t) * f + Lanes4 (1.0f);
    p = select (p >= size, p - size, select (p < Lanes4(), p + size, p));
    p = zel::lanes::clamp (p, 0.0f, (float) cells - 0.001f);
    const Lanes4 whole = truncate_small (p);
    alignas (16) float w[4];
    whole.store (w);
    for (int k = 0; k < 4; ++k)
    {
        i[k] = (int) w[k];
        j[k] = i[k] + 1 >= cells ? 0 : i[k] + 1;
    }
    (p - whole).store (fraction);
}

// The four taps read between their two cells, weighted 1/2, 1/3, 1/4, 1/5, and summed.
float zel_Chorus::taps (const float* l, const int* i, const int* j, const float* fraction) noexcept
{
    using zel::Lanes4;
    // Built from registers: assembling the cells in memory stalls on the store forwarding.
    const Lanes4 a (l[i[0]], l[i[1]], l[i[2]], l[i[3]]);
    const Lanes4 b (l[j[0]], l[j[1]], l[j[2]], l[j[3]]);
    alignas (16) float q[4];
    ((a + (b - a) * Lanes4::load (fraction)) / Lanes4 (2.0f, 3.0f, 4.0f, 5.0f)).store (q);
    float c = 0.0f;
    for (float v : q)
        c += v;
    return c;
}

void zel_Chorus::process (const float* in_l, const float* in_r, float* out_l, float* out_r, int count, bool stereo) noexcept
{
    const float* amount = zel::values_of (data->modulation);
    const float* pan = zel::values_of (data->pan);
    const float* sine = synth_data->tables->sine.data();
    auto* line_l = line.getWritePointer (0);
    auto* line_r = line.getWritePointer (1);
    if (count <= 0)
        return;

    // The sweeps, the pan and the tap spans in locals: the line's stores could alias the
    // members, which would send them through memory on every sample.
    float phase[5], increment[5], a[5];
    bool wrapped[5] {};
    for (int k = 0; k < 5; ++k)
    {
        phase[k] = sines[k]->phase;
        increment[k] = sines[k]->increment;
    }
    zel::PanGains gains = pan_gains;
    const float span[2] = { (float) (sample_rate / 164.81), (float) (sample_rate / 165.91) };
    int position = write_position;
    const int size = length;
    const int sides = stereo ? 2 : 1;

    // A chunk at a time: first what does not depend on the line (sweeps, gains, where the
    // taps read), then the line's reads and writes alone, sample by sample, in a short loop
    // that the processor can run several samples of at once.
    constexpr int chunk = 64;
    alignas (16) int cell[2][chunk][4], next_cell[2][chunk][4];
    alignas (16) float fraction[2][chunk][4];
    float depth[chunk], wet[chunk], gain[2][chunk];
    float sweep[4][chunk], span_of[2][chunk], write_at[chunk];
    int written[chunk];
    const bool wide = wide_lanes && zel::cpu_has_avx && ZEL_CHORUS_AVX;
    for (int start = 0; start < count; start += chunk)
    {
        const int n = std::min (chunk, count - start);
        for (int s = 0; s < n; ++s)
        {
            const int i = start + s;
            const float d = 0.8f * zel::value_at (amount, data->modulation, i);
            gains.update (zel::value_at (pan, data->pan, i));
            depth[s] = d;
            wet[s] = std::min (2.0f * d, 1.0f);
            gain[0][s] = gains.gain_sin;
            gain[1][s] = gains.gain_cos;
            written[s] = position;
            write_at[s] = (float) position;
            for (int side = 0; side < sides; ++side)
                span_of[side][s] = span[side] * (0.9f * d + 0.1f);
            if (++position >= size)
                position = 0;
        }
        bool swept = false;
    #if ZEL_CHORUS_AVX
        if (wide)
            swept = sweeps_avx (phase, increment, wrapped, a, sine, n, sweep);
    #endif
        for (int s = 0; s < n && ! swept; ++s)
        {
            // zel_SineWaveAutonom::tick, on the locals.
            for (int k = 0; k < 5; ++k)
            {
                phase[k] += increment[k];
                wrapped[k] = false;
                if (phase[k] > zel::two_pi)
                {
                    phase[k] -= zel::two_pi;
                    wrapped[k] = true;
                }
                a[k] = zel::table_lookup (sine, phase[k]);
            }
            const float p0 = phase[0];
            const float b1 = zel::table_lookup (sine, p0 + 1.5707964f);
            const float b2 = zel::table_lookup (sine, p0 + 3.1415927f);
            const float b3 = zel::table_lookup (sine, p0 + 4.712389f);
            const zel::Lanes4 f ((0.3f * a[1] + 0.7f * a[0] + 1.0f) * 0.5f, (0.6f * a[2] + 0.3f * b1 + 1.0f) * 0.5f,
                                 (0.5f * a[3] + 0.4f * b2 + 1.0f) * 0.5f, (0.4f * a[4] + 0.6f * b3 + 1.0f) * 0.5f);
            alignas (16) float fs[4];
            f.store (fs);
            for (int k = 0; k < 4; ++k)
                sweep[k][s] = fs[k];
        }
        for (int side = 0; side < sides; ++side)
        {
            int s = 0;
    #if ZEL_CHORUS_AVX
            if (wide)
                s = tap_positions_avx (size, write_at, span_of[side], sweep, n, cell[side], next_cell[side], fraction[side]);
    #endif
            for (; s < n; ++s)
                tap_positions (size, write_at[s], span_of[side][s], zel::Lanes4 (sweep[0][s], sweep[1][s], sweep[2][s], sweep[3][s]),
                               cell[side][s], next_cell[side][s], fraction[side][s]);
        }

        int s = 0;
    #if ZEL_CHORUS_AVX
        if (wide && sides == 2)
        {
            const StereoLine lines { { line_l, line_r }, { cell[0], cell[1] }, { next_cell[0], next_cell[1] },
                                     { fraction[0], fraction[1] }, depth, wet, { gain[0], gain[1] }, written,
                                     { in_l + start, in_r + start }, { out_l + start, out_r + start } };
            run_line_stereo_eights_avx (lines, size, n);
            s = n;
        }
    #endif
        for (; s < n; ++s)
        {
            const int i = start + s;
            const float d = depth[s], K = wet[s];
            for (int side = 0; side < sides; ++side)
            {
                auto* l = side == 0 ? line_l : line_r;
                const float c = taps (l, cell[side][s], next_cell[side][s], fraction[side][s]);
                const float x = side == 0 ? in_l[i] : in_r[i];
                l[written[s]] = zel::soft_sum (gain[side][s] * c * d, x);
                (side == 0 ? out_l : out_r)[i] = (1.0f - K) * x + K * c;
            }
        }
    }

    for (int k = 0; k < 5; ++k)
    {
        sines[k]->phase = phase[k];
        sines[k]->wrapped = wrapped[k];
        sines[k]->last = a[k];
    }
    pan_gains = gains;
    write_position = position;
}
