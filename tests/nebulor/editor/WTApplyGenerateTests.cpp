// The wavetable editor's heavy edits: knob transforms, drawn lines, icon shapes, the Apply and
// Generate options and the normalizations, each on a small table whose cycles are known, as the
// header's commands start them, and the worker jobs that carry them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using namespace controltest;

namespace
{
// The tests below write sample numbers out as literals, such as 2047 for the last index and 512
// for a quarter period, so they hold only while a cycle has 2048 samples.
constexpr int N = CZIRKWaveTable::cycleLength;
using Cycle = std::vector<float>;
constexpr double twoPi = 6.283185307179586;

// k whole periods fit the cycle, so it starts at zero and joins its own start without a jump. In
// magnitude() its bin k reads amp / 2.
Cycle harmonic (int k, float amp)
{
    Cycle c ((size_t) N);
    for (int i = 0; i < N; ++i)
        c[(size_t) i] = amp * (float) std::sin (twoPi * k * i / N);
    return c;
}

// A band-limited saw: harmonics 1..100 at 1/k.
Cycle saw()
{
    Cycle c ((size_t) N, 0.0f);
    // Harmonic k has amplitude 0.5 / k, so its bin reads 0.25 / k: 0.25 for the fundamental and
    // 0.0025 at k = 100. That is still above the 1e-3 which later checks take as "present".
    for (int k = 1; k <= 100; ++k)
        for (int i = 0; i < N; ++i)
            c[(size_t) i] += 0.5f * (float) (std::sin (twoPi * k * i / N) / k);
    return c;
}

Cycle constant (float v)
{
    return Cycle ((size_t) N, v);
}

float peak (const Cycle& c)
{
    float p = 0.0f;
    for (auto s : c)
        p = std::max (p, std::abs (s));
    return p;
}

// |bin k| of a cycle, as the table computes a position's spectrum.
float magnitude (const Cycle& c, int k)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < N; ++i)
    {
        re += c[(size_t) i] * std::cos (twoPi * k * i / N);
        im -= c[(size_t) i] * std::sin (twoPi * k * i / N);
    }
    // Dividing by N without doubling leaves half of a real sine's amplitude in the bin, since the
    // other half belongs to the mirrored negative frequency. A full-scale sine therefore gives
    // 0.5, not 1.
    return (float) (std::sqrt (re * re + im * im) / N);
}

::testing::AssertionResult near (const Cycle& got, const Cycle& want, float tol = 1e-5f)
{
    // Sizes are compared first because the loop indexes both cycles by the length of the first.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
    // The test is written as "not within tolerance" so that a NaN sample fails too; a plain
    // "greater than tolerance" would be false for NaN and let it pass.
    for (size_t i = 0; i < got.size(); ++i)
        if (! (std::abs (got[i] - want[i]) <= tol))
            return ::testing::AssertionFailure() << "sample " << i << ": " << got[i] << " instead of " << want[i];
    return ::testing::AssertionSuccess();
}

// Polls for at most 2000 x 5 ms = 10 s while either the editor's pending count or the shared
// running count is above zero. The ASSERT leaves only this helper, so a caller goes on after a
// timeout with the failure recorded.
void waitForJobs (ZIRKWaveTableEditorComponent& wt)
{
    for (int i = 0; i < 2000 && (wt.getPendingEditJobs() > 0 || ZIRKWavetableJobs::running() > 0); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (wt.getPendingEditJobs(), 0) << "a job never ended";
}

// Member order matters: wt and bank are references reached through e, so e must be constructed
// before them. They belong to the editor and the processor and are not to be used once those are
// gone.
struct Fixture
{
    OpenEditor e;
    ZIRKWaveTableEditorComponent& wt = *e.editor->getMainComponent()->getWaveTableEditor();
    CZIRKOscillatorBank& bank = e.processor->getEngine().getPoly().getOscillatorBank (1);

    Fixture() { e.processor->setRateAndBufferSizeDetails (48000.0, 256); e.processor->prepareToPlay (48000.0, 256); }

    // The positions are added first and then filled by index, so four cycles become positions 0 to
    // 3 in the order given. The table belongs to the caller until it is handed to a bank or to the
    // clipboard.
    std::shared_ptr<CZIRKWaveTable> makeTable (const std::vector<Cycle>& cycles)
    {
        auto t = std::make_shared<CZIRKWaveTable> (e.processor->getEngine().getSettings());
        t->addPositions ((int) cycles.size());
        for (size_t p = 0; p < cycles.size(); ++p)
            t->setNaiveTable ((int) p, cycles[p], true, e.processor->getWTmode());
        return t;
    }

    // The playing table of bank B, the generator base taken from it, positions first..last selected.
    void play (const std::vector<Cycle>& cycles, int first, int last)
    {
        // The new table goes into the bank before the bank is selected, because selecting is what
        // takes the generator base from it. The selection comes last since it is stored in the
        // table that now plays.
        bank.replaceWavetable (makeTable (cycles));
        wt.selectOscBank (1);
        select (first, last);
    }

    // The first position is the anchor and the range grows from it. With first equal to last the
    // extension is skipped, which leaves a plain single selection.
    void select (int first, int last)
    {
        auto t = bank.getWavetable();
        t->selectSinglePosition (first);
        if (last != first)
            t->extendSelectionTo (last);
    }

    void clipboard (const std::vector<Cycle>& cycles) { wt.setCopyPasteWavetable (makeTable (cycles)); }

    // The edit as the header starts it, on a worker, awaited; the table the bank is handed.
    std::shared_ptr<CZIRKWaveTable> run (int mode, double x, int start = 0, int end = 0, float c = 0.0f, float d = 0.0f)
    {
        EXPECT_TRUE (wt.startApplyOrGenerate (mode, x, start, end, c, d, nullptr, true));
        waitForJobs (wt);
        EXPECT_EQ (bank.getRunningEditCount(), 0);
        // A null changed table means that the edit handed nothing over. Falling back to the
        // playing table lets a case that expects no change compare cycles in the same way as the
        // others.
        auto changed = bank.getChangedWavetable();
        return changed != nullptr ? changed : bank.getWavetable();
    }

    Cycle base (int p) { return wt.getGeneratorBaseWavetable()->getNaiveTable (p); }
    Cycle playing (int p) { return bank.getWavetable()->getNaiveTable (p); }
};
} // namespace

