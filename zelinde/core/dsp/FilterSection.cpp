#include "zelinde/core/dsp/FilterSection.h"

#include "zelinde/core/CpuFeatures.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/dsp/EQSection.h"
#include "zelinde/core/params/FilterData.h"
#include "zelinde/core/dsp/LadderLanes.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#if ZEL_LANES_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define ZEL_FILTER_AVX 1
    #include "zelinde/core/dsp/EQProcessorAvx.h"
    #include "zelinde/core/dsp/LanesAvx.h"
#else
    #define ZEL_FILTER_AVX 0
#endif

#if ZEL_FILTER_AVX
namespace
{
// process_back's shaped sum and section 3's mix on eight samples at a time; each returns the
// index it reached, for the four-lane loop to finish.
struct ShapeInputs
{
    const float *row0, *row1, *row2; // row1 null: one row
    const float* output;
    float output_value;
    const float* drive;
    float drive_value;
};
// write_inputs for one row (or, row -1, the sum of all three), eight samples at a time.
struct RowInputs
{
    const float* level[3];
    const float* osc[3];
    const float* above[3]; // null in the first section
};
__attribute__ ((target ("avx"))) int write_inputs_avx (const RowInputs& rows, int row, float* in, int start, int end) noexcept;
__attribute__ ((target ("avx"))) int shape_rows_avx (const ShapeInputs& in, float* left, int start, int end) noexcept;
__attribute__ ((target ("avx"))) int mix_sections_avx (const float* const* outputs, const float* bypass, float bypass_value,
                                                       const float* dist, float dist_value, float* w, int start, int end) noexcept;
} // namespace
#endif

FilterSection::FilterSection (RuntimeNotifyer* n, ZelindeSynthData* sd, int i, const float* s, const float* c,
                              const float* e)
    : filter_env (n, sd, sd->filters[i]->env_data.get(), s, c, e), index (i), synth_data (sd),
      data (sd->filters[i].get()), data_buffer (nullptr), coefficients (n)
{
    for (auto& r : rows)
        r = std::make_unique<LadderPair> (n, true);
    for (int k = 0; k < 3; ++k)
        input_envs[k] = std::make_unique<ENV> (n, sd, data->input_envs[k].get(), s, c, e);
}

void FilterSection::release_envelopes() noexcept
{
    filter_env.release();
    for (auto& e : input_envs)
        e->release();
}

void FilterSection::retrigger_envelopes() noexcept
{
    filter_env.start();
    for (auto& e : input_envs)
        e->start();
}

void FilterSection::envelopes_to_idle() noexcept
{
    filter_env.reset_to_idle();
    for (auto& e : input_envs)
        e->reset_to_idle();
}

void FilterSection::process (int count) noexcept
{
    process_front (count);
    write_inputs (0, count);
    filter_rows (count);
    process_back (count);
}

void FilterSection::process_front (int count) noexcept
{
    auto& db = *data_buffer;
    const bool stereo = synth_data->slot->stereo->is_on();

    // Modulation signal: envelope and LFO mixed; it replaces this section's LFO output.
    auto* m = db.lfo_outputs.getWritePointer (index);
    const auto* env = db.filter_envs.getReadPointer (index);
    const float* mix = zel::values_of (data->adsr_lfo_mix);
    for (int i = 0; i < count; ++i)
    {
        const float x = (zel::value_at (mix, data->adsr_lfo_mix, i) + 1.0f) * 0.5f;
        m[i] = x * m[i] + (1.0f - x) * env[i];
    }

    auto modulate = [m, count] (Parameter* p, Parameter* on) {
        if (auto* s = zel::smoother_of (p))
            s->apply_modulation (on->is_on(), m, count);
    };
    modulate (data->resonance, data->modulate_resonance);
    modulate (data->cutoff, data->modulate_cutoff);
    modulate (data->distortion, data->modulate_distortion);
    if (stereo)
        modulate (data->pan, data->modulate_pan);

    block_type = data->filter_type->get_int_value();
    const int num_rows = index == 2 ? 1 : 3;
    for (int r = 0; r < num_rows; ++r)
    {
        rows[r]->set_type (block_type);

        // Input levels of the rows feeding this ladder (section 3 sums all three into one).
        for (int k = (index == 2 ? 0 : r); k < (index == 2 ? 3 : r + 1); ++k)
        {
            auto* level = db.input_levels.getWritePointer (3 * index + k);
            if (auto* s = zel::smoother_of (data->input_sustains[k]))
                s->process_level_with_envelope (! data->input_holds[k]->is_on(), *input_envs[k], level, count);
            else
                juce::FloatVectorOperations::fill (level, data->input_sustains[k]->value, count);
        }
    }
}

void FilterSection::write_inputs (int start, int count) noexcept
{
    using zel::Lanes4;
    namespace ln = zel::lanes;
    auto& db = *data_buffer;
    const int num_rows = index == 2 ? 1 : 3;
    for (int r = 0; r < num_rows; ++r)
    {
        auto* in = db.filter_inputs.getWritePointer (3 * index + r);
        // A row's input: the oscillator in section 1; later sections take the row above for a
        // positive level and the oscillator scaled by the level's magnitude for a negative one.
        auto input_of = [&db, this] (int k, int i, int n) {
            const Lanes4 level = ln::load_n (db.input_levels.getReadPointer (3 * index + k) + i, n);
            const Lanes4 osc = ln::load_n (db.osc_outputs.getReadPointer (k) + i, n);
            if (index == 0)
                return osc * level;
            const Lanes4 above = ln::load_n (db.filtered_rows.getReadPointer (3 * (index - 1) + k) + i, n);
            return select (level >= Lanes4(), level * above, (level ^ Lanes4::sign_bits()) * osc);
        };
        int i = start;
#if ZEL_FILTER_AVX
        if (wide_lanes && zel::cpu_has_avx)
        {
            RowInputs inputs;
            for (int k = 0; k < 3; ++k)
            {
                inputs.level[k] = db.input_levels.getReadPointer (3 * index + k);
                inputs.osc[k] = db.osc_outputs.getReadPointer (k);
                inputs.above[k] = index == 0 ? nullptr : db.filtered_rows.getReadPointer (3 * (index - 1) + k);
            }
            i = write_inputs_avx (inputs, index == 2 ? -1 : r, in, start, start + count);
        }
#endif
        for (; i < start + count; i += 4)
        {
            const int n = std::min (4, start + count - i);
            if (index == 2)
                ln::store_n (ln::soft_sum (ln::soft_sum (input_of (0, i, n), input_of (1, i, n)), input_of (2, i, n)), in + i, n);
            else
                ln::store_n (input_of (r, i, n), in + i, n);
        }
    }
}

void FilterSection::filter_rows (int count) noexcept
{
    auto& db = *data_buffer;
    const float* cutoff = zel::values_of (data->cutoff);
    const float* resonance = zel::values_of (data->resonance);
    const float* drive = zel::values_of (data->distortion);
    const int type = block_type;
    const int num_rows = index == 2 ? 1 : 3;

    // Rows inside the sample loop: their ladders are independent chains that the processor
    // overlaps; all rows share this section's coefficients, computed once per sample.
    const bool high_pass_type = type == 2 || type == 4;
    if (num_rows == 1 || rows_fade_together())
        filter_rows_in_lanes (count, type);
    else
        for (int i = 0; i < count; ++i)
        {
            coefficients.set_coefficients (zel::value_at (cutoff, data->cutoff, i), zel::value_at (resonance, data->resonance, i));
            const float d = zel::value_at (drive, data->distortion, i);
            for (int r = 0; r < num_rows; ++r)
            {
                auto& pair = *rows[r];
                pair.take_coefficients (coefficients);
                float x = db.filter_inputs.getReadPointer (3 * index + r)[i];
                if (d != 0.0f)
                    x = zel::fast_atan (20.0f * x) / 6.66f * d + (1.0f - d) * x;
                float y;
                if (high_pass_type)
                {
                    const float h = zel::soft_clip (x);
                    y = pair.fade (h, pair.a.high_pass (h));
                }
                else
                    y = pair.fade (x, pair.filter (x));
                if (d != 0.0f)
                    y = zel::fast_atan (20.0f * y) / 6.66f * d + (1.0f - d) * y;
                db.filtered_rows.getWritePointer (3 * index + r)[i] = y;
            }
        }
}

void FilterSection::process_back (int count) noexcept
{
    modulate_output (count);
    process_back (0, count);
}

