/*
 * Renders an envelope as a chain of segments: attack, decay, hold and release, then idle.
 * begin_segment fixes a segment's ends, length and phase step, process moves the phase on sample
 * by sample, and enter_next_phase picks what follows once the remaining count runs out. Changes of
 * the sustain value are followed through last_sustain and the two track flags. process works in
 * chunks of up to 64 samples and has two shortcuts, for a resting level and for eight-wide curves,
 * both of which need a sustain that is not moving.
 */
#include "zelinde/core/dsp/ENV.h"

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>

namespace
{
// Reads a smoothed per-sample value when the parameter has a prepared buffer, else its value.
float value_at (const Parameter* p, int index) noexcept
{
    // An index outside the prepared values falls back to the plain value, so callers need not
    // check the range.
    if (auto* s = p->get_runtime_info()->smoothed_parameter)
        if (index >= 0 && index < s->num_values())
            return s->value_at_sample (index);
    return p->value;
}
// True when every value equals x; four at a time, as the sustain usually rests.
bool all_equal (const float* v, int count, float x) noexcept
{
    using zel::Lanes4;
    const Lanes4 target (x);
    int n = 0;
    for (; n + 4 <= count; n += 4)
        if (! all (Lanes4::load_unaligned (v + n) == target))
            return false;
    // Written as a negated equality so that a NaN counts as different, which sends the caller to
    // the per-sample loop.
    for (; n < count; ++n)
        if (! (v[n] == x))
            return false;
    return true;
}

// A segment's level at phase x: the curve's position, then its sine.
struct Segment
{
    const float *sine, *cosine, *exponential;
    float start_phase, shape_mix, start_level, target;
    int curve;

    // The sine value y runs the level from start_level at -1 to target at +1 in both branches.
    // With curve 0, start 0.2 and target 1, y = 0 gives 0.5 * 0.8 + 0.2 = 0.6; with curve 1, start
    // 1 and target 0.4 it gives 1 - 0.5 * 0.6 = 0.7.
    float level_at (float phase) const noexcept
    {
        const float x = start_phase + (phase + zel::table_lookup (cosine, start_phase + phase)) * (1.0f - shape_mix)
                        + phase * zel::table_lookup (exponential, phase) * shape_mix;
        const float y = zel::table_lookup (sine, x);
        if (curve == 0)
            return (y + 1.0f) * 0.5f * (target - start_level) + start_level;
        return start_level - (y + 1.0f) * 0.5f * (start_level - target);
    }
};
} // namespace

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Defined for x86 builds with GCC-style compilers; elsewhere the name counts as 0 in the #if
    // inside process, and the scalar loop does the work.
    #define ZEL_ENV_AVX 1
    #include "zelinde/core/CpuFeatures.h"
    #include <immintrin.h>

namespace
{
    // Enables AVX for the marked functions alone, so the rest of the file can run on processors
    // without it. Callers must test zel::cpu_has_avx first.
    #define ZEL_ENV_AVX_TARGET __attribute__ ((target ("avx")))

// zel::table_lookup of eight values; a group with a lane outside the table takes its
// wrapping form.
ZEL_ENV_AVX_TARGET inline __m256 eight_lookups (const float* table, __m256 x) noexcept
{
    // The index is the value times 1000, truncated: 4.712389 reads entry 4712. A NaN or a value
    // too large to convert becomes the lowest int, which the negative test below catches.
    const __m256i index = _mm256_cvttps_epi32 (_mm256_mul_ps (x, _mm256_set1_ps (1000.0f)));
    // Plain AVX has no 256-bit integer comparisons, so the range check is done on two 128-bit
    // halves.
    const __m128i low = _mm256_castsi256_si128 (index), high = _mm256_extractf128_si256 (index, 1);
    const __m128i last = _mm_set1_epi32 (zel::table_wrap - 1), none = _mm_setzero_si128();
    const __m128i outside = _mm_or_si128 (_mm_or_si128 (_mm_cmplt_epi32 (low, none), _mm_cmpgt_epi32 (low, last)),
                                          _mm_or_si128 (_mm_cmplt_epi32 (high, none), _mm_cmpgt_epi32 (high, last)));
    if (_mm_movemask_epi8 (outside) == 0)
    {
        alignas (32) int at[8];
        _mm256_store_si256 ((__m256i*) at, index);
        return _mm256_setr_ps (table[at[0]], table[at[1]], table[at[2]], table[at[3]], table[at[4]], table[at[5]], table[at[6]], table[at[7]]);
    }
    alignas (32) float v[8];
    _mm256_store_ps (v, x);
    for (auto& e : v)
        e = zel::table_lookup (table, e);
    return _mm256_load_ps (v);
}

// Segment::level_at for a run of phases, eight at a time with the same steps.
ZEL_ENV_AVX_TARGET void levels_avx (const Segment& g, const float* phases, float* out, int count) noexcept
{
    const __m256 start = _mm256_set1_ps (g.start_phase), mix = _mm256_set1_ps (g.shape_mix);
    const __m256 rest = _mm256_set1_ps (1.0f - g.shape_mix), one = _mm256_set1_ps (1.0f), half = _mm256_set1_ps (0.5f);
    const __m256 from = _mm256_set1_ps (g.start_level);
    // The sign of the span follows the curve, so that the final add or subtract matches the two
    // branches of level_at.
    const __m256 span = _mm256_set1_ps (g.curve == 0 ? g.target - g.start_level : g.start_level - g.target);
    int n = 0;
    for (; n + 8 <= count; n += 8)
    {
        const __m256 phase = _mm256_loadu_ps (phases + n);
        const __m256 c = eight_lookups (g.cosine, _mm256_add_ps (start, phase));
        const __m256 e = eight_lookups (g.exponential, phase);
        const __m256 x = _mm256_add_ps (_mm256_add_ps (start, _mm256_mul_ps (_mm256_add_ps (phase, c), rest)), _mm256_mul_ps (_mm256_mul_ps (phase, e), mix));
        const __m256 moved = _mm256_mul_ps (_mm256_mul_ps (_mm256_add_ps (eight_lookups (g.sine, x), one), half), span);
        _mm256_storeu_ps (out + n, g.curve == 0 ? _mm256_add_ps (moved, from) : _mm256_sub_ps (from, moved));
    }
    // The last one to seven phases take the scalar form.
    for (; n < count; ++n)
        out[n] = g.level_at (phases[n]);
}
} // namespace
#endif

