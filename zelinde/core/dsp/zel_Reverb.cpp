/*
 * Runs a mono signal through eight parallel combs, whose sum then passes through four all-passes
 * in series. build_lines() sizes the delay lines for the sample rate, and set() derives the gains
 * that process() applies. process() handles one sample with the stored feedback and mixes wet and
 * dry; process_block() takes the same steps for a short block with a feedback for each sample and
 * leaves the mixing to its caller. Both advance the same line positions, so calls to the two may
 * alternate.
 */
#include "zelinde/core/dsp/zel_Reverb.h"

#include "zelinde/core/CpuFeatures.h"

#include <algorithm>

zel_Reverb::zel_Reverb (RuntimeNotifyer* n, bool s) : RuntimeListener (n), spread (s)
{
    build_lines();
}

// Sizes and zeroes the lines. The assignments may allocate, and process() must not run at the same
// time.
void zel_Reverb::build_lines()
{
    static const int comb_tunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    static const int allpass_tunings[] = { 556, 441, 341, 225 };
    const int extra = spread ? 23 : 0;
    for (int i = 0; i < 8; ++i)
    {
        // The tunings are lengths in samples at 44100 Hz: 1116 becomes 2232 at 88200 Hz. The
        // minimum of 1 keeps the cell at position 0 valid at very low rates.
        combs[i].data.assign ((size_t) std::max (1, (int) ((float) (comb_tunings[i] + extra) * (float) sample_rate / 44100.0f)), 0.0f);
        combs[i].position = 0;
    }
    for (int i = 0; i < 4; ++i)
    {
        allpasses[i].data.assign ((size_t) std::max (1, (int) ((float) (allpass_tunings[i] + extra) * (float) sample_rate / 44100.0f)), 0.0f);
        allpasses[i].position = 0;
    }
    // The limit is the shortest line, capped at max_block. At 44100 Hz the shortest has 225 cells
    // and the limit is 64; at 8000 Hz it has 40, and so the limit is 40.
    block_limit = max_block;
    for (auto* lines : { combs, allpasses })
        for (int i = 0; i < (lines == combs ? 8 : 4); ++i)
            block_limit = std::min (block_limit, (int) lines[i].data.size());
}

// Positions stay where they are: in a zeroed line every starting point sounds the same.
void zel_Reverb::clear() noexcept
{
    for (auto& l : combs)
        std::fill (l.data.begin(), l.data.end(), 0.0f);
    for (auto& l : allpasses)
        std::fill (l.data.begin(), l.data.end(), 0.0f);
}

void zel_Reverb::set (float r, float d, float w) noexcept
{
    room = r;
    dry = d;
    wet = 1.0f - d;
    width = w;
    // A room of 0 to 1 gives a feedback of 0.7 to 0.98, below 1 so that the combs die away.
    feedback = room * 0.28f + 0.7f;
    // At width 1 all of the wet signal goes to wet1 (3 * wet) and wet2 is 0; at width 0 each gets
    // 1.5 * wet.
    wet1 = (width + 1.0f) * wet * 3.0f * 0.5f;
    wet2 = (1.0f - width) * wet * 3.0f * 0.5f;
}

float zel_Reverb::process (float x) noexcept
{
    float s = 0.0f;
    for (auto& c : combs)
    {
        float& cell = c.data[(size_t) c.position];
        // The old value is read before the cell is overwritten, so a line delays by exactly its
        // length.
        const float o = cell;
        // Adding and removing 0.1 flushes tiny values out of the lines.
        cell = (o * feedback + x * 0.013f + 0.1f) - 0.1f;
        if (++c.position >= (int) c.data.size())
            c.position = 0;
        s += o;
    }
    float a = s;
    for (auto& ap : allpasses)
    {
        float& cell = ap.data[(size_t) ap.position];
        const float e = cell;
        cell = (e * 0.5f + a + 0.1f) - 0.1f;
        if (++ap.position >= (int) ap.data.size())
            ap.position = 0;
        a = e - a;
    }
    return a * wet2 + a * wet1 + x * dry;
}

namespace
{
// The lines of a block, side by side (process_block's body), for the build's baseline and,
// through the wrapper below, for AVX: the same element-wise steps in both.
[[gnu::always_inline]] inline void run_lines (zel_Reverb::Line* combs, zel_Reverb::Line* allpasses, const float* x,
                                              const float* feedbacks, float* out, int n) noexcept
{
    float s[zel_Reverb::max_block] = {};
    // A line's cells for the block, in at most two runs (before and after its wrap).
    auto runs = [n] (zel_Reverb::Line& l, auto&& run) {
        const int size = (int) l.data.size();
        // With 225 cells, position 200 and n = 64, the first run covers 25 cells and the second 39
        // from the start, leaving the position at 39. A single wrap is enough only because n is
        // never above the line's length.
        const int first = std::min (n, size - l.position);
        run (l.data.data() + l.position, 0, first);
        if (first < n)
            run (l.data.data(), first, n - first);
        l.position += n;
        if (l.position >= size)
            l.position -= size;
    };
    // Each comb finishes the whole block before the next starts, adding its output to s. The
    // all-passes then rewrite s in place, one after the other, so their order is that of
    // process().
    for (int c = 0; c < 8; ++c)
        runs (combs[c], [&] (float* cell, int t0, int len) {
            for (int t = 0; t < len; ++t)
            {
                const float o = cell[t];
                cell[t] = (o * feedbacks[t0 + t] + x[t0 + t] * 0.013f + 0.1f) - 0.1f;
                s[t0 + t] += o;
            }
        });
    for (int a = 0; a < 4; ++a)
        runs (allpasses[a], [&] (float* cell, int t0, int len) {
            for (int t = 0; t < len; ++t)
            {
                const float e = cell[t];
                const float v = s[t0 + t];
                cell[t] = (e * 0.5f + v + 0.1f) - 0.1f;
                s[t0 + t] = e - v;
            }
        });
    // Written last, from the local sums, so `out` may be the same buffer as `x`.
    std::copy (s, s + n, out);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    #define ZEL_REVERB_AVX 1
// run_lines is forced inline so that its loops are compiled here with AVX enabled; a plain call
// would run the baseline code.
__attribute__ ((target ("avx"))) void run_lines_avx (zel_Reverb::Line* combs, zel_Reverb::Line* allpasses, const float* x,
                                                     const float* feedbacks, float* out, int n) noexcept
{
    run_lines (combs, allpasses, x, feedbacks, out, n);
}
#else
    #define ZEL_REVERB_AVX 0
#endif
} // namespace

void zel_Reverb::process_block (const float* x, const float* feedbacks, float* out, int n) noexcept
{
#if ZEL_REVERB_AVX
    // The processor check must come first: the AVX version would stop with an illegal instruction
    // elsewhere.
    if (wide_lanes && zel::cpu_has_avx)
        return run_lines_avx (combs, allpasses, x, feedbacks, out, n);
#endif
    run_lines (combs, allpasses, x, feedbacks, out, n);
}