TEST (NebulorApplyGenerate, ApplyOptionsGiveTheCyclesOfTheirOption)
{
    // Position 0 has the highest peak, 0.8, and lies outside the selection of both Normalize
    // cases. A table-wide gain that wrongly counted it would be 1 / 0.8 = 1.25 instead of the
    // expected 1 / 0.5 = 2.
    const std::vector<Cycle> cycles = { harmonic (1, 0.8f), harmonic (1, 0.4f), harmonic (2, 0.2f), harmonic (3, 0.5f) };
    // Runs from 0 to just under 1 and has a different value at each sample, so a clipboard read at
    // a shifted or reversed index shows up in the product.
    Cycle ramp ((size_t) N);
    for (int i = 0; i < N; ++i)
        ramp[(size_t) i] = (float) i / N;

    struct Case
    {
        const char* name;
        int mode;
        double x;
        int first, last;
        // An empty list makes the test set a null clipboard table, not a table without positions.
        std::vector<Cycle> clipboard;
        // The cycle position p must have, from the playing cycles b.
        std::function<Cycle (int p, const std::vector<Cycle>& b)> want;
    };
    auto scaled = [] (const Cycle& c, float g) { Cycle r = c; for (auto& s : r) s *= g; return r; };
    const float peak13 = std::max ({ peak (cycles[1]), peak (cycles[2]), peak (cycles[3]) });
    const Case cases[] = {
        { "Normalize (Table)", 12, 0.0, 1, 3, {}, [&] (int p, auto& b) { return p == 0 ? b[0] : scaled (b[(size_t) p], 1.0f / peak13); } },
        { "Normalize (Each)", 13, 0.0, 1, 3, {}, [&] (int p, auto& b) { return p == 0 ? b[0] : scaled (b[(size_t) p], 1.0f / peak (b[(size_t) p])); } },
        { "Interpolation", 16, 0.0, 0, 3, {}, [] (int p, auto& b)
          {
              // The end positions stay and those between are weighted by p / 3: position 1 is two
              // thirds of cycle 0 plus one third of cycle 3.
              Cycle r ((size_t) N);
              for (int s = 0; s < N; ++s)
                  r[(size_t) s] = b[0][(size_t) s] + (b[3][(size_t) s] - b[0][(size_t) s]) * (float) p / 3.0f;
              return r;
          } },
        { "Amplitude Modulation", 14, 0.0, 1, 2, { ramp }, [&] (int p, auto& b)
          {
              // The clipboard has a single cycle, which multiplies both selected positions;
              // positions 0 and 3 must come back unchanged.
              Cycle r = b[(size_t) p];
              if (p >= 1 && p <= 2)
                  for (int s = 0; s < N; ++s)
                      r[(size_t) s] *= ramp[(size_t) s];
              return r;
          } },
        { "Amplitude Modulation, blended clipboard", 14, 0.0, 0, 3, { constant (0.5f), constant (1.0f) }, [] (int p, auto& b)
          {
              // Two clipboard cycles are spread over four selected positions with a step of p / 4,
              // not p / 3. The factors are 0.5, 0.625, 0.75 and 0.875, so the last position does
              // not reach the second cycle's 1.0.
              Cycle r = b[(size_t) p];
              for (auto& s : r)
                  s *= 0.5f + 0.5f * (float) p / 4.0f;
              return r;
          } },
        { "Mix In", 15, 25.0, 0, 0, { ramp }, [&] (int p, auto& b)
          {
              // The amount 25 is the clipboard's share in percent, and the position keeps the
              // other 75 percent of itself.
              Cycle r = b[(size_t) p];
              if (p == 0)
                  for (int s = 0; s < N; ++s)
                      r[(size_t) s] = 0.25f * ramp[(size_t) s] + 0.75f * r[(size_t) s];
              return r;
          } },
        { "Interpolation of two positions changes nothing", 16, 0.0, 2, 3, {}, [] (int p, auto& b) { return b[(size_t) p]; } },
        { "Amplitude Modulation with an empty clipboard changes nothing", 14, 0.0, 0, 3, {}, [] (int p, auto& b) { return b[(size_t) p]; } },
    };
    // One editor serves all the cases, so each must set the table, selection and clipboard anew or
    // it would inherit those of the case before.
    Fixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.play (cycles, c.first, c.last);
        f.wt.setCopyPasteWavetable (c.clipboard.empty() ? nullptr : f.makeTable (c.clipboard));
        auto result = f.run (c.mode, c.x);
        // An ASSERT, because the loop below reads positions 0 to 3 and must not run on a shorter
        // table.
        ASSERT_EQ (result->getNumPositions(), 4);
        for (int p = 0; p < 4; ++p)
            EXPECT_TRUE (near (result->getNaiveTable (p), c.want (p, cycles), 2e-5f)) << "position " << p;
    }
}

