// The editor's heavy wavetable edits: the header's transform knobs, line and arc drawing, the
// icon shapes, the Apply and Generate options and both normalizations, as one operation that
// runs on a worker thread and hands its result to the bank inside the hand-over transaction.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/engine/CZIRKCycleTransforms.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Literals further down, such as the bin limit 1023 and the offset 2048.0f in smoothRange, are
// written out and do not follow this constant.
constexpr int N = CZIRKWaveTable::cycleLength;
using Cycle = std::vector<float>;
using Spectrum = std::vector<std::complex<float>>;
using T9 = CZIRKCycleTransforms;

// Takes a private copy under the table's lock, so the caller can compute without holding it. An
// empty result means the position does not exist, and callers test for that before indexing. A
// non-empty result holds exactly N samples, so indices 0..N-1 need no further check.
Cycle cycleOf (CZIRKWaveTable& table, int p)
{
    const juce::ScopedLock sl (table.getLock());
    if (p < 0 || p >= table.getNumPositions())
        return {};
    Cycle c = table.getNaiveTable (p);
    c.resize ((size_t) N, 0.0f);
    return c;
}

// The spectrum counterpart of cycleOf, with the same contract: empty for a missing position,
// otherwise N bins copied under the lock.
Spectrum spectrumOf (CZIRKWaveTable& table, int p)
{
    const juce::ScopedLock sl (table.getLock());
    if (p < 0 || p >= table.getNumPositions())
        return {};
    Spectrum s = table.getFreqDomainBuffer (p);
    s.resize ((size_t) N);
    return s;
}

// Unlike setLevel, this does no range check: k must lie in 0..N-1 and the spectrum must not be
// empty.
float level (const Spectrum& s, int k)
{
    return ZIRKFreqDomainViewport::binLevel (s[(size_t) k]);
}

// Out-of-range bins are ignored, which the generators rely on: their bin numbers are computed from
// the knob value and can run past either end of the spectrum.
void setLevel (Spectrum& s, int k, float v)
{
    if (k >= 0 && k < N)
        s[(size_t) k] = ZIRKFreqDomainViewport::setBinLevel (v, s[(size_t) k]);
}

// Both ends are inclusive, as in the other range helpers here, so a whole cycle is 0..N-1.
float peakOf (const float* w, int start, int end)
{
    float peak = 0.0f;
    for (int i = start; i <= end; ++i)
        peak = std::max (peak, std::abs (w[i]));
    return peak;
}

// The moving average of the Smooth knob and of Lowpass Soft: the taps wrap around the cycle and
// always read `src`; then the range is brought back to the peak it had.
void smoothRange (const float* src, float* w, int start, int end, float h)
{
    // The knob passes h = x + 0.5, so x = 0 gives a width of exactly 2 and skips the averaging.
    // With x = 1, h is 1.5 and the width 4: sample 10 becomes the mean of samples 8 to 11.
    const float width = 2.0f * h + 1.0f;
    if (width > 2.0f)
        for (int i = start; i <= end; ++i)
        {
            float sum = 0.0f;
            for (int j = 0; (float) j < width; ++j)
            {
                // Adding 2048 before the cast keeps the sum positive for taps left of sample 0, so
                // truncation rounds them down like the others. With i = 0 and h = 1.5 the first
                // tap is 2046.5, read as 2046, which is sample -2 of a 2048-sample cycle.
                const auto tap = (int64_t) ((float) j + (float) i - h + 2048.0f);
                sum += src[(int) (((tap % N) + N) % N)];
            }
            w[i] = sum / width;
        }
    const float before = peakOf (src, start, end), after = peakOf (w, start, end);
    // A silent range on either side gives a gain of 1, which avoids a division by zero. When the
    // averaging was skipped, w still holds the caller's copy of src and the gain is 1 as well.
    const float gain = before == 0.0f || after == 0.0f ? 1.0f : before / after;
    for (int i = start; i <= end; ++i)
        w[i] *= gain;
}

// Takes a double so that callers finish their arithmetic in double precision and narrow to float
// only once, after limiting.
float clamp1 (double v)
{
    return (float) juce::jlimit (-1.0, 1.0, v);
}

// The male and female formant rows: (bin, coefficient) pairs added, times the amount, to levels.
struct Formant
{
    int bin;
    float a;
};
// Row n shapes position n of the generated table, so both tables need the five rows that
// runGenerate loops over. With an amount of 100, the pair { 7, 0.008 } raises the level of bin 7
// by 0.8. Bins must stay inside the spectrum, because level() reads them unchecked.
const std::vector<Formant> maleFormants[5] = {
    { { 1, 0.003f }, { 7, 0.008f }, { 8, 0.002f }, { 12, 0.006f }, { 13, 0.001f }, { 23, 0.003f }, { 24, 0.0035f } },
    { { 1, 0.003f }, { 3, 0.001f }, { 4, 0.007f }, { 18, 0.001f }, { 19, 0.006f }, { 24, 0.005f }, { 25, 0.001f } },
    { { 1, 0.003f }, { 2, 0.001f }, { 3, 0.007f }, { 20, 0.004f }, { 21, 0.004f }, { 26, 0.001f }, { 27, 0.005f } },
    { { 1, 0.003f }, { 3, 0.001f }, { 4, 0.008f }, { 8, 0.006f }, { 22, 0.004f }, { 23, 0.005f } },
    { { 1, 0.003f }, { 3, 0.007f }, { 4, 0.004f }, { 7, 0.006f }, { 8, 0.006f }, { 22, 0.004f }, { 23, 0.004f } },
};
const std::vector<Formant> femaleFormants[5] = {
    { { 1, 0.003f }, { 9, 0.008f }, { 10, 0.007f }, { 14, 0.001f }, { 15, 0.006f }, { 27, 0.004f } },
    { { 1, 0.003f }, { 4, 0.009f }, { 5, 0.001f }, { 23, 0.006f }, { 24, 0.001f }, { 28, 0.004f }, { 29, 0.002f } },
    { { 1, 0.003f }, { 3, 0.009f }, { 4, 0.006f }, { 24, 0.005f }, { 25, 0.005f }, { 31, 0.005f }, { 32, 0.001f } },
    { { 1, 0.003f }, { 4, 0.008f }, { 5, 0.002f }, { 8, 0.001f }, { 9, 0.006f }, { 26, 0.004f } },
    { { 1, 0.003f }, { 4, 0.007f }, { 5, 0.007f }, { 7, 0.006f }, { 8, 0.006f }, { 26, 0.004f }, { 2, 0.004f } },
};