void FilterSection::modulate_output (int count) noexcept
{
    if (auto* s = zel::smoother_of (data->output))
        s->apply_modulation (data->modulate_output->is_on(), data_buffer->lfo_outputs.getReadPointer (index), count);
}

void FilterSection::process_back (int start, int count) noexcept
{
    using zel::Lanes4;
    namespace ln = zel::lanes;
    auto& db = *data_buffer;
    const bool stereo = synth_data->slot->stereo->is_on();
    const float* drive = zel::values_of (data->distortion);
    const float* output = zel::values_of (data->output);
    const float* pan = zel::values_of (data->pan);
    auto* left = db.filter_outputs.getWritePointer (index);
    auto* right = db.filter_outputs.getWritePointer (index + 3);
    const auto* row0 = db.filtered_rows.getReadPointer (3 * index);
    const auto* row1 = db.filtered_rows.getReadPointer (3 * index + 1);
    const auto* row2 = db.filtered_rows.getReadPointer (3 * index + 2);
    auto at = [] (const float* v, const Parameter* p, int i, int n) { return v != nullptr ? ln::load_n (v + i, n) : Lanes4 (p->value); };
    // The section's shaped sum goes to the left channel first; the pan loop then splits it.
    const int end = start + count;
    int i = start;
#if ZEL_FILTER_AVX
    if (wide_lanes && zel::cpu_has_avx)
        i = shape_rows_avx ({ row0, index != 2 ? row1 : nullptr, row2, output, data->output->value, drive, data->distortion->value },
                            left, start, end);
#endif
    for (; i < end; i += 4)
    {
        const int n = std::min (4, end - i);
        Lanes4 s = ln::load_n (row0 + i, n);
        if (index != 2)
            s = ln::soft_sum (ln::soft_sum (s, ln::load_n (row1 + i, n)), ln::load_n (row2 + i, n));
        s = s * at (output, data->output, i, n);
        const Lanes4 d = at (drive, data->distortion, i, n);
        const Lanes4 y = ln::soft_sum (Lanes4 (2.0f) * (Lanes4 (1.0f) - d) * s,
                                       Lanes4 (2.25f) * d * ln::fast_atan (Lanes4 (10.0f) * s) / Lanes4 (3.1415927f));
        ln::store_n (y, left + i, n);
    }
    // The gains change only where the pan moves: a run over which it holds splits four samples
    // at a time.
    for (i = start; i < end;)
    {
        pan_gains.update (zel::value_at (pan, data->pan, i));
        int held = i + 1;
        if (pan == nullptr)
            held = end;
        else
            while (held < end && pan[held] == pan_gains.last_pan)
                ++held;
        const Lanes4 gs (pan_gains.gain_sin), gc (pan_gains.gain_cos);
        for (; i + 4 <= held; i += 4)
        {
            const Lanes4 y = Lanes4::load_unaligned (left + i);
            (gs * y).store_unaligned (right + i);
            (gc * y).store_unaligned (left + i);
        }
        for (; i < held; ++i)
        {
            const float y = left[i];
            right[i] = pan_gains.gain_sin * y;
            left[i] = pan_gains.gain_cos * y;
        }
    }

    if (index == 2)
    {
        const float* bypass = zel::values_of (synth_data->slot->effect_bypass);
        const float* dist = zel::values_of (synth_data->slot->distortion);
        for (int side = 0; side < (stereo ? 2 : 1); ++side)
        {
            const auto* o0 = db.filter_outputs.getReadPointer (side * 3);
            const auto* o1 = db.filter_outputs.getReadPointer (side * 3 + 1);
            const auto* o2 = db.filter_outputs.getReadPointer (side * 3 + 2);
            auto* w = db.voice_mix.getWritePointer (side);
            i = start;
#if ZEL_FILTER_AVX
            if (wide_lanes && zel::cpu_has_avx)
            {
                const float* outputs[] = { o0, o1, o2 };
                i = mix_sections_avx (outputs, bypass, synth_data->slot->effect_bypass->value, dist,
                                      synth_data->slot->distortion->value, w, start, end);
            }
#endif
            for (; i < end; i += 4)
            {
                const int k = std::min (4, end - i);
                const Lanes4 n = at (bypass, synth_data->slot->effect_bypass, i, k) * at (dist, synth_data->slot->distortion, i, k);
                const Lanes4 a = ln::load_n (o0 + i, k), b = ln::load_n (o1 + i, k), c = ln::load_n (o2 + i, k);
                const Lanes4 sum = a + b + c;
                const Lanes4 h = ln::soft_sum (ln::soft_sum (a, b), c);
                ln::store_n (ln::fast_atan (Lanes4 (10.0f) * sum) / Lanes4 (3.1415927f) * Lanes4 (1.5f) * Lanes4 (1.33f) * n + (Lanes4 (1.0f) - n) * h, w + i, k);
            }
        }
    }
}

bool FilterSection::rows_fade_together() const noexcept
{
    for (int r = 1; r < 3; ++r)
    {
        if (rows[r]->type != rows[0]->type || rows[r]->fade_remaining != rows[0]->fade_remaining)
            return false;
        if ((rows[r]->fade_copy == nullptr) != (rows[0]->fade_copy == nullptr))
            return false;
        if (rows[0]->fade_copy != nullptr && rows[r]->fade_copy->type != rows[0]->fade_copy->type)
            return false;
    }
    return true;
}

namespace
{
using zel::Lanes4;

// One ladder type's response on four rows (LadderPair's rule, lane by lane), for a type fixed
// at compile time, so the sample loop keeps the ladders in registers. Kind 2 (high-pass) takes
// its input already soft-clipped.
template <int Kind>
[[gnu::always_inline]] inline Lanes4 filter_kind (LadderLanes& a, LadderLanes& b, Lanes4 x, const LadderLanes::Coefficients& c) noexcept
{
    namespace ln = zel::lanes;
    if constexpr (Kind == 1)
    {
        const Lanes4 lb = b.low_pass (x, c);
        return ln::soft_sum (lb, a.low_pass (lb, c));
    }
    else if constexpr (Kind == 2)
        return a.high_pass (x, c);
    else if constexpr (Kind == 3)
        return Lanes4 (2.0f) * a.low_pass (b.high_pass (x, c), c);
    else
        return x;
}

int kind_of (int type) noexcept
{
    switch (type)
    {
        case 1:
        case 6:
        case 7: return 1;
        case 2:
        case 4: return 2;
        case 3: return 3;
        default: return 0;
    }
}

// The same for a type known only at run time (the type a crossfade leaves).
Lanes4 filter_lanes (int type, LadderLanes& a, LadderLanes& b, Lanes4 x, const LadderLanes::Coefficients& c) noexcept
{
    switch (kind_of (type))
    {
        case 1: return filter_kind<1> (a, b, x, c);
        case 2: return filter_kind<2> (a, b, zel::lanes::soft_clip (x), c);
        case 3: return filter_kind<3> (a, b, x, c);
        default: return x;
    }
}

inline Lanes4 drive_lanes (Lanes4 x, Lanes4 dd) noexcept
{
    return zel::lanes::fast_atan (Lanes4 (20.0f) * x) / Lanes4 (6.66f) * dd + (Lanes4 (1.0f) - dd) * x;
}

// Drive (where d is not 0) on up to four samples of one row, each with its own amount.
inline Lanes4 drive_where_set (Lanes4 x, Lanes4 d) noexcept
{
    const Lanes4 off = d == Lanes4();
    return all (off) ? x : select (off, x, drive_lanes (x, d));
}

// What the sample loop of a chunk needs: rows' inputs (driven, and clipped for the
// high-pass types), the coefficients of each sample, the ladders and the crossfade.
struct RowRun
{
    // Long chunks: the shared pass then has fewer passes that run all its stages at once,
    // whose state the sixteen registers cannot hold, and spends less on each chunk's setup.
    // 128 rather than 256: as fast, and half the stack (the pass keeps its chunks there).
    static constexpr int chunk = 128;
    float* rows[3];
    int used;
    alignas (16) float p[chunk], k[chunk], r[chunk], res[chunk];
    LadderLanes a, b, fa, fb;
    bool fading;
    int old_type;
    int remaining;
    int fade_length;
    int last_fade_sample = -1;
};

// Filters one chunk in place (row buffers in, filtered rows out, before the output drive).
template <int Kind>
void run_chunk (RowRun& run, int len) noexcept
{
    // Locals, not the struct's members, so that nothing forces them back to memory per sample.
    LadderLanes a = run.a, b = run.b;
    LadderLanes::Coefficients c;
    auto one_sample = [&] (int t, Lanes4 x) {
        c.p = Lanes4 (run.p[t]);
        c.k = Lanes4 (run.k[t]);
        c.r = Lanes4 (run.r[t]);
        c.res = Lanes4 (run.res[t]);
        Lanes4 y = filter_kind<Kind> (a, b, x, c);
        if (run.fading && run.remaining >= 1)
        {
            run.last_fade_sample = t;
            // 5, 7 and the initial 8 fade out as the dry input.
            const Lanes4 o = run.old_type == 7 ? x : filter_lanes (run.old_type, run.fa, run.fb, x, c);
            const float w = (float) run.remaining / (float) run.fade_length;
            --run.remaining;
            y = Lanes4 (1.0f - w) * y + Lanes4 (w) * o;
        }
        return y;
    };

    int t = 0;
    for (; t + 4 <= len; t += 4)
    {
        Lanes4 x[4];
        for (int r = 0; r < run.used; ++r)
            x[r] = Lanes4::load_unaligned (run.rows[r] + t);
        zel::transpose (x[0], x[1], x[2], x[3]);
        Lanes4 y[4];
        for (int k = 0; k < 4; ++k)
            y[k] = one_sample (t + k, x[k]);
        zel::transpose (y[0], y[1], y[2], y[3]);
        for (int r = 0; r < run.used; ++r)
            y[r].store_unaligned (run.rows[r] + t);
    }
    for (; t < len; ++t)
    {
        alignas (16) float y[4];
        alignas (16) float x[4] = {};
        for (int r = 0; r < run.used; ++r)
            x[r] = run.rows[r][t];
        one_sample (t, Lanes4::load (x)).store (y);
        for (int r = 0; r < run.used; ++r)
            run.rows[r][t] = y[r];
    }
    run.a = a;
    run.b = b;
}

#if ZEL_FILTER_AVX
    #define ZEL_AVX __attribute__ ((target ("avx")))

// The two ladders of a type that chains them (1: low-pass into low-pass, 3: high-pass into
// low-pass) on the two halves of eight lanes: the low half runs the first ladder on sample t,
// the high half the second ladder on an earlier sample, which the first gave at a step before.
// One pass per sample instead of two, with LadderLanes's steps lane by lane (no FMA), so each
// lane rounds as the four-lane form does.
struct Ladder8
{
    __m256 y1, y2, y3, y4, x_old, silent; // as LadderLanes, which holds no y*_old
};

ZEL_AVX inline __m256 join (Lanes4 low, Lanes4 high) noexcept { return _mm256_insertf128_ps (_mm256_castps128_ps256 (low.v), high.v, 1); }
ZEL_AVX inline Lanes4 low_half (__m256 v) noexcept { return _mm256_castps256_ps128 (v); }
ZEL_AVX inline Lanes4 high_half (__m256 v) noexcept { return _mm256_extractf128_ps (v, 1); }
ZEL_AVX inline __m256 both (const float* low, const float* high) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_broadcast_ss (low)), _mm_broadcast_ss (high), 1);
}