TEST (NebulorApplyGenerate, ConvolutionAndTheSpectrumOptions)
{
    Fixture f;
    // Convolution with a one-position clipboard keeps only what both spectra share, then brings
    // every position to its own peak.
    Cycle mix = harmonic (1, 0.2f);
    // Position 1 is mostly third harmonic, 0.5 against 0.2. If that survived the convolution it
    // would dominate the result, so its absence is a clear sign that the spectra were multiplied.
    const Cycle third = harmonic (3, 0.5f);
    for (int i = 0; i < N; ++i)
        mix[(size_t) i] += third[(size_t) i];
    f.play ({ harmonic (1, 0.3f), mix }, 0, 1);
    f.clipboard ({ harmonic (1, 1.0f) });
    auto result = f.run (46, 0.0);
    for (int p = 0; p < 2; ++p)
    {
        const Cycle c = result->getNaiveTable (p);
        EXPECT_NEAR (peak (c), 1.0f, 1e-3f) << p;
        EXPECT_NEAR (magnitude (c, 1), 0.5f, 2e-3f) << "a full-scale fundamental in position " << p;
        EXPECT_LT (magnitude (c, 3), 1e-4f) << "the clipboard has no third harmonic";
    }

    // Time > Frequency without a grid: sample 2k-1 gives the level of harmonic k, phases at -pi.
    Cycle slope ((size_t) N);
    // (1 + slope[i]) / 2 is exactly i / 2048, so the level each harmonic should get can be read
    // off its sample number.
    for (int i = 0; i < N; ++i)
        slope[(size_t) i] = -1.0f + 2.0f * (float) i / N;
    f.e.processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::grid) = 0;
    f.play ({ slope }, 0, 0);
    result = f.run (47, 0.0);
    const auto& bins = result->getFreqDomainBuffer (0);
    // Turns a level of 0..1 into a bin magnitude on a curved scale: level 1 gives exp(-0.8), about
    // 0.45, and level 0 gives exp(-9.6), about 0.00007.
    auto magnitudeOfLevel = [] (float l) { return std::exp (8.8f * std::cbrt (l) - 9.6f); };
    // Harmonic 500 is set by sample 2 * 500 - 1 = 999, a level of 999 / 2048 = 0.488. It serves as
    // the reference: comparing ratios to it cancels any gain common to the whole cycle.
    const float l500 = (1.0f + slope[999]) * 0.5f;
    for (int k : { 10, 100, 300, 700 })
    {
        SCOPED_TRACE (k);
        const float lk = (1.0f + slope[(size_t) (2 * k - 1)]) * 0.5f;
        const float got = std::abs (bins[(size_t) k]) / std::abs (bins[500]);
        EXPECT_NEAR (got / (magnitudeOfLevel (lk) / magnitudeOfLevel (l500)), 1.0f, 1e-2f);
        // The table keeps no angle for bins quieter than its floor; the louder ones sit at -pi.
        if (k >= 300)
        {
            // An angle of -pi means a negative real part and no imaginary part, which is tested
            // directly because the computed angle could come out as either +pi or -pi.
            EXPECT_LT (bins[(size_t) k].real(), 0.0f);
            EXPECT_NEAR (bins[(size_t) k].imag() / std::abs (bins[(size_t) k]), 0.0f, 1e-3f);
        }
    }

    // Frequency > Time: the levels become samples; no sample leaves -1..1 however quiet the
    // spectrum is (only sample 0, which no level writes, used to be scaled by 1/peak).
    Cycle quiet = harmonic (5, 0.001f);
    // A loud sample 0 in a nearly silent cycle: since no level writes it, it must come through as
    // it is while the rest is replaced.
    quiet[0] = 0.9f;
    f.play ({ quiet }, 0, 0);
    // Taken before the edit starts, so that the expected levels come from the source spectrum and
    // not from the result.
    const auto spectrum = f.bank.getWavetable()->getFreqDomainBuffer (0);
    result = f.run (48, 0.0);
    const Cycle w = result->getNaiveTable (0);
    EXPECT_LE (peak (w), 1.0f);
    EXPECT_FLOAT_EQ (w[0], 0.9f);
    // Two neighbouring samples share a bin: 1 and 2 read bin 1, 9 and 10 read bin 5, 11 reads bin
    // 6 and 2047 reads bin 1024. A level l of 0..1 becomes the sample 2l - 1.
    for (int s : { 1, 2, 9, 10, 11, 500, 2047 })
        EXPECT_NEAR (w[(size_t) s], 2.0f * ZIRKFreqDomainViewport::binLevel (spectrum[(size_t) ((s - 1) / 2 + 1)]) - 1.0f, 1e-6f) << s;
}