// One job's view of its tables: B the base, T the target, S the generator base, K the clipboard,
// and the selected positions first..last of T.
struct Job
{
    // Edits read from the base and write to the target, two separate tables, so a position already
    // written does not feed into the next one unless a mode reads the target on purpose.
    CZIRKWaveTable& base;
    CZIRKWaveTable& target;
    // Either of the next two pointers may be null: the knob and shape edits then return, and the
    // clipboard modes count zero positions.
    CZIRKWaveTable* generatorBase;
    CZIRKWaveTable* clipboard;
    // Both ends are inclusive. runEdit clamps them to the target's positions and refuses a
    // reversed pair, so loops over them need no check against the target, though the base or
    // generator base may hold fewer positions.
    int first, last;
    // The sample range, inclusive at both ends and clamped to the cycle.
    int start, end;
    double x;
    float c, d;
    bool fromEditor, snap, stretch;
    int wtMode, gridMode;
    juce::Random random;

    void store (int p, Cycle w, bool flag) { target.setNaiveTable (p, std::move (w), flag, wtMode); }
    void storeBins (int p, Spectrum bins, bool flag, bool clip) { target.setFreqDomainTables (p, bins, flag, clip, wtMode); }
    // A silent position appended while the target has n positions or fewer.
    bool ensure (int n)
    {
        // On success position n exists and can be stored to. The count is compared around
        // addPosition because a table that takes no more positions would otherwise keep this loop
        // spinning; the caller gets false and stops generating.
        while (target.getNumPositions() <= n)
        {
            const int before = target.getNumPositions();
            target.addPosition();
            if (target.getNumPositions() == before)
                return false;
        }
        return true;
    }
};