ENV::ENV (RuntimeNotifyer* n, ZelindeSynthData* sd, ENVData* d, const float* s, const float* c, const float* e)
    : RuntimeListener (n), sine (s), cosine (c), exponential (e), synth_data (sd), data (d)
{
}

// With use_set_values on, the smoothed values are bypassed and the parameter's own value is used.
float ENV::sustain_at (int index) const noexcept
{
    return use_set_values ? data->sustain->value.load() : value_at (data->sustain, index);
}
float ENV::shape_at (int index) const noexcept { return use_set_values ? data->shape->value.load() : value_at (data->shape, index); }

float ENV::time_of (float v) const noexcept { return zel::env_time_to_samples (v, sample_rate); }

// Leaves level as it is; the next process call brings it to the target of 0. Curve 2 stands for no
// curve, so the phase does not move the level.
void ENV::reset_to_idle() noexcept
{
    state = idle;
    last_sustain = 0.0f;
    track_target = track_level = false;
    start_level = 0.0f;
    curve = 2;
    target = 0.0f;
    increment = 0.0f;
    length = 0.0f;
    hold = false;
    remaining = 0;
}

void ENV::begin_segment (float to, float samples, int curve_form, int next_state, int index) noexcept
{
    // Starting from the current level avoids a jump when a segment is entered before the last one
    // reached its target.
    start_level = level;
    target = to;
    // Maps a shape of -1 to 1 onto a mix of 0.1 to 1; a shape of 0 gives 0.55.
    shape_mix = (shape_at (index) + 1.0f) * 0.5f * 0.9f + 0.1f;
    length = samples;
    phase = 0.0f;
    start_phase = 4.712389f;
    curve = curve_form;
    hold = false;
    // At least one sample, which also keeps the division below from dividing by zero. The phase
    // covers half a turn over the segment: with 100 samples, 99 follow the curve and the last is
    // set to the target itself.
    remaining = std::max (1, (int) length);
    increment = 3.1415927f / (float) remaining;
    state = next_state;
}