TEST (NebulorApplyGenerate, GenerateOptionsBuildTheirPositionsFromTheBaseCycle)
{
    struct Case
    {
        const char* name;
        int mode;
        double x;
        Cycle base;
        // The number of positions the generator must leave in the table, whatever number it
        // started with.
        int positions;
        std::function<void (CZIRKWaveTable&, const Cycle&)> check;
    };
    auto allBase = [] (CZIRKWaveTable& t, const Cycle& b)
    {
        // A step of 51 samples a 256-position table at 0, 51, 102, 153, 204 and 255, so both the
        // first and the last position are among those compared.
        for (int n = 0; n < t.getNumPositions(); n += 51)
            EXPECT_TRUE (near (t.getNaiveTable (n), b, 1e-5f)) << "position " << n;
    };
    // Finds the strongest harmonic from 1 to 1023, leaving out the constant part in bin 0. On a
    // tie the lower harmonic wins, because only a strictly larger magnitude replaces it.
    auto dominant = [] (const Cycle& c)
    {
        int best = 1;
        for (int k = 1; k < 1024; ++k)
            if (magnitude (c, k) > magnitude (c, best))
                best = k;
        return best;
    };
    const Case cases[] = {
        { "Frequency Mod (FM) at 0", 18, 0.0, saw(), 256, allBase },
        { "Bloat at 0", 20, 0.0, saw(), 256, allBase },
        { "Bend at 0", 21, 0.0, saw(), 256, allBase },
        { "Pulse Mod (PWM) at 0", 17, 0.0, saw(), 256, allBase },
        { "HardSync of a silent cycle", 19, 50.0, constant (0.0f), 1, [] (CZIRKWaveTable& t, const Cycle&) { EXPECT_EQ (peak (t.getNaiveTable (0)), 0.0f); } },
        { "Harmonic Morph", 24, 100.0, harmonic (1, 0.5f), 10, [&] (CZIRKWaveTable& t, const Cycle& b)
          {
              // Position 0 is the base cycle and each later one doubles the harmonic number:
              // position 1 peaks at harmonic 2, position 9 at 512, which is still inside the range
              // that dominant() searches.
              EXPECT_TRUE (near (t.getNaiveTable (0), b));
              for (int n = 1; n < 10; ++n)
                  EXPECT_EQ (dominant (t.getNaiveTable (n)), 1 << n) << "position " << n;
          } },
        { "Harmonic Reduce", 25, 100.0, saw(), 10, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // Harmonics 1, 2 and 4 are gone but 3, which lies between them, stays. That tells
              // this option apart from a highpass.
              const Cycle c = t.getNaiveTable (3);
              for (int k : { 1, 2, 4 })
                  EXPECT_LT (magnitude (c, k), 1e-4f) << k;
              EXPECT_GT (magnitude (c, 3), 0.01f);
          } },
        { "Highpass Filter", 26, 100.0, saw(), 63, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // Position n removes the harmonics up to and including n. Both sides of the edge are
              // checked, so a cutoff that is off by one fails: at n = 10, harmonic 10 is gone and
              // 11 remains.
              for (int n : { 1, 10, 40 })
              {
                  const Cycle c = t.getNaiveTable (n);
                  EXPECT_LT (magnitude (c, n), 1e-4f) << n;
                  EXPECT_GT (magnitude (c, n + 1), 1e-3f) << n;
              }
          } },
        { "Lowpass Filter", 27, 100.0, saw(), 63, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // The edge moves down from 64 as n grows: at position 30 harmonic 34 is gone and 33
              // remains. Harmonic 80 lies above the whole sweep and must be missing at either
              // position.
              for (int n : { 1, 30 })
              {
                  const Cycle c = t.getNaiveTable (n);
                  EXPECT_LT (magnitude (c, 64 - n), 1e-4f) << n;
                  EXPECT_LT (magnitude (c, 80), 1e-4f) << n;
                  EXPECT_GT (magnitude (c, 63 - n), 1e-3f) << n;
              }
          } },
        { "Bandpass Filter", 29, 100.0, saw(), 21, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // The band closes from both ends by one harmonic per position, so position 5 keeps 6
              // to 58 and cuts 5 and 59.
              const Cycle c = t.getNaiveTable (5);
              for (int k : { 5, 59, 64 })
                  EXPECT_LT (magnitude (c, k), 1e-4f) << k;
              for (int k : { 6, 58 })
                  EXPECT_GT (magnitude (c, k), 1e-3f) << k;
          } },
        { "Pulse Filter", 30, 100.0, saw(), 64, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // Position n removes the multiples of 65 - n: 11 and 22 go at position 54, and at
              // position 63 the spacing is down to 2.
              const Cycle c = t.getNaiveTable (54);
              EXPECT_LT (magnitude (c, 11), 1e-4f);
              EXPECT_LT (magnitude (c, 22), 1e-4f);
              EXPECT_GT (magnitude (c, 10), 1e-3f);
              const Cycle last = t.getNaiveTable (63); // every second harmonic gone
              EXPECT_LT (magnitude (last, 2), 1e-4f);
              EXPECT_GT (magnitude (last, 3), 1e-3f);
          } },
        { "Comb Filter", 31, 100.0, saw(), 64, [] (CZIRKWaveTable& t, const Cycle&)
          {
              // Position 3 takes out the first three even harmonics, 2, 4 and 6; harmonic 8 is the
              // next in line and is still there.
              const Cycle c = t.getNaiveTable (3);
              for (int k : { 2, 4, 6 })
                  EXPECT_LT (magnitude (c, k), 1e-4f) << k;
              for (int k : { 1, 3, 8 })
                  EXPECT_GT (magnitude (c, k), 1e-3f) << k;
          } },
        { "Lowpass Soft", 28, 100.0, saw(), 63, [] (CZIRKWaveTable& t, const Cycle& b)
          {
              // The softening builds up with the position, so harmonic 100 must be weaker at
              // position 1 than in the base, and weaker again at position 20.
              EXPECT_TRUE (near (t.getNaiveTable (0), b));
              EXPECT_LT (magnitude (t.getNaiveTable (1), 100), magnitude (b, 100));
              EXPECT_LT (magnitude (t.getNaiveTable (20), 100), magnitude (t.getNaiveTable (1), 100));
          } },
        { "Formants (Male)", 22, 100.0, saw(), 5, [] (CZIRKWaveTable& t, const Cycle&)
          {
              EXPECT_NEAR (peak (t.getNaiveTable (4)), 1.0f, 1e-4f) << "scaled to full range";
          } },
        { "Formants (Female)", 23, 0.0, saw(), 5, [] (CZIRKWaveTable& t, const Cycle& b)
          {
              // The gain is measured from the result itself, so the comparison below tests the
              // shape of the cycle and leaves its level free.
              const float g = peak (t.getNaiveTable (2)) / peak (b);
              Cycle want = b;
              for (auto& s : want)
                  s *= g;
              EXPECT_TRUE (near (t.getNaiveTable (2), want, 1e-3f)) << "no formant at 0: the base cycle at full range";
          } },
    };
    Fixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The second position holds a different, quiet cycle. A generator that mixed it in, or
        // started from it, would miss the expected spectrum.
        f.play ({ c.base, harmonic (7, 0.1f) }, 0, 1);
        // Lowpass Soft smooths the oscilloscope's range, here the whole cycle.
        auto result = f.run (c.mode, c.x, 0, c.mode == 28 ? N - 1 : 0);
        EXPECT_EQ (result->getNumPositions(), c.positions);
        // Both source positions were selected, so the generator has to reset the selection to
        // position 0 alone; the old range has no meaning in the new table.
        EXPECT_FALSE (result->isMultiSelect());
        EXPECT_EQ (result->getSelectedPosition(), 0);
        c.check (*result, c.base);
    }
}