// Computes each selected position from the generator base and not from the target's current
// content, so turning a knob from 10 to 20 gives the result of 20 and not of both in turn. Since w
// starts as a copy of s, samples outside start..end keep the generator base's values, except in
// mode 10.
void runKnobOrShape (Job& job, int mode)
{
    const int start = job.start, end = job.end;
    for (int p = job.first; p <= job.last; ++p)
    {
        if (job.generatorBase == nullptr)
            return;
        const Cycle s = cycleOf (*job.generatorBase, p);
        // Invert and reverse are the two modes that work on the base table instead of the
        // generator base.
        const Cycle b = (mode == 41 || mode == 42) ? cycleOf (job.base, p) : Cycle {};
        if (s.empty() || ((mode == 41 || mode == 42) && b.empty()))
            continue;
        Cycle w = s;
        const double x = job.x;
        const int n = end - start;   // samples between the ends of the range
        const int m = n + 1;          // samples in the range
        bool keep = true;
        switch (mode)
        {
            case 0:
                // x is a percentage on top of unity: 50 multiplies by 1.5, -100 silences the
                // range.
                for (int i = start; i <= end; ++i)
                    w[(size_t) i] = clamp1 (s[(size_t) i] * (x * 0.01 + 1.0));
                break;
            case 1:
                // One period of n samples: no period without a range.
                if (n == 0) { keep = false; break; }
                {
                    // The shift is a share of n, wrapped into 0..n-1 even for a negative x: with n
                    // = 100, x = -25 gives 75. Since the period is n and not n + 1, k = 0 and k =
                    // n read the same sample, so both ends of the range come out equal.
                    const auto raw = (int64_t) (std::floor ((double) n * x * 0.01) + n);
                    const int shift = (int) (((raw % n) + n) % n);
                    for (int k = 0; k <= n; ++k)
                        w[(size_t) (start + k)] = s[(size_t) (start + (shift + k) % n)];
                }
                break;
            case 2:
            {
                // x counts octaves of read speed: x = 1 gives r = 2, so the range is run through
                // twice. With m = 100, k = 60 asks for sample 120 and reads sample 20. The modulo
                // keeps the reads inside the range.
                const float r = std::pow (2.0f, (float) x);
                for (int k = 0; k < m; ++k)
                {
                    const auto j = (int64_t) ((float) k * r);
                    w[(size_t) (start + k)] = s[(size_t) (start + (int) (((j % m) + m) % m))];
                }
                break;
            }
            case 3: T9::fmCycle (s.data(), w.data(), start, end, (float) x); break;
            case 4:
            {
                // Fewer than two levels cannot quantize: one bit is the least.
                const double q = std::max (1.0, std::trunc (std::pow (2.0, std::trunc (x)) - 1.0));
                // Maps -1..1 to 0..1, rounds to one of q + 1 levels and maps back. With x = 3, q
                // is 7, and a sample of 0.5 becomes 5.25, then 5, then 5/7 * 2 - 1 = 0.43.
                for (int i = start; i <= end; ++i)
                    w[(size_t) i] = (float) (std::round (((s[(size_t) i] + 1.0) * 0.5) * q) * (1.0 / q) * 2.0 - 1.0);
                break;
            }
            case 5:
                for (int i = start; i <= end; ++i)
                    w[(size_t) i] = clamp1 (s[(size_t) i] + x * 0.01);
                break;
            case 6: T9::bendCycle (s.data(), w.data(), start, end, (float) x); break;
            case 7: T9::bloatCycle (s.data(), w.data(), start, end, (float) x); break;
            case 8: smoothRange (s.data(), w.data(), start, end, (float) (x + 0.5)); break;
            case 9:
            {
                // The fade length is a share of half the range, so at x = 100 the fades from both
                // ends meet in the middle. With n = 100 that is 50 samples, and g climbs from 0 to
                // 1 in steps of 1/50.
                const float len = (float) n * 0.5f * (float) (x * 0.01);
                if (len > 0.0f)
                {
                    float g = 0.0f;
                    for (int a = 0; (float) a <= len && a <= n; ++a, g += 1.0f / len)
                    {
                        // Both fades read s, not w, so the middle sample where they meet gets the
                        // gain once and not twice.
                        w[(size_t) (start + a)] = g * s[(size_t) (start + a)];
                        w[(size_t) (end - a)] = g * s[(size_t) (end - a)];
                        w[(size_t) (start + a)] = juce::jlimit (-1.0f, 1.0f, w[(size_t) (start + a)]);
                    }
                }
                break;
            }
            case 10:
            {
                if (n == 0) { keep = false; break; }
                // Here the samples outside the range come from the target, while the two end
                // values of the curve still come from the generator base.
                w = cycleOf (job.target, p);
                if (w.empty()) { keep = false; break; }
                const double ya = s[(size_t) start], yb = s[(size_t) end];
                // x moves the bias linearly from 1 at -100 through 0.5 at 0 to 0 at 100. The
                // curve's output is the share of the way from the first end value to the second.
                for (int k = 0; k <= n; ++k)
                    w[(size_t) (start + k)] = clamp1 ((yb - ya) * T9::applyBiasCurve ((double) k / n, 0.5 - x * 0.005) + ya);
                break;
            }
            case 11:
                // A range of one sample would divide by n = 0, so it takes the first end value
                // directly.
                if (n == 0)
                    w[(size_t) start] = job.c;
                else
                    for (int k = 0; k <= n; ++k)
                        w[(size_t) (start + k)] = clamp1 ((double) (job.d - job.c) * T9::applyBiasCurve ((double) k / n, 0.5 - x * 0.005) + job.c);
                break;
            // The phase is k / m and not k / n, so the last sample stops one step short of a full
            // period and the cycle loops without a repeated sample.
            case 32:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = std::sin ((float) k * 6.2831855f * (1.0f / (float) m));
                break;
            case 33:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = 0.0f;
                break;
            case 34:
                // The ramp is turned by half a period so that it starts at zero: with m = 4 the
                // samples are 0, 0.5, -1, -0.5.
                for (int k = 0; k < m; ++k)
                {
                    const float v = (float) k * (1.0f / (float) m) * 2.0f;
                    w[(size_t) (start + k)] = k < m / 2 ? v : v - 2.0f;
                }
                break;
            case 35:
            {
                // The scale grows with m, so u runs from about -14.8 to 14.8 for any range length
                // and the shape keeps its number of ripples. At the centre u is 0, where the
                // quotient would be 0/0, so the limit value 1 is written instead.
                const double q = m * (1.0 / 2048.0) * 69.11503837897544;
                for (int k = 0; k < m; ++k)
                {
                    const auto u = (float) ((k - m * 0.5) / q);
                    w[(size_t) (start + k)] = u != 0.0f ? (float) (std::sin (u * juce::MathConstants<double>::pi)
                                                                   / (u * juce::MathConstants<double>::pi))
                                                        : 1.0f;
                }
                break;
            }
            case 36:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = std::sin ((float) k * 3.1415927f * (1.0f / (float) m));
                break;
            case 37:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = k < m / 2 ? 1.0f : -1.0f;
                break;
            case 38:
            {
                // A triangle needs two samples: half a period of none divides by zero.
                const int half = m / 2;
                if (half == 0) { keep = false; break; }
                for (int k = 0; k < m; ++k)
                {
                    // The quarter-period offset makes the triangle start at zero and rise. With m
                    // = 8, half is 4: k = 0 gives 0, k = 2 gives 1, k = 4 gives 0 and k = 6 gives
                    // -1.
                    const int e = (k + m / 4) % m;
                    w[(size_t) (start + k)] = (float) ((half - std::abs (e - half)) * (2.0 / half) - 1.0);
                }
                break;
            }
            case 39:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = 2.0f * (float) k * (1.0f / (float) m) - 1.0f;
                break;
            case 40:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = (float) (job.random.nextDouble() * 2.0 - 1.0);
                break;
            case 41:
                for (int i = start; i <= end; ++i)
                    w[(size_t) i] = -b[(size_t) i];
                break;
            case 42:
                for (int k = 0; k < m; ++k)
                    w[(size_t) (start + k)] = b[(size_t) (end - k)];
                break;
            case 43:
            case 44:
            {
                // Both curves join the values at the two ends of the range and divide by n, so a
                // single sample is left alone.
                if (n == 0) { keep = false; break; }
                const float ya = s[(size_t) start], yb = s[(size_t) end];
                const float inv = 1.0f / (float) n;
                // Mode 44 is the straight line. Mode 43 weights it with a quarter sine, which
                // bends it towards the first value: halfway along it has covered 0.71 * 0.5 = 0.35
                // of the distance, and at k = n it reaches the second value.
                for (int k = 0; k <= n; ++k)
                    w[(size_t) (start + k)] = mode == 43
                        ? juce::jlimit (-1.0f, 1.0f, std::sin ((float) k * 1.5707964f * inv) * (yb - ya) * ((float) k * inv) + ya)
                        : (float) k * (yb - ya) * inv + ya;
                break;
            }
            case 45:
            {
                // Starting with len = -1 forces a draw on the first sample. Each random value is
                // then held for 0 to 511 counted samples; a drawn length of 0 still writes one
                // sample, because the test comes before the write.
                int count = 0, len = -1;
                float value = 0.0f;
                for (int i = start; i <= end; ++i)
                {
                    if (count >= len)
                    {
                        len = (int) (job.random.nextDouble() * 2048.0 * 0.25);
                        value = (float) (job.random.nextDouble() * 2.0 - 1.0);
                        count = 0;
                    }
                    w[(size_t) i] = value;
                    ++count;
                }
                break;
            }
            default: keep = false; break;
        }
        // A case that cleared keep has no result, so the target's position stays as it was.
        if (! keep)
            continue;
        if (mode <= 9)
        {
            // At its neutral setting a knob must leave the cycle alone, so the zero-crossing fit
            // is skipped there: 32 bits for the quantizer, 0 for the others. When both options are
            // on, stretch wins over snap.
            const double neutral = mode == 4 ? 32.0 : 0.0;
            if (x != neutral && (job.snap || job.stretch))
                ZIRKWaveTableEditorComponent::fitToZeroCrossings (w.data(), start, end, ! job.stretch);
        }
        job.store (p, std::move (w), false);
    }
}