ZEL_AVX inline __m256 avx_sign() noexcept { return zel::avx::sign_bits(); }
ZEL_AVX inline __m256 avx_abs (__m256 x) noexcept { return zel::avx::magnitude (x); }
ZEL_AVX inline __m256 avx_select (__m256 mask, __m256 t, __m256 f) noexcept { return zel::avx::select (mask, t, f); }
ZEL_AVX inline __m256 avx_flush_open (__m256 x) noexcept
{
    return _mm256_andnot_ps (_mm256_cmp_ps (avx_abs (x), _mm256_set1_ps (1e-8f), _CMP_LT_OQ), x);
}
ZEL_AVX inline __m256 avx_clamp (__m256 x, float low, float high) noexcept
{
    return _mm256_max_ps (_mm256_set1_ps (low), _mm256_min_ps (_mm256_set1_ps (high), x));
}
ZEL_AVX inline __m256 avx_soft_sum (__m256 a, __m256 b) noexcept { return zel::avx::soft_sum (a, b); }
ZEL_AVX inline __m256 avx_fast_atan (__m256 x) noexcept { return zel::avx::fast_atan (x); }
ZEL_AVX inline __m256 avx_soft_clip (__m256 x) noexcept { return zel::avx::soft_clip (x); }

// drive_where_set, and soft_clip after it where `clip`, eight samples at a time: the divider
// takes eight lanes in the time of four. Returns how many samples it did (a multiple of 8).
ZEL_AVX int drive_avx (const float* in, const float* d, float* out, int n, bool clip) noexcept
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps (1.0f);
    int t = 0;
    for (; t + 8 <= n; t += 8)
    {
        __m256 x = _mm256_loadu_ps (in + t);
        const __m256 dd = _mm256_loadu_ps (d + t);
        const __m256 off = _mm256_cmp_ps (dd, zero, _CMP_EQ_OQ);
        if (_mm256_movemask_ps (off) != 0xff)
        {
            const __m256 bent = _mm256_div_ps (avx_fast_atan (_mm256_mul_ps (_mm256_set1_ps (20.0f), x)), _mm256_set1_ps (6.66f));
            x = avx_select (off, x, _mm256_add_ps (_mm256_mul_ps (bent, dd), _mm256_mul_ps (_mm256_sub_ps (one, dd), x)));
        }
        if (clip)
            x = avx_soft_clip (x);
        _mm256_storeu_ps (out + t, x);
    }
    return t;
}

// prepare_chunk's coefficients past the hertz, eight samples at a time in the four-lane
// loop's order of operations (the two divisions take eight lanes in the time of four);
// returns how many samples it did.
ZEL_AVX int ladder_coefficients_avx (const float* hz, const float* q, float rate_value, float* p_out, float* k_out, float* r_out,
                                     float* res_out, int len) noexcept
{
    const __m256 rate = _mm256_set1_ps (rate_value), highest = _mm256_set1_ps (zel::ladder_max_frequency_ratio), zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps (1.0f), six = _mm256_set1_ps (6.0f), twelve = _mm256_set1_ps (12.0f), least = _mm256_set1_ps (1e-5f);
    int t = 0;
    for (; t + 8 <= len; t += 8)
    {
        const __m256 scaled = _mm256_mul_ps (_mm256_loadu_ps (q + t), _mm256_set1_ps (0.99999f));
        const __m256 res = avx_select (_mm256_cmp_ps (scaled, least, _CMP_LT_OQ), least, scaled);
        __m256 x = _mm256_div_ps (_mm256_loadu_ps (hz + t), rate);
        x = avx_select (_mm256_cmp_ps (x, zero, _CMP_LT_OQ), zero, avx_select (_mm256_cmp_ps (highest, x, _CMP_LT_OQ), highest, x));
        const __m256 p = _mm256_mul_ps (_mm256_sub_ps (_mm256_set1_ps (1.8f), _mm256_mul_ps (_mm256_set1_ps (0.8f), x)), x);
        const __m256 tt = _mm256_mul_ps (_mm256_sub_ps (one, p), _mm256_set1_ps (1.386249f));
        const __m256 square = _mm256_mul_ps (tt, tt), six_tt = _mm256_mul_ps (six, tt);
        const __m256 r = _mm256_div_ps (_mm256_mul_ps (_mm256_add_ps (_mm256_add_ps (six_tt, square), twelve), res),
                                        _mm256_sub_ps (_mm256_add_ps (square, twelve), six_tt));
        _mm256_storeu_ps (p_out + t, p);
        _mm256_storeu_ps (k_out + t, _mm256_sub_ps (_mm256_mul_ps (_mm256_set1_ps (2.0f), p), one));
        _mm256_storeu_ps (r_out + t, r);
        _mm256_storeu_ps (res_out + t, res);
    }
    return t;
}