TEST (NebulorApplyGenerate, KnobsLinesAndShapesChangeOnlyTheSelectedSamplesOfTheSelectedPositions)
{
    struct Case
    {
        const char* name;
        int mode;
        double x;
        // Both ends belong to the range: 100 to 299 changes 200 samples, and equal ends mean one
        // sample.
        int start, end;
        // Only the Line case sets these, as the values at its first and last sample.
        float c, d;
        // i counts from the start of the cycle, not of the range, and s is the cycle before the
        // edit. Reverse over 300..400 thus reads sample 700 - i of the untouched source.
        std::function<float (int i, const Cycle& s)> want; // inside start..end
    };
    // Phase 50 over 0..2047 has a period of 2047, not 2048: sample 0 reads sample 1023, and so
    // does sample 2047, so the last sample repeats the first. Ramp over 0..99 divides by 100 and
    // ends at 0.98, short of 1.
    const Case cases[] = {
        { "Level 100", 0, 100.0, 100, 299, 0, 0, [] (int i, const Cycle& s) { return juce::jlimit (-1.0f, 1.0f, 2.0f * s[(size_t) i]); } },
        { "Offset 10", 5, 10.0, 0, 2047, 0, 0, [] (int i, const Cycle& s) { return juce::jlimit (-1.0f, 1.0f, s[(size_t) i] + 0.1f); } },
        { "Phase 50", 1, 50.0, 0, 2047, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) ((1023 + (i % 2047)) % 2047)]; } },
        { "Bits 1", 4, 1.0, 0, 2047, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i] >= 0.0f ? 1.0f : -1.0f; } },
        { "Smooth 0", 8, 0.0, 0, 2047, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i]; } },
        { "Clean 100", 9, 100.0, 0, 2047, 0, 0, [] (int i, const Cycle& s)
          {
              // The gain follows the distance to the nearer end of the cycle: 0 at samples 0 and
              // 2047, and 1023 / 1023.5 at the two middle samples, 1023 and 1024.
              const int a = std::min (i, 2047 - i);
              return a <= 1023 ? (float) a / 1023.5f * s[(size_t) i] : s[(size_t) i];
          } },
        { "Connect 0", 10, 0.0, 100, 200, 0, 0, [] (int i, const Cycle& s)
          { return s[100] + (s[200] - s[100]) * (float) (i - 100) / 100.0f; } },
        { "Line", 11, 0.0, 0, 100, -0.5f, 0.5f, [] (int i, const Cycle&) { return -0.5f + (float) i / 100.0f; } },
        { "Zeros", 33, 0.0, 10, 20, 0, 0, [] (int, const Cycle&) { return 0.0f; } },
        { "Square", 37, 0.0, 0, 99, 0, 0, [] (int i, const Cycle&) { return i < 50 ? 1.0f : -1.0f; } },
        { "Ramp", 39, 0.0, 0, 99, 0, 0, [] (int i, const Cycle&) { return 2.0f * (float) i / 100.0f - 1.0f; } },
        { "Invert", 41, 0.0, 300, 400, 0, 0, [] (int i, const Cycle& s) { return -s[(size_t) i]; } },
        { "Reverse", 42, 0.0, 300, 400, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) (700 - i)]; } },
        // A range of one sample has no period, half period or slope: nothing changes.
        { "Phase on one sample", 1, 30.0, 500, 500, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i]; } },
        { "Triangle on one sample", 38, 0.0, 500, 500, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i]; } },
        { "Arc connect on one sample", 43, 0.0, 500, 500, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i]; } },
        { "Ramp connect on one sample", 44, 0.0, 500, 500, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i]; } },
        { "Bits 0", 4, 0.0, 0, 2047, 0, 0, [] (int i, const Cycle& s) { return s[(size_t) i] >= 0.0f ? 1.0f : -1.0f; } },
    };
    Fixture f;
    // Four different cycles, so that a result written to the wrong position cannot pass for the
    // right one.
    const std::vector<Cycle> cycles = { harmonic (2, 0.3f), harmonic (1, 0.7f), saw(), harmonic (3, 0.6f) };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.play (cycles, 1, 2);
        auto result = f.run (c.mode, c.x, c.start, c.end, c.c, c.d);
        for (int p = 0; p < 4; ++p)
        {
            const Cycle s = cycles[(size_t) p], w = result->getNaiveTable (p);
            if (p == 0 || p == 3)
            {
                EXPECT_TRUE (near (w, s)) << "position " << p << " was not selected";
                continue;
            }
            // The expectation starts as the whole source cycle and is changed inside the range
            // only, so a sample altered outside start..end fails as well.
            Cycle want = s;
            for (int i = c.start; i <= c.end; ++i)
                want[(size_t) i] = c.want (i, s);
            EXPECT_TRUE (near (w, want, 2e-4f)) << "position " << p;
        }
    }

    // Snap fits the changed range to its zero crossings; Bits at 32 is neutral and is not fitted.
    f.play (cycles, 1, 1);
    f.wt.snap = true;
    auto result = f.run (4, 32.0, 100, 900);
    EXPECT_TRUE (near (result->getNaiveTable (1), cycles[1], 1e-6f));
    // The neutral edit before left the cycle as it was, so the offset is expected on the original
    // samples. An amount of 5 adds 0.05, and with a peak of 0.7 nothing reaches the limit of 1.
    result = f.run (5, 5.0, 100, 900);
    Cycle want = cycles[1];
    for (int i = 100; i <= 900; ++i)
        want[(size_t) i] += 0.05f;
    // The same fitting function builds the expectation, so this shows that Snap applies it to the
    // changed range, in its rotating form. What the fit itself does is tested on its own below.
    ZIRKWaveTableEditorComponent::fitToZeroCrossings (want.data(), 100, 900, true);
    EXPECT_TRUE (near (result->getNaiveTable (1), want, 1e-6f));
    f.wt.snap = false;
}