// The clipboard cycle that position p of the selection maps to, blended between neighbours.
struct ClipboardPoint
{
    int j;
    float f;
};

ClipboardPoint clipboardPoint (int p, int first, int last, int n)
{
    // Divides by the number of selected positions, not by one less, so r stays below n - 1 and j +
    // 1 is a valid clipboard position whenever n > 1. With 4 selected and n = 3 the step is 0.5:
    // the last one gets j = 1 and f = 0.5. With n = 1 it is always j = 0, f = 0.
    const float r = (float) (p - first) * ((float) (n - 1) / (float) (last - first + 1));
    const int j = (int) r;
    return { j, r - (float) j };
}

// Combines the selected positions with the clipboard, with each other or with their own spectrum.
// Apart from mode 16, a position that cannot be read is skipped and the rest still go through.
void runApply (Job& job, int mode)
{
    auto& K = job.clipboard;
    const int first = job.first, last = job.last;
    const bool flag = job.fromEditor;
    switch (mode)
    {
        case 16:
            // Only the positions strictly between the ends are written, and both ends are read
            // from the base. A selection of two or fewer therefore changes nothing.
            for (int i = first + 1; i <= last - 1; ++i)
            {
                const Cycle a = cycleOf (job.base, first), b = cycleOf (job.base, last);
                if (a.empty() || b.empty())
                    return;
                Cycle w ((size_t) N);
                for (int s = 0; s < N; ++s)
                    w[(size_t) s] = T9::interpolateLinear ((float) first, (float) last, a[(size_t) s], b[(size_t) s], (float) i);
                job.store (i, std::move (w), flag);
            }
            break;
        case 14:
        case 15:
        case 46:
        {
            const int n = K != nullptr ? K->getNumPositions() : 0;
            if (n == 0)
                return;
            const auto a = (float) (job.x * 0.01);
            for (int p = first; p <= last; ++p)
            {
                const auto [j, f] = clipboardPoint (p, first, last, n);
                if (mode == 46)
                {
                    Spectrum X = spectrumOf (job.target, p);
                    const Spectrum y0 = spectrumOf (*K, j);
                    const Spectrum y1 = j + 1 < n ? spectrumOf (*K, j + 1) : Spectrum {};
                    if (X.empty() || y0.empty())
                        continue;
                    // Multiplies the bins by a blend of the two neighbouring clipboard spectra,
                    // weighted 1 - f and f. Bin 0 and the bins above 1023 are passed on as the
                    // target had them.
                    for (int k = 1; k <= 1023; ++k)
                    {
                        const auto xk = X[(size_t) k];
                        if (n == 1 || y1.empty())
                            X[(size_t) k] = T9::complexMultiply (xk, y0[(size_t) k]);
                        else
                            X[(size_t) k] = T9::complexAdd (T9::complexMultiply (T9::complexScale (1.0f - f, xk), y0[(size_t) k]),
                                                            T9::complexMultiply (T9::complexScale (f, xk), y1[(size_t) k]));
                    }
                    job.storeBins (p, std::move (X), false, true);
                    continue;
                }
                const Cycle k0 = cycleOf (*K, j);
                const Cycle k1 = n > 1 ? cycleOf (*K, j + 1) : Cycle {};
                Cycle w = cycleOf (job.base, p);
                if (k0.empty() || w.empty())
                    continue;
                for (int s = 0; s < N; ++s)
                {
                    const float mk = n == 1 || k1.empty() ? k0[(size_t) s] : (1.0f - f) * k0[(size_t) s] + f * k1[(size_t) s];
                    // Mode 14 multiplies the two cycles sample by sample and does not use x. Mode
                    // 15 crossfades: x = 25 gives a quarter of the clipboard and three quarters of
                    // the base.
                    w[(size_t) s] = mode == 14 ? mk * w[(size_t) s] : a * mk + (1.0f - a) * w[(size_t) s];
                }
                job.store (p, std::move (w), flag);
            }
            // The products can have any peak, so they are normalized once all selected positions
            // are stored. Source and target are the same table here, because the result to scale
            // exists only in the target.
            if (mode == 46)
                ZIRKWaveTableEditorComponent::normalizePositions (first, last, job.target, job.target, job.fromEditor, job.wtMode);
            break;
        }
        case 47:
        case 48:
        {
            const int g = job.gridMode;
            // Grid mode 3 gives 16 harmonics, and with a 2048-sample cycle each then owns a step
            // of 128 samples. Without a grid there are 1024 harmonics with 2 samples each.
            const int harmonics = g > 0 ? (1 << (g + 1)) : 1024;
            const int step = N / harmonics;
            for (int p = first; p <= last; ++p)
            {
                Cycle b = cycleOf (job.base, p);
                Spectrum X = spectrumOf (job.target, p);
                if (b.empty() || X.empty())
                    continue;
                if (mode == 47)
                {
                    for (int k = 1; k <= 1023; ++k)
                    {
                        // Each harmonic's level comes from the first sample after its step begins,
                        // with -1..1 mapped to 0..1. The test on k also guards the index: with 16
                        // harmonics, k = 17 would read sample 2049 of a 2048-sample cycle.
                        setLevel (X, k, k > harmonics ? 0.0f : (1.0f + b[(size_t) (step * (k - 1) + 1)]) * 0.5f);
                        X[(size_t) k] = ZIRKFreqDomainViewport::setBinPhase (0.0f, X[(size_t) k]);
                    }
                    job.storeBins (p, std::move (X), flag, false);
                }
                else
                {
                    // Levels 0..1 become samples -1..1 as they are: scaling by the peak level
                    // would push the sample that no level writes (sample 0) far out of range.
                    for (int s = 1; s < N; ++s)
                        b[(size_t) s] = 2.0f * level (X, (s - 1) / step + 1) - 1.0f;
                    job.store (p, std::move (b), flag);
                }
            }
            break;
        }
        default: break;
    }
}