// Moves to the segment after the current state and returns the new state. forced matters only in
// hold_running, where it selects the release; during attack or decay a forced call moves on just
// as an unforced one does.
int ENV::enter_next_phase (int index, bool forced) noexcept
{
    switch (state)
    {
        case start_requested:
            // With a decay to follow, the attack climbs to 1. Without one it goes straight to the
            // sustain level and follows that level if it changes on the way.
            if (data->decay->value > 0.0f)
            {
                begin_segment (1.0f, time_of (data->attack->value), 0, attack_running, index);
                track_target = false;
            }
            else
            {
                begin_segment (sustain_at (index), time_of (data->attack->value), 0, attack_running, index);
                track_target = true;
            }
            track_level = false;
            break;

        case attack_running:
            if (data->decay->value > 0.0f)
            {
                begin_segment (sustain_at (index), time_of (data->decay->value), 1, decay_running, index);
                track_target = true;
                break;
            }
            // With no decay time the attack leads directly into the hold.
            [[fallthrough]];

        case decay_running:
        {
            const float h = data->retrigger->value;
            start_level = level;
            target = sustain_at (index);
            shape_mix = (shape_at (index) + 1.0f) * 0.5f * 0.9f + 0.1f;
            // A retrigger of 1 or more holds the level until a forced call. Below 1 the stage is a
            // timed segment of at least 20 samples, after which the attack starts again, so the
            // envelope loops.
            if (h >= 1.0f)
            {
                length = time_of (h);
                curve = 2;
                remaining = 0;
                increment = 0.0f;
                // Stops process from moving on, although remaining is already 0.
                hold = true;
            }
            else
            {
                length = std::max (time_of (h), 20.0f);
                curve = 1;
                start_phase = 4.712389f;
                remaining = (int) length;
                increment = 3.1415927f / (float) remaining;
                hold = false;
            }
            phase = 0.0f;
            track_target = false;
            track_level = true;
            state = hold_running;
            break;
        }

        case hold_running:
            if (forced)
            {
                begin_segment (0.0f, time_of (data->release->value), 1, release_running, index);
                track_target = track_level = false;
            }
            else
            {
                state = start_requested;
                enter_next_phase (0, false);
            }
            break;

        default:
            track_target = false;
            state = idle;
            break;
    }
    return state;
}

void ENV::process (float* out, int count) noexcept
{
    auto* sustain_values = data->sustain->get_runtime_info()->smoothed_parameter;
    // The smoothed values are used only if they cover the whole block; otherwise the plain value
    // serves every sample.
    const float* sus = ! use_set_values && sustain_values != nullptr && sustain_values->num_values() >= count
                           ? sustain_values->read_values()
                           : nullptr;
    // Written through a local chunk: stores into `out` could alias the members, which would
    // send the envelope's state through memory on every sample.
    constexpr int chunk_size = 64;
    for (int base = 0; base < count; base += chunk_size)
    {
        float chunk[chunk_size];
        // remaining <= 1 means the next sample would land on the target anyway, so filling the
        // chunk gives the same result as the loop.
        const int end = std::min (count, base + chunk_size);
        // Holding at its level or idle, with the sustain at rest: every sample of the chunk
        // lands on the target, as the loop below would.
        if ((hold || state == idle) && remaining <= 1)
        {
            if (sus != nullptr ? all_equal (sus + base, end - base, last_sustain) : data->sustain->value.load() == last_sustain)
            {
                remaining = 0;
                level = target;
                if (state == idle)
                    track_target = false;
                std::fill (out + base, out + end, level);
                continue;
            }
        }
#if ZEL_ENV_AVX
        // Inside a curved segment that goes on past the chunk, with the sustain at rest: the
        // phases step in order, then the levels are worked out eight at a time.
        const int len = end - base;
        // At least one sample must be left after the chunk, so no change of segment can fall
        // inside it. With 65 remaining a 64-sample chunk qualifies; with 64 the loop below takes
        // over.
        if (wide_lanes && zel::cpu_has_avx && increment != 0.0f && (curve == 0 || curve == 1) && remaining - len >= 1
            && (sus != nullptr ? all_equal (sus + base, len, last_sustain) : data->sustain->value.load() == last_sustain))
        {
            float phases[chunk_size];
            float p = phase;
            for (int k = 0; k < len; ++k)
            {
                // Added up step by step, as the scalar loop does, so that rounding builds up the
                // same way.
                p += increment;
                phases[k] = p;
            }
            phase = p;
            remaining -= len;
            levels_avx ({ sine, cosine, exponential, start_phase, shape_mix, start_level, target, curve }, phases, chunk, len);
            // The next segment starts from level, so it must match the last sample written.
            level = chunk[len - 1];
            std::copy (chunk, chunk + len, out + base);
            continue;
        }
#endif
        for (int n = base; n < end; ++n)
        {
            const float s = sus != nullptr ? sus[n] : data->sustain->value.load();
            if (s != last_sustain)
            {
                last_sustain = s;
                // While the target is tracked, start_level and phase stay put, so the rest of the
                // curve bends towards the new sustain without restarting.
                if (track_target)
                    target = s;
                else if (track_level)
                    level = target = s; // the hold re-asserts its target every sample: move both
            }

            if (--remaining < 1)
            {
                remaining = 0;
                level = target;
            }
            else if (increment != 0.0f)
            {
                phase += increment;
                if (curve == 0 || curve == 1)
                    level = Segment { sine, cosine, exponential, start_phase, shape_mix, start_level, target, curve }.level_at (phase);
            }
            chunk[n - base] = level;

            // Runs after the sample is stored, so the segment's final value is heard and the new
            // segment begins on the next sample.
            if (! hold && remaining < 1)
                enter_next_phase (n, false);
        }
        std::copy (chunk, chunk + (end - base), out + base);
    }
    shown_level = level;
}