// drive_avx on three rows with the same amounts, the rows' steps written side by side (the
// arctangent's polynomial and both divisions), so that the processor's window holds all three
// chains. Returns how many samples it did of each.
ZEL_AVX int drive_three_avx (const float* const* in, const float* d, float* const* out, int n, bool clip) noexcept
{
    constexpr int R = 3;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps (1.0f);
    int t = 0;
    for (; t + 8 <= n; t += 8)
    {
        __m256 x[R];
        for (int r = 0; r < R; ++r)
            x[r] = _mm256_loadu_ps (in[r] + t);
        const __m256 dd = _mm256_loadu_ps (d + t);
        const __m256 off = _mm256_cmp_ps (dd, zero, _CMP_EQ_OQ);
        if (_mm256_movemask_ps (off) != 0xff)
        {
            // avx_fast_atan (20 x), step by step.
            __m256 v[R], a[R], inverted[R], z[R], z2[R], q[R];
            for (int r = 0; r < R; ++r)
            {
                v[r] = _mm256_mul_ps (_mm256_set1_ps (20.0f), x[r]);
                a[r] = avx_abs (v[r]);
            }
            for (int r = 0; r < R; ++r)
                inverted[r] = _mm256_cmp_ps (a[r], one, _CMP_GT_OQ);
            for (int r = 0; r < R; ++r)
                z[r] = avx_select (inverted[r], _mm256_div_ps (one, _mm256_max_ps (a[r], one)), a[r]);
            for (int r = 0; r < R; ++r)
                z2[r] = _mm256_mul_ps (z[r], z[r]);
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_add_ps (_mm256_set1_ps (0.05265332f), _mm256_mul_ps (z2[r], _mm256_set1_ps (-0.01172120f)));
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_add_ps (_mm256_set1_ps (-0.11643287f), _mm256_mul_ps (z2[r], q[r]));
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_add_ps (_mm256_set1_ps (0.19354346f), _mm256_mul_ps (z2[r], q[r]));
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_add_ps (_mm256_set1_ps (-0.33262347f), _mm256_mul_ps (z2[r], q[r]));
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_add_ps (_mm256_set1_ps (0.99997726f), _mm256_mul_ps (z2[r], q[r]));
            for (int r = 0; r < R; ++r)
                q[r] = _mm256_mul_ps (z[r], q[r]);
            for (int r = 0; r < R; ++r)
            {
                q[r] = avx_select (inverted[r], _mm256_sub_ps (_mm256_set1_ps (1.5707964f), q[r]), q[r]);
                q[r] = _mm256_xor_ps (q[r], _mm256_and_ps (_mm256_cmp_ps (v[r], zero, _CMP_LT_OQ), avx_sign()));
            }
            for (int r = 0; r < R; ++r)
            {
                const __m256 bent = _mm256_div_ps (q[r], _mm256_set1_ps (6.66f));
                x[r] = avx_select (off, x[r], _mm256_add_ps (_mm256_mul_ps (bent, dd), _mm256_mul_ps (_mm256_sub_ps (one, dd), x[r])));
            }
        }
        for (int r = 0; r < R; ++r)
            _mm256_storeu_ps (out[r] + t, clip ? avx_soft_clip (x[r]) : x[r]);
    }
    return t;
}

ZEL_AVX inline __m256 value_or (const float* v, float value, int i) noexcept
{
    return v != nullptr ? _mm256_loadu_ps (v + i) : _mm256_set1_ps (value);
}

ZEL_AVX inline __m256 row_input (const RowInputs& rows, int k, int i) noexcept
{
    const __m256 level = _mm256_loadu_ps (rows.level[k] + i);
    const __m256 osc = _mm256_loadu_ps (rows.osc[k] + i);
    if (rows.above[k] == nullptr)
        return _mm256_mul_ps (osc, level);
    const __m256 above = _mm256_loadu_ps (rows.above[k] + i);
    return avx_select (_mm256_cmp_ps (level, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_mul_ps (level, above),
                       _mm256_mul_ps (_mm256_xor_ps (level, avx_sign()), osc));
}

ZEL_AVX int write_inputs_avx (const RowInputs& rows, int row, float* in, int start, int end) noexcept
{
    int i = start;
    for (; i + 8 <= end; i += 8)
        _mm256_storeu_ps (in + i, row < 0 ? avx_soft_sum (avx_soft_sum (row_input (rows, 0, i), row_input (rows, 1, i)), row_input (rows, 2, i))
                                          : row_input (rows, row, i));
    return i;
}

ZEL_AVX int shape_rows_avx (const ShapeInputs& in, float* left, int start, int end) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f), pi = _mm256_set1_ps (3.1415927f);
    int i = start;
    // Sixteen samples a step, the two eights side by side (one long chain each).
    for (; i + 16 <= end; i += 16)
    {
        __m256 s[2], d[2], clean[2], bent[2];
        for (int h = 0; h < 2; ++h)
        {
            const int k = i + 8 * h;
            s[h] = _mm256_loadu_ps (in.row0 + k);
            if (in.row1 != nullptr)
                s[h] = avx_soft_sum (avx_soft_sum (s[h], _mm256_loadu_ps (in.row1 + k)), _mm256_loadu_ps (in.row2 + k));
        }
        for (int h = 0; h < 2; ++h)
        {
            const int k = i + 8 * h;
            s[h] = _mm256_mul_ps (s[h], value_or (in.output, in.output_value, k));
            d[h] = value_or (in.drive, in.drive_value, k);
            clean[h] = _mm256_mul_ps (_mm256_mul_ps (_mm256_set1_ps (2.0f), _mm256_sub_ps (one, d[h])), s[h]);
        }
        for (int h = 0; h < 2; ++h)
            bent[h] = avx_fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), s[h]));
        for (int h = 0; h < 2; ++h)
            bent[h] = _mm256_div_ps (_mm256_mul_ps (_mm256_mul_ps (_mm256_set1_ps (2.25f), d[h]), bent[h]), pi);
        for (int h = 0; h < 2; ++h)
            _mm256_storeu_ps (left + i + 8 * h, avx_soft_sum (clean[h], bent[h]));
    }
    for (; i + 8 <= end; i += 8)
    {
        __m256 s = _mm256_loadu_ps (in.row0 + i);
        if (in.row1 != nullptr)
            s = avx_soft_sum (avx_soft_sum (s, _mm256_loadu_ps (in.row1 + i)), _mm256_loadu_ps (in.row2 + i));
        s = _mm256_mul_ps (s, value_or (in.output, in.output_value, i));
        const __m256 d = value_or (in.drive, in.drive_value, i);
        const __m256 clean = _mm256_mul_ps (_mm256_mul_ps (_mm256_set1_ps (2.0f), _mm256_sub_ps (one, d)), s);
        const __m256 bent = _mm256_div_ps (_mm256_mul_ps (_mm256_mul_ps (_mm256_set1_ps (2.25f), d), avx_fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), s))), pi);
        _mm256_storeu_ps (left + i, avx_soft_sum (clean, bent));
    }
    return i;
}

ZEL_AVX int mix_sections_avx (const float* const* outputs, const float* bypass, float bypass_value, const float* dist,
                              float dist_value, float* w, int start, int end) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    int i = start;
    // Sixteen samples a step, the two eights side by side (one long chain each).
    for (; i + 16 <= end; i += 16)
    {
        __m256 n[2], sum[2], h[2], y[2];
        for (int e = 0; e < 2; ++e)
        {
            const int k = i + 8 * e;
            n[e] = _mm256_mul_ps (value_or (bypass, bypass_value, k), value_or (dist, dist_value, k));
            const __m256 a = _mm256_loadu_ps (outputs[0] + k), b = _mm256_loadu_ps (outputs[1] + k), c = _mm256_loadu_ps (outputs[2] + k);
            sum[e] = _mm256_add_ps (_mm256_add_ps (a, b), c);
            h[e] = avx_soft_sum (avx_soft_sum (a, b), c);
        }
        for (int e = 0; e < 2; ++e)
            y[e] = avx_fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), sum[e]));
        for (int e = 0; e < 2; ++e)
            y[e] = _mm256_div_ps (y[e], _mm256_set1_ps (3.1415927f));
        for (int e = 0; e < 2; ++e)
        {
            y[e] = _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (y[e], _mm256_set1_ps (1.5f)), _mm256_set1_ps (1.33f)), n[e]);
            _mm256_storeu_ps (w + i + 8 * e, _mm256_add_ps (y[e], _mm256_mul_ps (_mm256_sub_ps (one, n[e]), h[e])));
        }
    }
    for (; i + 8 <= end; i += 8)
    {
        const __m256 n = _mm256_mul_ps (value_or (bypass, bypass_value, i), value_or (dist, dist_value, i));
        const __m256 a = _mm256_loadu_ps (outputs[0] + i), b = _mm256_loadu_ps (outputs[1] + i), c = _mm256_loadu_ps (outputs[2] + i);
        const __m256 sum = _mm256_add_ps (_mm256_add_ps (a, b), c);
        const __m256 h = avx_soft_sum (avx_soft_sum (a, b), c);
        __m256 y = _mm256_div_ps (avx_fast_atan (_mm256_mul_ps (_mm256_set1_ps (10.0f), sum)), _mm256_set1_ps (3.1415927f));
        y = _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (y, _mm256_set1_ps (1.5f)), _mm256_set1_ps (1.33f)), n);
        _mm256_storeu_ps (w + i, _mm256_add_ps (y, _mm256_mul_ps (_mm256_sub_ps (one, n), h)));
    }
    return i;
}