// Builds a run of positions from the first selected one alone. Both forms of the source are copied
// up front, and a missing source returns before the target is cleared, so a failed call leaves the
// table as it was.
void runGenerate (Job& job, int mode)
{
    const int q = job.first;
    const Cycle baseCycle = cycleOf (job.base, q);
    const Spectrum baseSpectrum = spectrumOf (job.base, q);
    if (baseCycle.empty() || baseSpectrum.empty())
        return;
    auto& T = job.target;
    const double x = job.x;
    const bool flag = job.fromEditor;
    // Modes 18, 20 and 21 write over the existing positions from 0 up and append only where the
    // table is too short, so they need no clearing.
    const bool cleared = ! (mode == 18 || mode == 20 || mode == 21);
    if (cleared)
        T.clearPositions();

    switch (mode)
    {
        case 17:
        case 19:
        {
            int n = 0;
            for (int k = 0; k < 256; ++k)
            {
                if (! job.ensure (n))
                    break;
                Cycle w = mode == 17 ? job.base.getNaiveTableSqueezed (k, q, (float) (x * 0.01))
                                     : job.base.getNaiveTableStretched (k, q, (float) (x * 1.28));
                // n advances only when a cycle is stored, while k moves on regardless. A rejected
                // cycle thus leaves no gap: its slot is reused by the next one.
                if (T9::findFirstChange (w.data(), w.data() + w.size()) != w.data() + w.size())
                {
                    job.store (n, std::move (w), flag);
                    ++n;
                }
            }
            break;
        }
        case 18:
        case 20:
        case 21:
            for (int n = 0; n < 256; ++n)
            {
                if (! job.ensure (n))
                    break;
                Cycle w = baseCycle;
                // The factor is 1/255, so the depth sweeps from 0 at the first position to the
                // full x at position 255.
                if (mode == 18)
                    T9::fmCycle (baseCycle.data(), w.data(), 0, N - 1, n == 0 ? 0.0f : (float) n * 0.003921569f * (float) x);
                else
                {
                    // The factor is 2/255, so the amount sweeps from -x at position 0, through
                    // zero around the middle, to +x at position 255.
                    const float a = (float) n * ((float) x * 0.007843138f) - (float) x;
                    (mode == 20 ? T9::bloatCycle : T9::bendCycle) (baseCycle.data(), w.data(), 0, N - 1, a);
                }
                job.store (n, std::move (w), flag);
            }
            break;
        case 22:
        case 23:
            for (int n = 0; n < 5; ++n)
            {
                job.base.copyPositionTo (q, n, T);
                Spectrum X = spectrumOf (T, n);
                if (X.empty())
                    break;
                for (const auto& f : (mode == 22 ? maleFormants : femaleFormants)[n])
                    setLevel (X, f.bin, level (X, f.bin) + (float) x * f.a);
                job.storeBins (n, std::move (X), flag, false);
            }
            break;
        default:
        {
            // The counts match the bin arithmetic below: with 10 positions the highest octave bin
            // is 1 << 9 = 512, and with 64 positions the comb spacing 65 - n ends at 2.
            const int count = mode == 24 || mode == 25 ? 10 : mode == 29 ? 21 : mode == 30 || mode == 31 ? 64 : 63;
            for (int n = 0; n < count; ++n)
            {
                if (! job.ensure (n))
                    break;
                // Position 0 holds the source unchanged, so the effects below start at n = 1.
                if (n == 0)
                {
                    job.store (0, baseCycle, flag);
                    continue;
                }
                if (mode == 28)
                {
                    // The smoothing builds up: each position averages the one before it, with a
                    // width that also grows with n. The result goes into a separate copy because
                    // smoothRange reads its source while it writes.
                    const Cycle prev = cycleOf (T, n - 1);
                    Cycle w = prev;
                    smoothRange (prev.data(), w.data(), job.start, job.end, (float) (n * 0.015625 * x) + 0.5f);
                    job.store (n, std::move (w), flag);
                    continue;
                }
                // Starts from the untouched source each time, so nothing carries over from
                // position n - 1; a case that needs a growing effect loops over all its steps
                // again.
                Spectrum X = baseSpectrum;
                switch (mode)
                {
                    case 24:
                    {
                        // Moves the level of bin 1 to the nth octave above it, scaled by x
                        // percent. It has to be read before bin 1 is zeroed. With n = 3 the level
                        // lands on bin 8.
                        const float v = level (X, 1) * (float) (x * 0.01);
                        setLevel (X, 1, 0.0f);
                        setLevel (X, 1 << n, v);
                        break;
                    }
                    case 25:
                        // All n reductions first, then one store: each store doubles the bins it gets.
                        for (int k = 0; k < n; ++k)
                            setLevel (X, 1 << k, level (X, 1 << k) * (float) ((100.0 - x) * 0.01));
                        break;
                    case 26:
                        // At x = 100 position n loses bins 1 to n. A larger x spreads the cleared
                        // bins out: at 200 they are 2, 4, 6 and so on.
                        for (int b = 1; b <= n; ++b)
                            setLevel (X, (int) ((float) b * (x * 0.01)), 0.0f);
                        break;
                    case 27:
                        for (int k = 64; k <= 1023; ++k)
                            setLevel (X, k, 0.0f);
                        // Lowers the cutoff from bin 64 as n grows: at x = 100, position 5 has
                        // also lost bins 59 to 63.
                        for (int b = 1; b <= n; ++b)
                            setLevel (X, (int) (64.0 - (float) b * (x * 0.01)), 0.0f);
                        break;
                    case 29:
                        for (int k = 64; k < N; ++k)
                            setLevel (X, k, 0.0f);
                        // Narrows the band from both sides: at x = 100, position 5 keeps bins 6 to
                        // 58, and the last position, n = 20, keeps 21 to 43.
                        for (int b = 1; b <= n; ++b)
                        {
                            const double a = b * (x * 0.01);
                            setLevel (X, (int) (64.0 - a), 0.0f);
                            setLevel (X, (int) a, 0.0f);
                        }
                        break;
                    case 30:
                    {
                        // Attenuates the multiples of s, which get denser as n grows: each 64th
                        // bin at n = 1, each second bin at n = 63. At x = 100 they are silenced.
                        const int s = 65 - n;
                        for (int k = s; k <= 1024; k += s)
                            setLevel (X, k, level (X, k) * (float) ((100.0 - x) * 0.01));
                        break;
                    }
                    case 31:
                    {
                        const int g = (int) ((100.0 - x) * 0.1);
                        // x = 100 gives a stride of 2 and clears bins 2, 4, 6; x = 0 gives 12 and
                        // clears 2, 14, 26. The lower limit of 1 keeps k advancing when x is well
                        // above 100.
                        const int stride = std::max (1, g + 2);
                        for (int b = 0, k = 2; b < n && k < N; ++b, k += stride)
                            setLevel (X, k, 0.0f);
                        break;
                    }
                    default: break;
                }
                job.storeBins (n, std::move (X), flag, false);
            }
            break;
        }
    }
    T.selectSinglePosition (0);
}