TEST (NebulorApplyGenerate, FittingARangeToItsZeroCrossings)
{
    // A sine that starts a quarter period late: its first crossing after 0 is at 512.
    Cycle w ((size_t) N);
    for (int i = 0; i < N; ++i)
        w[(size_t) i] = (float) std::cos (twoPi * i / N);
    // A copy is rotated because the fit works in place, while the checks need the untouched w.
    Cycle rotated = w;
    ZIRKWaveTableEditorComponent::fitToZeroCrossings (rotated.data(), 0, N - 1, true);
    // A pair counts as a crossing unless both samples lie strictly on the same side, so an exact
    // zero counts. It reads j + 1, so j may be at most N - 2.
    auto crosses = [&] (int j) { return ! ((w[(size_t) j] > 0.0f && w[(size_t) j + 1] > 0.0f)
                                         || (w[(size_t) j] < 0.0f && w[(size_t) j + 1] < 0.0f)); };
    // Sample 512 is the cosine of a quarter turn, which rounds to a tiny positive number. The pair
    // 511 and 512 is therefore still positive, and 512 with 513 is the first to change sign. The
    // search has no bound and relies on w having a crossing.
    int firstCrossing = 1;
    while (! crosses (firstCrossing))
        ++firstCrossing;
    EXPECT_EQ (firstCrossing, 512);
    // The rotation wraps and loses no sample: index 0 holds the old sample 512, and index 1536 the
    // old sample 0.
    for (int j = 0; j < N; ++j)
        ASSERT_EQ (rotated[(size_t) j], w[(size_t) ((firstCrossing + j) % N)]) << j;
    EXPECT_LT (std::abs (rotated[0]), 0.01f);

    // Stretching spreads the part between the first and the last crossing over the range.
    Cycle stretched = w;
    ZIRKWaveTableEditorComponent::fitToZeroCrossings (stretched.data(), 0, N - 1, false);
    // The crossings lie near 512 and 1536, so after stretching both ends of the range sit near
    // zero, where the cosine started and ended near 1. The peak check rules out overshoot from
    // resampling.
    EXPECT_LT (std::abs (stretched[0]), 0.01f);
    EXPECT_LT (std::abs (stretched[N - 1]), 0.01f);
    EXPECT_LT (peak (stretched), 1.0f + 1e-6f);
}