// One sample of both ladders (with Kind 3 the low half is a high-pass ladder), in four phases,
// so that the shared pass can lay other stages' work between them (the processor's window then
// holds independent work while a chain waits): the input and the feedback, the first two
// stages, the last two, the state and the output.
struct Step8Work
{
    __m256 x, p, k, r, res, u, skip, n1, n2, n3, n4;
    bool quiet; // every lane skipped: the output is 0, the state stays
};

template <int Kind>
[[gnu::always_inline]] ZEL_AVX inline void step8_input (Ladder8& s, Step8Work& w) noexcept
{
    const __m256 zero = _mm256_setzero_ps();
    w.x = avx_flush_open (w.x);
    w.skip = zero;
    w.quiet = false;
    const __m256 quiet = _mm256_and_ps (_mm256_cmp_ps (w.x, zero, _CMP_EQ_OQ), _mm256_cmp_ps (s.y4, zero, _CMP_EQ_OQ));
    if (_mm256_movemask_ps (quiet) == 0)
        s.silent = zero;
    else
    {
        const __m256 fifty = _mm256_set1_ps (50.0f);
        s.silent = _mm256_and_ps (quiet, _mm256_min_ps (_mm256_add_ps (s.silent, _mm256_set1_ps (1.0f)), fifty));
        w.skip = _mm256_and_ps (quiet, _mm256_cmp_ps (s.silent, fifty, _CMP_GE_OQ));
        if (_mm256_movemask_ps (w.skip) == 0xff)
        {
            w.quiet = true;
            return;
        }
    }
    w.u = _mm256_sub_ps (w.x, _mm256_mul_ps (w.r, s.y4));
    if constexpr (Kind == 3)
        w.u = _mm256_andnot_ps (_mm256_cmp_ps (avx_abs (w.u), _mm256_setr_ps (1e-8f, 1e-8f, 1e-8f, 1e-8f, 0.0f, 0.0f, 0.0f, 0.0f), _CMP_LT_OQ), w.u);
}

[[gnu::always_inline]] ZEL_AVX inline void step8_first_stages (const Ladder8& s, Step8Work& w) noexcept
{
    if (w.quiet)
        return;
    w.n1 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (w.p, w.u), _mm256_mul_ps (w.p, s.x_old)), _mm256_mul_ps (w.k, s.y1));
    w.n2 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (w.p, w.n1), _mm256_mul_ps (w.p, s.y1)), _mm256_mul_ps (w.k, s.y2));
}

[[gnu::always_inline]] ZEL_AVX inline void step8_last_stages (const Ladder8& s, Step8Work& w) noexcept
{
    if (w.quiet)
        return;
    w.n3 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (w.p, w.n2), _mm256_mul_ps (w.p, s.y2)), _mm256_mul_ps (w.k, s.y3));
    __m256 n4 = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (w.p, w.n3), _mm256_mul_ps (w.p, s.y3)), _mm256_mul_ps (w.k, s.y4));
    n4 = avx_clamp (n4, -zel::ladder_stage_limit, zel::ladder_stage_limit);
    w.n4 = avx_flush_open (_mm256_sub_ps (n4, _mm256_div_ps (_mm256_mul_ps (_mm256_mul_ps (n4, n4), n4), _mm256_set1_ps (6.0f))));
}

template <int Kind>
[[gnu::always_inline]] ZEL_AVX inline __m256 step8_output (Ladder8& s, Step8Work& w) noexcept
{
    if (w.quiet)
        return _mm256_setzero_ps();
    if (_mm256_movemask_ps (w.skip) == 0)
    {
        s.x_old = w.u;
        s.y1 = w.n1;
        s.y2 = w.n2;
        s.y3 = w.n3;
        s.y4 = w.n4;
    }
    else
    {
        s.y1 = avx_select (w.skip, s.y1, w.n1);
        s.y2 = avx_select (w.skip, s.y2, w.n2);
        s.y3 = avx_select (w.skip, s.y3, w.n3);
        s.y4 = avx_select (w.skip, s.y4, w.n4);
        s.x_old = avx_select (w.skip, s.x_old, w.u);
    }
    __m256 y = avx_flush_open (avx_soft_clip (avx_soft_sum (s.y4, _mm256_mul_ps (s.y3, w.res))));
    if constexpr (Kind == 3)
    {
        const __m256 high = avx_flush_open (avx_clamp (_mm256_sub_ps (w.u, s.y4), -1.0f, 1.0f));
        y = _mm256_blend_ps (high, y, 0xf0);
    }
    return _mm256_andnot_ps (w.skip, y);
}

template <int Kind>
ZEL_AVX inline Lanes4 first_ladder (LadderLanes& b, Lanes4 x, const LadderLanes::Coefficients& c) noexcept
{
    return Kind == 1 ? b.low_pass (x, c) : b.high_pass (x, c);
}

// The row's output of a sample from the first ladder's output and the second's.
template <int Kind>
ZEL_AVX inline Lanes4 chained_output (Lanes4 first, Lanes4 second) noexcept
{
    return Kind == 1 ? zel::lanes::soft_sum (first, second) : Lanes4 (2.0f) * second;
}

inline LadderLanes::Coefficients coefficients_at (const RowRun& run, int i) noexcept
{
    return { Lanes4 (run.p[i]), Lanes4 (run.k[i]), Lanes4 (run.r[i]), Lanes4 (run.res[i]) };
}

// A chunk's vectors, left unset when made (each Lanes4 would clear itself, a store of the
// whole chunk per pass): every one is written before it is read.
union ChunkLanes
{
    ChunkLanes() noexcept {}
    Lanes4& operator[] (int i) noexcept { return at[i]; }
    const Lanes4& operator[] (int i) const noexcept { return at[i]; }
    operator Lanes4*() noexcept { return at; }
    operator const Lanes4*() const noexcept { return at; }

    alignas (16) Lanes4 at[RowRun::chunk];
};

// Rows of a chunk into one vector per sample (row r in lane r), and back.
void gather_rows (const RowRun& run, int len, Lanes4* xs) noexcept
{
    int t = 0;
    for (; t + 4 <= len; t += 4)
    {
        Lanes4 x[4];
        for (int r = 0; r < run.used; ++r)
            x[r] = Lanes4::load_unaligned (run.rows[r] + t);
        zel::transpose (x[0], x[1], x[2], x[3]);
        for (int k = 0; k < 4; ++k)
            xs[t + k] = x[k];
    }
    for (; t < len; ++t)
    {
        alignas (16) float x[4] = {};
        for (int r = 0; r < run.used; ++r)
            x[r] = run.rows[r][t];
        xs[t] = Lanes4::load (x);
    }
}

void scatter_rows (RowRun& run, int len, const Lanes4* ys) noexcept
{
    int t = 0;
    for (; t + 4 <= len; t += 4)
    {
        Lanes4 y[4] = { ys[t], ys[t + 1], ys[t + 2], ys[t + 3] };
        zel::transpose (y[0], y[1], y[2], y[3]);
        for (int r = 0; r < run.used; ++r)
            y[r].store_unaligned (run.rows[r] + t);
    }
    for (; t < len; ++t)
    {
        alignas (16) float y[4];
        ys[t].store (y);
        for (int r = 0; r < run.used; ++r)
            run.rows[r][t] = y[r];
    }
}

// A chunk of a chained type, a sample per step. The first ladder runs alone on the first
// samples, both ladders on the samples between, the second alone on the last ones. The second
// runs two samples behind, so that the first's output stage stays out of the eight-lane pass's
// chain from one sample to the next.
template <int Kind>
struct ChainedRows
{
    static constexpr int lag = 2;

    ZEL_AVX ChainedRows (RowRun& r, int n) noexcept : run (r), len (n), a (r.a), b (r.b)
    {
        gather_rows (run, len, xs);
        for (int j = 0; j < std::min (lag, len); ++j)
            firsts[j] = first_ladder<Kind> (b, xs[j], coefficients_at (run, j));
        s = { join (b.y1, a.y1),         join (b.y2, a.y2),         join (b.y3, a.y3),
              join (b.y4, a.y4),         join (b.x_old, a.x_old),   join (b.silent, a.silent) };
    }