// What one edit needs besides the tables, taken when it starts: a run again on a newer table
// computes from the same snapshot, clipboard and settings.
struct EditInputs
{
    int mode;
    double x;
    int start, end;
    float c, d;
    bool fromEditor, snap, stretch;
    int wtMode, gridMode;
    // Shared ownership keeps both tables alive until the last run of the edit, even if the editor
    // points its own members at other tables in the meantime.
    std::shared_ptr<CZIRKWaveTable> generatorBase, clipboard;
};

// Performs one complete run of an edit on the pair of tables it is given. It keeps no state
// between calls, so runBankEdit can repeat it on a newer pair.
void runEdit (const EditInputs& in, CZIRKWaveTable& base, CZIRKWaveTable& target)
{
    const int count = target.getNumPositions();
    if (count <= 0)
        return;
    // A range outside the cycle or reversed edits nothing.
    const int s = juce::jlimit (0, N - 1, in.start), e = juce::jlimit (0, N - 1, in.end);
    // The initializers are matched to the fields of Job by position, so a field added there needs
    // its value at the same place here. The selection is read from the target and clamped, since
    // the table may hold fewer positions than the selection names.
    Job job { base,
              target,
              in.generatorBase.get(),
              in.clipboard.get(),
              juce::jlimit (0, count - 1, target.getSelectionStart()),
              juce::jlimit (0, count - 1, target.getSelectionEnd()),
              s,
              e,
              in.x,
              in.c,
              in.d,
              in.fromEditor,
              in.snap,
              in.stretch,
              in.wtMode,
              in.gridMode,
              juce::Random() };
    if (job.first > job.last || s > e)
        return;
    const int mode = in.mode;
    // The mode numbers are not contiguous by kind: 14 to 16 and 46 to 48 match none of the ranges
    // tested here and reach runApply at the end.
    if (mode <= 11 || (mode >= 32 && mode <= 45))
        runKnobOrShape (job, mode);
    else if (mode == 12 || mode == 13)
        // Normalize (Each) brings every position to its own peak, Normalize (Table) all by the
        // selection's peak.
        ZIRKWaveTableEditorComponent::normalizePositions (job.first, job.last, target, base, mode == 13, job.wtMode);
    else if (mode >= 17 && mode <= 31)
        runGenerate (job, mode);
    else
        runApply (job, mode);
}
} // namespace