TEST (NebulorApplyGenerate, JobsRunOneAtATimeAndNeverReachAnEditorThatIsGone)
{
    Fixture f;
    f.play ({ saw(), harmonic (1, 0.5f) }, 0, 1);
    // Kept to compare the table object itself later on, not just its contents.
    const auto before = f.bank.getWavetable();

    // While another wavetable job holds the slot, a new one is dropped.
    {
        // Holds the job slot until the end of this block; leaving the block gives it back.
        ZIRKWavetableJobs::Admission other;
        ASSERT_TRUE (other);
        // The start still reports true although the job will be dropped, so the return value does
        // not prove that an edit took place. The missing changed table does.
        EXPECT_TRUE (f.wt.startApplyOrGenerate (12, 0.0, 0, 0, 0, 0, nullptr, true));
        waitForJobs (f.wt);
        EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
    }

    // A table handed in is edited in place and becomes the generator base, the bank untouched.
    auto own = f.makeTable ({ harmonic (1, 0.25f) });
    // The last argument is false here, and the result is read straight after the call without
    // waiting for a job.
    f.wt.applyOrGenerate (12, 0.0, 0, 0, 0, 0, own, false);
    EXPECT_NEAR (peak (own->getNaiveTable (0)), 1.0f, 1e-6f);
    // The base holds the cycle as it was before normalizing, at 0.25, while the table handed in
    // now peaks at 1.
    EXPECT_NEAR (peak (f.wt.getGeneratorBaseWavetable()->getNaiveTable (0)), 0.25f, 1e-6f);
    EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
    EXPECT_EQ (f.bank.getWavetable(), before);

    // A job started after the editor let go of its jobs does nothing.
    f.wt.getJobLiveness().revoke();
    EXPECT_TRUE (f.wt.startApplyOrGenerate (20, 50.0, 0, 0, 0, 0, nullptr, true));
    // The checks that follow look for something that must not happen, so there is no event to wait
    // for; the pause gives a stray job time to show itself.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
    EXPECT_EQ (f.bank.getRunningEditCount(), 0);
    EXPECT_EQ (ZIRKWavetableJobs::running(), 0);
}