    // The ladders' state while the sample loop runs: a local of the loop, which the compiler
    // can keep in registers, where the members would go through memory on every step (any
    // vector store might alias them).
    using Hot = Ladder8;
    Hot hot() const noexcept { return s; }
    void cool (const Hot& h) noexcept { s = h; }

    // A sample's step of both ladders, in its phases.
    using Work = Step8Work;
    template <int Phase>
    [[gnu::always_inline]] ZEL_AVX void step_phase (int j, Hot& h, Work& w) noexcept
    {
        if (j < lag || j >= len)
            return;
        const int i = j - lag;
        if constexpr (Phase == 0)
        {
            w.x = join (xs[j], firsts[i]);
            w.p = both (run.p + j, run.p + i);
            w.k = both (run.k + j, run.k + i);
            w.r = both (run.r + j, run.r + i);
            w.res = both (run.res + j, run.res + i);
            step8_input<Kind> (h, w);
        }
        else if constexpr (Phase == 1)
            step8_first_stages (h, w);
        else if constexpr (Phase == 2)
            step8_last_stages (h, w);
        else
        {
            const __m256 y = step8_output<Kind> (h, w);
            xs[i] = chained_output<Kind> (firsts[i], high_half (y));
            firsts[j] = low_half (y);
        }
    }

    ZEL_AVX void finish() noexcept
    {
        if (len > lag)
        {
            Lanes4* halves[2][6] = { { &b.y1, &b.y2, &b.y3, &b.y4, &b.x_old, &b.silent },
                                     { &a.y1, &a.y2, &a.y3, &a.y4, &a.x_old, &a.silent } };
            const __m256* wide[6] = { &s.y1, &s.y2, &s.y3, &s.y4, &s.x_old, &s.silent };
            for (int v = 0; v < 6; ++v)
            {
                *halves[0][v] = low_half (*wide[v]);
                *halves[1][v] = high_half (*wide[v]);
            }
        }
        for (int j = std::max (len - lag, 0); j < len; ++j)
            xs[j] = chained_output<Kind> (firsts[j], a.low_pass (firsts[j], coefficients_at (run, j)));
        run.a = a;
        run.b = b;
        scatter_rows (run, len, xs);
    }

    RowRun& run;
    int len;
    LadderLanes a, b;
    Ladder8 s;
    ChunkLanes xs;
    ChunkLanes firsts;
};

// A chunk of the high-pass type (its input clipped already), a sample per step.
struct HighPassRows
{
    HighPassRows (RowRun& r, int n) noexcept : run (r), len (n), a (r.a) { gather_rows (run, len, xs); }

    using Hot = LadderLanes;
    Hot hot() const noexcept { return a; }
    void cool (const Hot& h) noexcept { a = h; }

    [[gnu::always_inline]] void step (int j, Hot& h) noexcept
    {
        if (j < len)
            xs[j] = h.high_pass (xs[j], coefficients_at (run, j));
    }

    struct Work
    {
    };
    template <int Phase>
    [[gnu::always_inline]] void step_phase (int j, Hot& h, Work&) noexcept
    {
        if constexpr (Phase == 1)
            step (j, h);
    }

    void finish() noexcept
    {
        run.a = a;
        scatter_rows (run, len, xs);
    }

    RowRun& run;
    int len;
    LadderLanes a;
    ChunkLanes xs;
};

// A section with no chunk in this pass.
struct NoRows
{
    struct Hot
    {
    };
    Hot hot() const noexcept { return {}; }
    void cool (const Hot&) noexcept {}
    struct Work
    {
    };
    template <int Phase>
    void step_phase (int, Hot&, Work&) noexcept
    {
    }
    void finish() noexcept {}
};

// The equalizer's processors (one a side) across a block of the shared pass: their bands'
// state, and the chunk of this pass.
struct EqRun
{
    EQProcessor* eqs[2] = {};
    int sides = 0;
    zel::avx::EqBands bands[2] {};
    const float* levels[EQProcessor::num_bands] = {};
    float* outs[EQProcessor::num_bands] = {};
    float* values[2] = {};
    const float* shape = nullptr;
    float shape_value = 0.0f;
    int start = 0, len = 0;
    alignas (32) __m256 io[2][RowRun::chunk];
    alignas (16) float q[RowRun::chunk];
};

// A chunk of the equalizer's bands, a sample per step; at the end the bands go back into the
// signal, side by side (the sides share the band buffers).
template <int Sides>
struct EqRows
{
    ZEL_AVX explicit EqRows (EqRun& r) noexcept : run (r)
    {
        for (int side = 0; side < Sides; ++side)
            zel::avx::gather_band_inputs (run.levels, run.values[side], run.start, run.len, run.io[side]);
        zel::avx::band_resonances (run.shape, run.shape_value, run.start, run.len, run.q);
    }

    struct Hot
    {
        zel::avx::EqBands left, right;
    };
    Hot hot() const noexcept { return { run.bands[0], run.bands[1] }; }
    void cool (const Hot& h) noexcept
    {
        run.bands[0] = h.left;
        run.bands[1] = h.right;
    }

    // A sample of the bands: two sides in the phases of their steps side by side, one side
    // whole in the last phase.
    using Work = zel::avx::PairWork;
    template <int Phase>
    [[gnu::always_inline]] ZEL_AVX void step_phase (int j, Hot& h, Work& w) noexcept
    {
        if (j >= run.len)
            return;
        if constexpr (Sides == 1)
        {
            if constexpr (Phase == 3)
                run.io[0][j] = h.left.step (run.io[0][j], _mm256_broadcast_ss (run.q + j));
        }
        else if constexpr (Phase == 0)
            zel::avx::pair_input (h.left, h.right, run.io[0][j], run.io[1][j], _mm256_broadcast_ss (run.q + j), w);
        else if constexpr (Phase == 1)
            zel::avx::pair_first_stages (h.left, h.right, w);
        else if constexpr (Phase == 2)
            zel::avx::pair_last_stages (h.left, h.right, w);
        else
            zel::avx::pair_output (h.left, h.right, run.io[0][j], run.io[1][j], w);
    }

    ZEL_AVX void finish() noexcept
    {
        for (int side = 0; side < Sides; ++side)
        {
            zel::avx::scatter_band_outputs (run.io[side], run.start, run.len, run.outs);
            run.eqs[side]->mix (run.values[side], run.start, run.len);
        }
    }

    EqRun& run;
};

template <class... Rows, std::size_t... I>
[[gnu::always_inline]] ZEL_AVX inline void step_hot (int len, std::index_sequence<I...>, Rows&... rows) noexcept
{
    std::tuple<typename Rows::Hot...> hot { rows.hot()... };
    std::tuple<typename Rows::Work...> work;
    // Each stage's sample in phases, the stages' phases in turn.
    for (int j = 0; j < len; ++j)
    {
        (rows.template step_phase<0> (j, std::get<I> (hot), std::get<I> (work)), ...);
        (rows.template step_phase<1> (j, std::get<I> (hot), std::get<I> (work)), ...);
        (rows.template step_phase<2> (j, std::get<I> (hot), std::get<I> (work)), ...);
        (rows.template step_phase<3> (j, std::get<I> (hot), std::get<I> (work)), ...);
    }
    (rows.cool (std::get<I> (hot)), ...);
}

template <class... Rows>
ZEL_AVX void step_together (int len, Rows&... rows) noexcept
{
    step_hot (len, std::index_sequence_for<Rows...> {}, rows...);
    (rows.finish(), ...);
}

// The sections' chunks in one sample loop, and the equalizer's where it has one in this pass:
// their ladders are independent chains, which the processor overlaps where one chain alone
// would leave it waiting.
template <int I, class... Rows>
ZEL_AVX void run_together (RowRun* const* runs, const int* kinds, const int* lens, EqRun* eq, int len, Rows&... rows) noexcept
{
    if constexpr (I == 3)
    {
        if (eq == nullptr)
            step_together (len, rows...);
        else if (eq->sides == 2)
        {
            EqRows<2> bands (*eq);
            step_together (len, rows..., bands);
        }
        else
        {
            EqRows<1> bands (*eq);
            step_together (len, rows..., bands);
        }
    }
    else if (runs[I] == nullptr)
    {
        NoRows none;
        run_together<I + 1> (runs, kinds, lens, eq, len, rows..., none);
    }
    else if (kinds[I] == 1)
    {
        ChainedRows<1> chained (*runs[I], lens[I]);
        run_together<I + 1> (runs, kinds, lens, eq, len, rows..., chained);
    }
    else if (kinds[I] == 3)
    {
        ChainedRows<3> chained (*runs[I], lens[I]);
        run_together<I + 1> (runs, kinds, lens, eq, len, rows..., chained);
    }
    else
    {
        HighPassRows high_pass (*runs[I], lens[I]);
        run_together<I + 1> (runs, kinds, lens, eq, len, rows..., high_pass);
    }
}