// Takes one of two routes. A table passed in is edited directly and the call returns when it is
// done; without one, the edit goes through runBankEdit and its hand-over to the bank. Modes
// outside 0..48 do nothing.
void ZIRKWaveTableEditorComponent::applyOrGenerate (int mode, double x, int start, int end, float c, float d,
                                                    WaveTablePtr table, bool fromEditor)
{
    if (mode < 0 || mode > 48 || processor == nullptr)
        return;
    ZIRKWavetableJobs::Admission admission;
    if (! admission)
        return;

    // Read before any table is fetched, so that a patch load finishing at any later point shows up
    // as a changed count in runBankEdit.
    const int loads = processor->getCompletedLoadCount();
    WaveTablePtr base;
    if (table != nullptr)
    {
        // The clone is taken before the edit and serves as both base and generator base, so the
        // edit reads the old content while it writes to the table. It has to be stored before the
        // inputs below ask for the generator base. The atomic store lets other threads load the
        // pointer meanwhile.
        base = table->getClonedInstance (false, false);
        std::atomic_store (&generatorBaseWavetable, base);
    }
    const EditInputs in { mode, x, start, end, c, d, fromEditor, snap, stretch, processor->getWTmode(),
                          processor->getWTEditorGridMode(), getGeneratorBaseWavetable(), getCopyPasteWavetable() };
    if (table != nullptr)
    {
        runEdit (in, *base, *table);
        return;
    }
    // Copied once, so that the edit stays with this bank even if another one is chosen in the
    // editor while it runs.
    const int bankIndex = editedBank;
    // The inputs are captured by value because the edit may run later on the message thread, after
    // this function has returned. The bank edit receives target first and playing table second,
    // whereas runEdit takes the base first.
    runBankEdit (bankIndex, loads, processor->getEngine().getPoly().getOscillatorBank (bankIndex).getUndoCount(),
                 std::make_shared<const BankEdit> ([in] (CZIRKWaveTable& target, CZIRKWaveTable& playing)
                                                   { runEdit (in, playing, target); }),
                 0, maxWorkerEditRuns);
}

// Repeats the edit on freshly fetched tables until the bank accepts the result or the result no
// longer belongs there. loads and undos are the counts from when the edit began and stay the same
// through the retries, as does the edit object, which the posted callback shares.
void ZIRKWaveTableEditorComponent::runBankEdit (int bankIndex, int loads, int undos, std::shared_ptr<const BankEdit> edit,
                                                int attempt, int attempts)
{
    auto& bank = processor->getEngine().getPoly().getOscillatorBank (bankIndex);
    // Paired with endBackgroundEdit at the bottom, so the loop is left by break and not by return.
    // A continuation on the message thread opens and closes its own pair.
    bank.beginBackgroundEdit();
    for (;; ++attempt)
    {
        if (attempt >= attempts)
        {
            // Others keep replacing the table under this thread: the message thread, where the
            // editor's own edits run, finishes it between them.
            ++pendingEditJobs;
            auto token = jobLiveness.getToken();
            const bool posted = juce::MessageManager::callAsync ([this, token, bankIndex, loads, undos, edit, attempt]
            {
                // Must come before any member is used: if the editor is gone, the callback returns
                // without touching even the counter.
                const ZIRKJobLiveness::Scope scope (token);
                if (! scope)
                    return;
                // Grants another batch of maxWorkerEditRuns, with the attempt number counting on.
                // If these are used up too, the edit is posted again, which lets other messages
                // run in between.
                runBankEdit (bankIndex, loads, undos, edit, attempt, attempt + maxWorkerEditRuns);
                --pendingEditJobs;
            });
            if (! posted)
                --pendingEditJobs;
            break;
        }
        auto target = bank.getEditableWavetable (false, false);
        auto base = bank.getWavetable();
        if (target != nullptr && base != nullptr)
            (*edit) (*target, *base);
        if (beforeEditHandOver)
            beforeEditHandOver (attempt);
        // A patch loaded meanwhile has replaced the bank's tables: the result belongs to the old one.
        if (target == nullptr || processor->getCompletedLoadCount() != loads || processor->isLoadInProgress())
            break;
        if (bank.handBackEditedWavetable (target))
            break;
        // Another edit replaced the table while this one ran (a forced copy, a pasted or loaded
        // table): it stays, and this edit runs again on top of it. An undo goes back to before
        // this edit, as it would had the edit been handed over first; an empty slot means a load
        // or reset took the tables.
        if (bank.getChangedWavetable() == nullptr || bank.getUndoCount() != undos)
            break;
    }
    bank.endBackgroundEdit();
}

// Returns whether the job was started, not whether it has finished. The count is raised before the
// start because the job may finish, and lower it, before this function goes on.
bool ZIRKWaveTableEditorComponent::startEditJob (std::function<void()> job)
{
    ++pendingEditJobs;
    auto token = jobLiveness.getToken();
    // The job holds its scope to the end, so the editor (and the processor behind it) stays
    // alive while it runs; a job that finds the editor closed does nothing.
    const bool started = ZIRKStartDetachedJob ([this, token, job = std::move (job)]
    {
        const ZIRKJobLiveness::Scope scope (token);
        if (! scope)
            return;
        job();
        --pendingEditJobs;
    });
    if (! started)
        --pendingEditJobs;
    return started;
}

bool ZIRKWaveTableEditorComponent::startApplyOrGenerate (int mode, double x, int start, int end, float c, float d,
                                                         WaveTablePtr table, bool fromEditor)
{
    // The table is captured as a shared pointer, so it outlives the caller's own reference until
    // the job has run.
    return startEditJob ([this, mode, x, start, end, c, d, table, fromEditor]
                         { applyOrGenerate (mode, x, start, end, c, d, table, fromEditor); });
}