TEST (NebulorApplyGenerate, ClosingTheEditorWaitsForARunningJobAndTheBankGetsItsResult)
{
    auto e = std::make_unique<OpenEditor>();
    // The bank belongs to the processor and stays valid after the editor is deleted. The reference
    // wt below does not, and is not used after that point.
    auto& bank = e->processor->getEngine().getPoly().getOscillatorBank (0);
    auto& wt = *e->editor->getMainComponent()->getWaveTableEditor();
    ASSERT_TRUE (wt.startApplyOrGenerate (18, 40.0, 0, 0, 0, 0, nullptr, true));
    // Waits up to 1000 x 200 microseconds, about 0.2 s, for the worker to take the job. Deleting
    // the editor sooner would test a job that had not started.
    for (int i = 0; i < 1000 && ZIRKWavetableJobs::running() == 0; ++i)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    ASSERT_EQ (ZIRKWavetableJobs::running(), 1) << "the job had not begun";
    // The processor has to be told before the editor is deleted, as JUCE requires, so that it
    // gives up its own pointer. The pointer in e is cleared afterwards for the same reason.
    e->processor->editorBeingDeleted (e->editor);
    delete e->editor;
    e->editor = nullptr;
    // The editor's destructor has returned: no job of it runs on, and the one it waited for
    // handed its 256 positions to the bank.
    EXPECT_EQ (ZIRKWavetableJobs::running(), 0);
    EXPECT_EQ (bank.getRunningEditCount(), 0);
    auto changed = bank.getChangedWavetable();
    ASSERT_NE (changed, nullptr);
    EXPECT_EQ (changed->getNumPositions(), 256);
}

TEST (NebulorApplyGenerate, APatchLoadedWhileAJobRunsKeepsTheLoadedTables)
{
    Fixture f;
    juce::MemoryBlock state;
    // The state is saved before any case edits a table, so each case reloads the same patch.
    f.e.processor->getStateInformation (state);
    struct Case
    {
        const char* name;
        // A function, so that the job starts only after the tables are in place and the lock is
        // held.
        std::function<bool()> start;
    };
    const Case cases[] = {
        { "Normalize (Each)", [&] { return f.wt.startApplyOrGenerate (13, 0.0, 0, 0, 0, 0, nullptr, true); } },
        { "a frequency-domain edit", [&]
          {
              ZIRKWaveTableEditorComponent::FreqDomainBinList list;
              list.push_back ({ 0, f.bank.getWavetable()->getFreqDomainBuffer (0) });
              return f.wt.startFreqDomainJob (std::move (list), true);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.play ({ harmonic (1, 0.25f), harmonic (2, 0.5f) }, 0, 1);
        // The job's target is the bank's editable copy; holding its lock keeps the job at its first store.
        auto target = f.bank.getEditableWavetable (false, false);
        // Held through a pointer so that it can be released in the middle of the scope. It is
        // declared after target, so if an ASSERT returns early the lock is released before this
        // reference to the table goes.
        auto hold = std::make_unique<juce::ScopedLock> (target->getLock());
        ASSERT_TRUE (c.start());
        for (int i = 0; i < 500 && f.bank.getRunningEditCount() == 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_EQ (f.bank.getRunningEditCount(), 1) << "the job had not begun";
        // The running count shows that the job has begun, not how far it has come; the extra pause
        // gives it time to reach the lock.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

        // The patch is loaded while the job is stuck halfway, which is the overlap under test.
        // Once the lock is released the job finishes against a bank that has moved on, and its
        // result must be discarded.
        f.e.processor->setStateInformation (state.getData(), (int) state.getSize());
        const auto loaded = f.bank.getWavetable();
        ASSERT_NE (loaded, nullptr);
        hold.reset();
        waitForJobs (f.wt);
        EXPECT_EQ (f.bank.getRunningEditCount(), 0);
        EXPECT_EQ (f.bank.getChangedWavetable().get(), nullptr) << "the old patch's edit would replace the loaded table";
        // A block is played before the comparison, so that a table swapped in during playback
        // would be noticed too.
        playBlock (*f.e.processor);
        EXPECT_EQ (f.bank.getWavetable().get(), loaded.get());
    }
}