template <int Kind>
ZEL_AVX void run_chunk_chained_avx (RowRun& run, int len) noexcept
{
    ChainedRows<Kind> chained (run, len);
    step_together (len, chained);
}
#endif

// One section's rows over a block, a chunk at a time.
struct RowChunks
{
    RowRun run;
    alignas (16) float d[RowRun::chunk];
    const float* in[3] = {};
    float* out[3] = {};
    AnalogFilter* as[4] = {};
    AnalogFilter* bs[4] = {};
    AnalogFilter* fas[4] = {};
    AnalogFilter* fbs[4] = {};
    const float* cutoff = nullptr;
    const float* resonance = nullptr;
    const float* drive = nullptr;
    bool high_pass_type = false;
    int kind = 0;
    float fade_p = 0.0f, fade_k = 0.0f, fade_r = 0.0f, fade_res = 0.0f;
    bool fade_took_coefficients = false;
};

void begin_rows (FilterSection& f, RowChunks& rc, int type) noexcept
{
    auto& db = *f.data_buffer;
    auto& run = rc.run;
    LadderPair& first = *f.rows[0];
    run.fading = first.fade_copy != nullptr && first.fade_remaining > 0;
    run.old_type = run.fading ? first.fade_copy->type : 8;
    run.fade_length = first.fade_length();
    run.remaining = first.fade_remaining;
    run.used = f.index == 2 ? 1 : 3;
    for (int r = 0; r < run.used; ++r)
    {
        rc.as[r] = &f.rows[r]->a;
        rc.bs[r] = &f.rows[r]->b;
    }
    run.a.load (rc.as);
    run.b.load (rc.bs);
    if (run.fading)
    {
        for (int r = 0; r < run.used; ++r)
        {
            rc.fas[r] = &f.rows[r]->fade_copy->a;
            rc.fbs[r] = &f.rows[r]->fade_copy->b;
        }
        run.fa.load (rc.fas);
        run.fb.load (rc.fbs);
    }

    // A row's driven input is written to its output buffer and filtered there. Unused rows
    // read silence and are not written.
    for (int r = 0; r < run.used; ++r)
    {
        rc.in[r] = db.filter_inputs.getReadPointer (3 * f.index + r);
        rc.out[r] = db.filtered_rows.getWritePointer (3 * f.index + r);
    }
    rc.cutoff = zel::values_of (f.data->cutoff);
    rc.resonance = zel::values_of (f.data->resonance);
    rc.drive = zel::values_of (f.data->distortion);
    rc.high_pass_type = type == 2 || type == 4;
    rc.kind = kind_of (type);
}

// The coefficients of each sample and the rows' driven (and clipped) inputs.
void prepare_chunk (FilterSection& f, RowChunks& rc, int start, int len) noexcept
{
    namespace ln = zel::lanes;
    auto& run = rc.run;
    auto* data = f.data;
    // AnalogFilter::set_coefficients for each sample, four samples at a time past the
    // exponential, in its order of operations; the hertz are worked out again only where the
    // cutoff moved.
    alignas (16) float hz[RowRun::chunk], q[RowRun::chunk];
    float last_cutoff = 0.0f, last_hz = 0.0f;
    for (int t = 0; t < len; ++t)
    {
        const int i = start + t;
        const float c = zel::value_at (rc.cutoff, data->cutoff, i);
        if (t == 0 || c != last_cutoff)
        {
            last_hz = zel::cutoff_to_hz (c);
            last_cutoff = c;
        }
        hz[t] = last_hz;
        q[t] = zel::value_at (rc.resonance, data->resonance, i);
        rc.d[t] = zel::value_at (rc.drive, data->distortion, i);
    }
    const Lanes4 rate ((float) f.coefficients.sample_rate), highest (zel::ladder_max_frequency_ratio), zero;
    int from = 0;
#if ZEL_FILTER_AVX
    if (FilterSection::wide_lanes && zel::cpu_has_avx)
        from = ladder_coefficients_avx (hz, q, (float) f.coefficients.sample_rate, run.p, run.k, run.r, run.res, len);
#endif
    for (int t = from; t < len; t += 4)
    {
        const int n = std::min (4, len - t);
        const Lanes4 res_key = ln::load_n (q + t, n);
        const Lanes4 scaled = res_key * Lanes4 (0.99999f);
        const Lanes4 res = select (scaled < Lanes4 (1e-5f), Lanes4 (1e-5f), scaled);
        Lanes4 x = ln::load_n (hz + t, n) / rate;
        x = select (x < zero, zero, select (highest < x, highest, x));
        const Lanes4 p = (Lanes4 (1.8f) - Lanes4 (0.8f) * x) * x;
        const Lanes4 tt = (Lanes4 (1.0f) - p) * Lanes4 (1.386249f);
        const Lanes4 r = (Lanes4 (6.0f) * tt + tt * tt + Lanes4 (12.0f)) * res / (tt * tt + Lanes4 (12.0f) - Lanes4 (6.0f) * tt);
        p.store (run.p + t);
        (Lanes4 (2.0f) * p - Lanes4 (1.0f)).store (run.k + t);
        r.store (run.r + t);
        res.store (run.res + t);
    }
    // The section's coefficients as the last sample left them.
    f.coefficients.set_coefficients (last_cutoff, q[len - 1]);
    int three = 0; // samples of each row the three-row drive did
    for (int r = 0; r < run.used; ++r)
        run.rows[r] = rc.out[r] + start;
#if ZEL_FILTER_AVX
    if (FilterSection::wide_lanes && zel::cpu_has_avx && run.used == 3)
    {
        const float* in[3] = { rc.in[0] + start, rc.in[1] + start, rc.in[2] + start };
        three = drive_three_avx (in, rc.d, run.rows, len, rc.high_pass_type);
    }
#endif
    for (int r = 0; r < run.used; ++r)
    {
        int t = three;
#if ZEL_FILTER_AVX
        if (FilterSection::wide_lanes && zel::cpu_has_avx && three == 0)
            t = drive_avx (rc.in[r] + start, rc.d, run.rows[r], len, rc.high_pass_type);
#endif
        for (; t < len; t += 4)
        {
            const int n = std::min (4, len - t);
            Lanes4 x = drive_where_set (ln::load_n (rc.in[r] + start + t, n), ln::load_n (rc.d + t, n));
            if (rc.high_pass_type)
                x = ln::soft_clip (x);
            ln::store_n (x, run.rows[r] + t, n);
        }
    }
}

// The drive on the filtered rows.
void finish_chunk (RowChunks& rc, int len) noexcept
{
    namespace ln = zel::lanes;
    auto& run = rc.run;
    int three = 0;
#if ZEL_FILTER_AVX
    if (FilterSection::wide_lanes && zel::cpu_has_avx && run.used == 3)
    {
        const float* in[3] = { run.rows[0], run.rows[1], run.rows[2] };
        three = drive_three_avx (in, rc.d, run.rows, len, false);
    }
#endif
    for (int r = 0; r < run.used; ++r)
    {
        int t = three;
#if ZEL_FILTER_AVX
        if (FilterSection::wide_lanes && zel::cpu_has_avx && three == 0)
            t = drive_avx (run.rows[r], rc.d, run.rows[r], len, false);
#endif
        for (; t < len; t += 4)
        {
            const int n = std::min (4, len - t);
            ln::store_n (drive_where_set (ln::load_n (run.rows[r] + t, n), ln::load_n (rc.d + t, n)), run.rows[r] + t, n);
        }
    }
}

// A type that passes its input, with no crossfade, uses no ladder: the rows are the input
// driven twice, and only the block's last coefficients are kept.
void pass_rows (FilterSection& f, RowChunks& rc, int start, int count) noexcept
{
    namespace ln = zel::lanes;
    for (int i = start; i < start + count; i += 4)
    {
        const int n = std::min (4, start + count - i);
        const Lanes4 dd = rc.drive != nullptr ? ln::load_n (rc.drive + i, n) : Lanes4 (f.data->distortion->value.load());
        for (int r = 0; r < rc.run.used; ++r)
        {
            Lanes4 x = drive_where_set (ln::load_n (rc.in[r] + i, n), dd);
            if (rc.high_pass_type)
                x = ln::soft_clip (x);
            ln::store_n (drive_where_set (x, dd), rc.out[r] + i, n);
        }
    }
}