// Makes the range begin near a zero crossing. With rotateOnly the samples are turned around within
// the range; otherwise the part between the first and last crossing is stretched over the whole
// range. Samples outside the range are not written.
void ZIRKWaveTableEditorComponent::fitToZeroCrossings (float* w, int start, int last, bool rotateOnly)
{
    start = juce::jlimit (0, N - 1, start);
    last = juce::jlimit (0, N - 1, last);
    if (last <= start)
        return;
    // Both variants overwrite w in place while reading from other indices, so they read from this
    // copy.
    const std::vector<float> v (w, w + N);
    // True unless both samples lie strictly on the same side of zero, so an exact zero counts as a
    // crossing. It reads j + 1, which the loops below keep at or below last.
    auto crosses = [&] (int j) { return ! ((v[(size_t) j] > 0.0f && v[(size_t) (j + 1)] > 0.0f)
                                         || (v[(size_t) j] < 0.0f && v[(size_t) (j + 1)] < 0.0f)); };
    int i = start;
    // A start within 0.001 of zero is good enough and is kept. Otherwise the search moves right
    // and settles for last - 1 if it meets no crossing.
    if (std::abs (v[(size_t) start]) >= 0.001f)
    {
        int j = start + 1;
        while (j < last - 1 && ! crosses (j))
            ++j;
        i = j < last - 1 ? j : last - 1;
    }
    const int len = last - start + 1;
    if (rotateOnly)
    {
        // With start = 0, len = 8 and i = 3, the range becomes samples 3 to 7 followed by 0 to 2.
        for (int j = start; j <= last; ++j)
            w[j] = v[(size_t) (start + ((i - start) + (j - start)) % len)];
        return;
    }
    int b = last;
    if (std::abs (v[(size_t) last]) >= 0.001f)
    {
        int j = last - 1;
        while (j > start && ! crosses (j))
            --j;
        b = j;
    }
    // A backward search without a crossing ends at start, so this test also covers that case:
    // there is no section to stretch and w stays unchanged.
    if (i >= b)
        return;
    for (int j = start; j <= last; ++j)
    {
        // Spreads i..b over len samples with linear interpolation. For the range 0..99 with i = 10
        // and b = 90 the step is 0.8: sample 50 reads position 50, and sample 99 reads 89.2, just
        // short of b.
        const float pos = ((float) (b - i) / (float) len) * (float) (j - start) + (float) i;
        const int k = (int) pos;
        const float f = pos - (float) k;
        w[j] = v[(size_t) k] + f * (v[(size_t) ((k + 1) % N)] - v[(size_t) k]);
    }
}

void ZIRKWaveTableEditorComponent::normalizePositions (int first, int last, CZIRKWaveTable& target,
                                                       CZIRKWaveTable& source, bool perPosition, int wtMode)
{
    const int count = std::min (source.getNumPositions(), target.getNumPositions());
    first = std::max (0, first);
    last = std::min (last, count - 1);
    float peak = 0.0f;
    // The common peak is complete before the first position is written. That order matters because
    // source and target may be the same table, as after mode 46.
    if (! perPosition)
        for (int r = first; r <= last; ++r)
        {
            const Cycle c = cycleOf (source, r);
            peak = std::max (peak, peakOf (c.data(), 0, N - 1));
        }
    for (int r = first; r <= last; ++r)
    {
        Cycle w = cycleOf (source, r);
        if (w.empty())
            continue;
        const float e = perPosition ? peakOf (w.data(), 0, N - 1) : peak;
        // Silence has no peak to scale by; the target's position is then left as it is instead of
        // being divided by zero.
        if (e == 0.0f)
            continue;
        // Brings the peak to 1: with e = 0.25 the samples are multiplied by 4. With a common peak,
        // quieter positions keep their level relative to the loudest.
        for (auto& s : w)
            s *= 1.0f / e;
        target.setNaiveTable (r, std::move (w), true, wtMode);
    }
}

bool ZIRKWaveTableEditorComponent::startFreqDomainJob (FreqDomainBinList list, bool clip)
{
    auto owned = std::make_shared<FreqDomainBinList> (std::move (list));
    // The shared pointer lets the job change the list, which a plain copy captured in this lambda
    // would not allow. The bank is captured now, so a later change of editedBank does not redirect
    // the job.
    return startEditJob ([this, owned, clip, bank = editedBank] { applyFreqDomainJob (*owned, clip, bank); });
}

void ZIRKWaveTableEditorComponent::applyFreqDomainJob (FreqDomainBinList& list, bool clip, int bankIndex)
{
    if (processor == nullptr)
        return;
    // One test-and-increment: two jobs checking at once cannot both get in.
    int expected = 0;
    // A job that finds another one at work is dropped, not queued: its list is emptied and the
    // bank is left alone.
    if (! freqDomainJobCount.compare_exchange_strong (expected, 1))
    {
        list.clear();
        return;
    }
    const int loads = processor->getCompletedLoadCount();
    const int wtMode = processor->getWTmode();
    // The records move into shared storage because the edit may outlive this call on the message
    // thread. They are const, so a repeated run sees the same bins as the first.
    auto records = std::make_shared<const FreqDomainBinList> (std::move (list));
    bankIndex = juce::jlimit (0, 3, bankIndex);
    runBankEdit (bankIndex, loads, processor->getEngine().getPoly().getOscillatorBank (bankIndex).getUndoCount(),
                 std::make_shared<const BankEdit> ([records, clip, wtMode] (CZIRKWaveTable& table, CZIRKWaveTable&)
                 {
                     for (const auto& record : *records)
                         if (record.position >= 0 && record.position < table.getNumPositions())
                         {
                             // The table takes its spectrum by reference: a run again needs the original.
                             auto bins = record.bins;
                             table.setFreqDomainTables (record.position, bins, true, clip, wtMode);
                         }
                 }),
                 0, maxWorkerEditRuns);
    --freqDomainJobCount;
    // The list was moved from above; clearing it gives the caller a list that is certain to be
    // empty.
    list.clear();
}