void end_passing_rows (FilterSection& f, RowChunks& rc, int count) noexcept
{
    if (count < 1)
        return;
    f.coefficients.set_coefficients (zel::value_at (rc.cutoff, f.data->cutoff, count - 1),
                                     zel::value_at (rc.resonance, f.data->resonance, count - 1));
    for (int r = 0; r < rc.run.used; ++r)
        for (auto* filter : { &f.rows[r]->a, &f.rows[r]->b })
        {
            filter->p = f.coefficients.p;
            filter->k = f.coefficients.k;
            filter->r = f.coefficients.r;
            filter->res = f.coefficients.res;
        }
}

void end_rows (FilterSection& f, RowChunks& rc, int count) noexcept
{
    auto& run = rc.run;
    run.a.store (rc.as);
    run.b.store (rc.bs);
    if (run.fading)
    {
        run.fa.store (rc.fas);
        run.fb.store (rc.fbs);
    }
    for (int r = 0; r < run.used; ++r)
    {
        auto& pair = *f.rows[r];
        if (count > 0)
            for (auto* filter : { &pair.a, &pair.b })
            {
                filter->p = f.coefficients.p;
                filter->k = f.coefficients.k;
                filter->r = f.coefficients.r;
                filter->res = f.coefficients.res;
            }
        if (rc.fade_took_coefficients)
            for (auto* filter : { &pair.fade_copy->a, &pair.fade_copy->b })
            {
                filter->p = rc.fade_p;
                filter->k = rc.fade_k;
                filter->r = rc.fade_r;
                filter->res = rc.fade_res;
            }
        pair.fade_remaining = run.remaining;
    }
}
} // namespace

bool FilterSection::joins_shared_pass() const noexcept
{
    const auto& first = *rows[0];
    return (index == 2 || rows_fade_together()) && ! (first.fade_copy != nullptr && first.fade_remaining > 0);
}

void FilterSection::process_sections (FilterSection* const* sections, EQSection* eq, int count) noexcept
{
#if ZEL_FILTER_AVX
    if (wide_lanes && zel::cpu_has_avx)
    {
        // The sections' first phases touch nothing another section reads.
        for (int i = 0; i < 3; ++i)
            sections[i]->process_front (count);
        bool together = true;
        for (int i = 0; i < 3; ++i)
            together = together && sections[i]->joins_shared_pass();
        if (together)
        {
            filter_rows_together (sections, eq, count);
            return;
        }
        for (int i = 0; i < 3; ++i)
        {
            sections[i]->write_inputs (0, count);
            sections[i]->filter_rows (count);
            sections[i]->process_back (count);
        }
        if (eq != nullptr)
            eq->process (count);
        return;
    }
#endif
    for (int i = 0; i < 3; ++i)
        sections[i]->process (count);
    if (eq != nullptr)
        eq->process (count);
}

// The three sections' rows a chunk apart: section s + 1 filters the chunk that section s
// filtered in the pass before, whose rows its inputs take. The equalizer's bands take the
// sections' mix of a chunk in the pass after the last section filtered it.
void FilterSection::filter_rows_together (FilterSection* const* sections, EQSection* eq, int count) noexcept
{
#if ZEL_FILTER_AVX
    const int chunk = RowRun::chunk;
    RowChunks rc[3];
    for (int i = 0; i < 3; ++i)
    {
        begin_rows (*sections[i], rc[i], sections[i]->block_type);
        sections[i]->modulate_output (count);
    }

    EqRun bands;
    if (eq != nullptr)
    {
        auto& db = *eq->data_buffer;
        eq->process_levels (count);
        bands.sides = eq->synth_data->slot->stereo->is_on() ? 2 : 1;
        bands.eqs[0] = eq->left.get();
        bands.eqs[1] = eq->right.get();
        for (int side = 0; side < bands.sides; ++side)
        {
            bands.eqs[side]->begin_block();
            bands.bands[side].load (bands.eqs[side]->ladders, bands.eqs[side]->locked);
            bands.values[side] = db.voice_mix.getWritePointer (side);
        }
        for (int b = 0; b < EQProcessor::num_bands; ++b)
        {
            bands.levels[b] = db.eq_levels.getReadPointer (b);
            bands.outs[b] = db.eq_outputs.getWritePointer (b);
        }
        bands.shape = zel::values_of (eq->synth_data->slot->shape);
        bands.shape_value = eq->synth_data->slot->shape->value;
    }

    const int chunks = (count + chunk - 1) / chunk;
    const int stages = eq != nullptr ? 4 : 3;
    for (int c = 0; c < chunks + stages - 1; ++c)
    {
        RowRun* runs[3] = {};
        int kinds[3] = {}, lens[3] = {};
        int len = 0;
        for (int i = 0; i < 3; ++i)
        {
            const int k = c - i;
            if (k < 0 || k >= chunks)
                continue;
            const int start = k * chunk;
            lens[i] = std::min (chunk, count - start);
            sections[i]->write_inputs (start, lens[i]);
            if (rc[i].kind == 0)
            {
                pass_rows (*sections[i], rc[i], start, lens[i]);
                continue;
            }
            prepare_chunk (*sections[i], rc[i], start, lens[i]);
            runs[i] = &rc[i].run;
            kinds[i] = rc[i].kind;
            len = std::max (len, lens[i]);
        }
        EqRun* eq_chunk = nullptr;
        if (const int k = c - 3; eq != nullptr && k >= 0 && k < chunks)
        {
            bands.start = k * chunk;
            bands.len = std::min (chunk, count - bands.start);
            len = std::max (len, bands.len);
            eq_chunk = &bands;
        }
        run_together<0> (runs, kinds, lens, eq_chunk, len);
        for (int i = 0; i < 3; ++i)
            if (runs[i] != nullptr)
                finish_chunk (rc[i], lens[i]);
        // The chunk the last section finished: the sections' outputs and their mix.
        if (const int k = c - 2; k >= 0 && k < chunks)
            for (int i = 0; i < 3; ++i)
                sections[i]->process_back (k * chunk, std::min (chunk, count - k * chunk));
    }
    for (int i = 0; i < 3; ++i)
        if (rc[i].kind == 0)
            end_passing_rows (*sections[i], rc[i], count);
        else
            end_rows (*sections[i], rc[i], count);
    for (int side = 0; side < bands.sides; ++side)
    {
        bands.bands[side].store (bands.eqs[side]->ladders);
        bands.eqs[side]->end_block();
    }
#else
    juce::ignoreUnused (sections, eq, count);
#endif
}

// The rows of a section as lanes of one vector (three in sections 1 and 2, one in section 3):
// same type, same crossfade. Only the ladders' recursion runs sample by sample; the drive,
// the clip and the coefficients are worked out for a chunk beforehand, four samples at a time.
void FilterSection::filter_rows_in_lanes (int count, int type) noexcept
{
    namespace ln = zel::lanes;
    RowChunks rc;
    begin_rows (*this, rc, type);
    auto& run = rc.run;

    if (rc.kind == 0 && ! run.fading)
    {
        pass_rows (*this, rc, 0, count);
        end_passing_rows (*this, rc, count);
        return;
    }

    for (int start = 0; start < count; start += RowRun::chunk)
    {
        const int len = std::min (RowRun::chunk, count - start);
        prepare_chunk (*this, rc, start, len);
        run.last_fade_sample = -1;
#if ZEL_FILTER_AVX
        if (wide_lanes && zel::cpu_has_avx && ! run.fading && (rc.kind == 1 || rc.kind == 3))
            rc.kind == 1 ? run_chunk_chained_avx<1> (run, len) : run_chunk_chained_avx<3> (run, len);
        else
#endif
        switch (rc.kind)
        {
            case 1: run_chunk<1> (run, len); break;
            case 2: run_chunk<2> (run, len); break;
            case 3: run_chunk<3> (run, len); break;
            default: run_chunk<0> (run, len); break;
        }
        if (run.last_fade_sample >= 0)
        {
            const int t = run.last_fade_sample;
            rc.fade_p = run.p[t];
            rc.fade_k = run.k[t];
            rc.fade_r = run.r[t];
            rc.fade_res = run.res[t];
            rc.fade_took_coefficients = true;
        }
        finish_chunk (rc, len);
    }
    end_rows (*this, rc, count);
}

void FilterSection::clear_filter_states() noexcept
{
    for (auto& row : rows)
        for (auto* pair = row.get(); pair != nullptr; pair = pair->fade_copy.get())
        {
            pair->a.clear_state();
            pair->b.clear_state();
        }
}
