#include <gtest/gtest.h>

#include "FilterTestVoices.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <limits>

namespace
{
using filtertest::Output;
using filtertest::Voices;
using Values = CZIRKFilterBlock::SlotValues;

constexpr double pi = 3.14159265358979323846;
constexpr int block = 256;

struct Fixture
{
    Fixture (int numVoices, double rate = 48000.0) : voices (numVoices, block, rate) { fb.init(); }

    Output run (const Values& v, int n = block, int start = 0)
    {
        Output out (block);
        fb.processFilter (&voices, v, voices.environment(), 0, out.get(), start, n, false, nullptr, false);
        return out;
    }

    Voices voices;
    CZIRKFilterBlock fb;
};

float noise (int i)
{
    unsigned s = (unsigned) i * 1664525u + 1013904223u;
    s ^= s >> 13;
    s *= 2654435761u;
    return ((float) (s & 0xffff) / 32768.0f - 1.0f) * 4.0f;
}

// Gain in dB of one voice's path for a sine at freq, after the filter has settled.
double measureGainDb (int type, float cutoff, double freq, float scale = 100.0f, double rate = 48000.0)
{
    Fixture f (1, rate);
    Values v;
    v.type = type;
    v.cutoff = cutoff;
    v.scale = scale;
    v.envelopeAmount = 0.0f;
    double inPower = 0.0, outPower = 0.0;
    long t = 0;
    for (int call = 0; call < 80; ++call)
    {
        for (int i = 0; i < block; ++i, ++t)
        {
            const float x = (float) (0.25 * std::sin (2.0 * pi * freq * (double) t / rate));
            f.voices.buffers[0][0][(size_t) i] = f.voices.buffers[0][1][(size_t) i] = x;
        }
        auto out = f.run (v);
        if (call >= 40)
            for (int i = 0; i < block; ++i)
            {
                const double x = 0.25 * std::sin (2.0 * pi * freq * (double) (t - block + i) / rate);
                inPower += x * x;
                outPower += (double) out.l[(size_t) i] * out.l[(size_t) i];
            }
    }
    return 10.0 * std::log10 (outPower / inPower);
}

bool allFinite (const std::vector<float>& v, float limit)
{
    for (float x : v)
        if (! (std::fabs (x) <= limit))
            return false;
    return true;
}
} // namespace

TEST (FilterBlock, EveryTypeStaysFiniteAtExtremeSettings)
{
    struct Extreme { float cutoff, resonance, drive, scale, gain; };
    const Extreme extremes[] = { { 28000.0f, 100.0f, 20.0f, 200.0f, 200.0f },
                                 { 20.0f, 100.0f, -20.0f, 0.0f, 200.0f },
                                 { 3000.0f, 100.0f, 20.0f, 0.0f, 200.0f } };
    for (int type = 0; type < 62; ++type)
        for (const auto& e : extremes)
        {
            SCOPED_TRACE (filterTypeNames[type] + " cutoff " + juce::String (e.cutoff) + " drive " + juce::String (e.drive));
            Fixture f (3);
            Values v { type, e.drive, 1, 100.0f, e.cutoff, e.resonance, e.scale, e.gain };
            bool ok = true;
            for (int call = 0; call < 24 && ok; ++call)
            {
                for (int voice = 0; voice < 3; ++voice)
                    for (int i = 0; i < block; ++i)
                    {
                        // noise, a full-scale square and a voice that falls silent
                        const int t = call * block + i;
                        const float x = voice == 0 ? noise (t) : voice == 1 ? ((t / 37) % 2 ? 1.0f : -1.0f) : (call < 4 ? noise (t) : 0.0f);
                        f.voices.buffers[(size_t) voice][0][(size_t) i] = x;
                        f.voices.buffers[(size_t) voice][1][(size_t) i] = -x;
                    }
                auto out = f.run (v);
                // Each voice is held below the runaway level, so the sum of three is too.
                const float sumLimit = 3.0f * CZIRKFilterBlock::runawayLevel;
                ok = allFinite (out.l, sumLimit) && allFinite (out.r, sumLimit);
                for (int voice = 0; voice < 3 && ok; ++voice)
                    ok = allFinite (f.voices.buffers[(size_t) voice][0], CZIRKFilterBlock::runawayLevel)
                      && allFinite (f.voices.buffers[(size_t) voice][1], CZIRKFilterBlock::runawayLevel);
            }
            EXPECT_TRUE (ok);
        }
}

TEST (FilterBlock, CornerAndPassbandGains)
{
    struct Case { int type; float cutoff; double freq; double expectedDb; double tolerance; float scale; };
    const Case cases[] = {
        { 17, 2000.0f, 1000.0, -3.01, 0.3, 100.0f },  // BQF LPF 6 runs at 4x on half the cutoff
        { 17, 2000.0f, 100.0, 0.0, 0.2, 100.0f },
        { 18, 1000.0f, 1000.0, -3.01, 0.3, 100.0f },  // BQF HPF 6 keeps its cutoff
        { 18, 1000.0f, 12000.0, 0.0, 0.2, 100.0f },
        { 49, 1000.0f, 1001.0, -3.01, 0.3, 100.0f },  // SVF LPF 12: corner at cutoff + 1
        { 21, 1000.0f, 30.0, 6.02, 0.2, 100.0f },     // BQF LOWSHELF 6: scale 100 = linear gain 2
        { 21, 1000.0f, 30.0, 20.0 * std::log10 (2.0 / 101.0), 0.3, 0.0f },
        { 22, 1000.0f, 15000.0, 6.02, 0.3, 100.0f },  // BQF HIGHSHELF 6
        { 0, 2000.0f, 100.0, 0.0, 0.5, 100.0f },      // DQF LPF 12 through the 2:1 decimator
    };
    for (const auto& c : cases)
        EXPECT_NEAR (measureGainDb (c.type, c.cutoff, c.freq, c.scale), c.expectedDb, c.tolerance)
            << filterTypeNames[c.type] << " at " << c.freq << " Hz";
}

TEST (FilterBlock, EnvelopeAmountScalesTheCutoff)
{
    struct Case { float amount; float expectedCutoff; };
    const Case cases[] = { { 0.0f, 4000.0f }, { 100.0f, 1000.0f }, { -100.0f, 3000.0f }, { 50.0f, 2500.0f } };
    for (const auto& c : cases)
    {
        Fixture f (1);
        f.voices.envelope[0] = 0.25f;
        Values v;
        v.type = 18; // BQF HPF 6: 1x, cutoff used as it is
        v.cutoff = 4000.0f;
        v.envelopeAmount = c.amount;
        f.run (v, 32);

        FilterCoefficients expected;
        expected.prepare (48000.0, 1, 440.0);
        expected.make (c.expectedCutoff, 0.7071067811865476f, 1, 20, 2.0f);
        const auto& got = f.voices.filters[0]->getCoefficients (0);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR (got.C[k], expected.C[k], 1.0e-5f) << "amount " << c.amount << " coefficient " << k;
    }
}

// Modulation is read at the first sample of each 32-sample cell; a call that begins inside a
// cell goes on with what the cell read.
TEST (FilterBlock, ChunksOfThirtyTwoReadModulationPerChunk)
{
    Fixture f (2);
    f.voices.fill (0, noise, block);
    f.voices.fill (1, noise, block);
    Values v;
    v.type = 25;
    const auto cutoffReads = [&f]
    {
        std::vector<int> samples;
        for (const auto& r : f.voices.reads)
            if (r.destination == CZIRKFilterBlock::destinationFor (CZIRKFilterBlock::destCutoff, 0))
                samples.push_back (r.sample);
        f.voices.reads.clear();
        return samples;
    };
    f.run (v, 33, 64);
    EXPECT_EQ (cutoffReads(), (std::vector<int> { 64, 64, 96, 96 }));

    f.run (v, 20, 100);
    EXPECT_EQ (cutoffReads(), (std::vector<int> {}));
    f.run (v, 40, 120);
    EXPECT_EQ (cutoffReads(), (std::vector<int> { 128, 128 }));

    f.run (v, 0);
    EXPECT_TRUE (f.voices.reads.empty());
}

// A reset pass (after init, a type change or a voice-count change) restarts the lane filters and
// is heard: the sum it writes is what the same call gives after a silent reset pass, so a note
// that starts in the first block sounds as one that starts a block later.
TEST (FilterBlock, AResetPassWritesTheSumAFilterStartedBeforeWouldWrite)
{
    for (int type : { 18, 17, 25, 49, 6, 9, 41, 44, 56 })
    {
        SCOPED_TRACE (filterTypeNames[type]);
        Values v;
        v.type = type;
        v.cutoff = 1500.0f;
        v.resonance = 30.0f;
        const auto fillBoth = [] (Fixture& f) { f.voices.fill (0, noise, block); f.voices.fill (1, noise, block); };

        Fixture reset (2), settled (2);
        fillBoth (reset);
        const auto first = reset.run (v); // the first call after init is a reset pass
        settled.run (v);                  // its reset pass on silence
        fillBoth (settled);
        const auto later = settled.run (v);
        double power = 0.0, difference = 0.0;
        for (size_t i = 0; i < (size_t) block; ++i)
            for (const auto& [a, b] : { std::pair { first.l[i], later.l[i] }, std::pair { first.r[i], later.r[i] } })
            {
                power += (double) b * b;
                difference += ((double) a - b) * ((double) a - b);
            }
        EXPECT_GT (power, 1.0e-3);
        EXPECT_LT (std::sqrt (difference / power), 1.0e-4);
        EXPECT_NE (first.l[100], 2.0f * noise (100)); // filtered, not passed through
    }
}

TEST (FilterBlock, TypeChangeAndVoiceCountChangeRestartTheFiltersAndStayAudible)
{
    Fixture f (2);
    Values v;
    v.type = 18;
    v.cutoff = 200.0f;
    const auto fillBoth = [&f] { f.voices.fill (0, noise, block); f.voices.fill (1, noise, block); };
    fillBoth();
    f.run (v);
    fillBoth();
    f.run (v);

    // A restart from rest: the same as a fresh block that meets the new type first.
    v.type = 26;
    fillBoth();
    const auto changed = f.run (v);
    Fixture fresh (2);
    fresh.voices.fill (0, noise, block);
    fresh.voices.fill (1, noise, block);
    const auto expected = fresh.run (v);
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR (changed.l[(size_t) i], expected.l[(size_t) i], 1.0e-4f) << i;
    EXPECT_NE (changed.l[100], 0.0f);

    f.fb.requestReset (0);
    fillBoth();
    const auto requested = f.run (v);
    EXPECT_FALSE (f.fb.isResetRequested (0));
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR (requested.l[(size_t) i], expected.l[(size_t) i], 1.0e-4f) << i;
}

// The comb, ladder and Korg families filter their voices in a reset pass too: a note that starts
// in one sounds as one that starts after a quiet reset pass, not as its dry input.
TEST (FilterBlock, DirectFamiliesFilterTheirVoicesInAResetPass)
{
    for (int type : { 58, 59, 60 })
    {
        SCOPED_TRACE (filterTypeNames[type]);
        Values v;
        v.type = type;
        Fixture inReset (2), afterReset (2);
        // A note start restarts its voice's filter, before the pass or after the quiet one.
        for (int voice = 0; voice < 2; ++voice)
        {
            inReset.voices.getFilter (voice, 0)->initFilter();
            inReset.voices.fill (voice, noise, block);
        }
        const auto first = inReset.run (v);

        afterReset.run (v);
        for (int voice = 0; voice < 2; ++voice)
        {
            afterReset.voices.getFilter (voice, 0)->initFilter();
            afterReset.voices.fill (voice, noise, block);
        }
        const auto second = afterReset.run (v);

        EXPECT_NE (first.l[17], 2.0f * noise (17));
        float worst = 0.0f;
        for (int i = 0; i < block; ++i)
            worst = std::max ({ worst, std::abs (first.l[(size_t) i] - second.l[(size_t) i]),
                                std::abs (first.r[(size_t) i] - second.r[(size_t) i]) });
        // The ladder glides from the cutoff it last had, which the quiet pass moved.
        if (type != 59)
            EXPECT_LE (worst, 1.0e-6f);
        EXPECT_GT (std::abs (second.l[100]) + std::abs (second.l[200]), 1.0e-4f);
    }
}

TEST (FilterBlock, VoiceCountLimitsTheVoicesFiltered)
{
    Fixture f (8);
    Values v;
    v.type = 18;
    for (int voice = 0; voice < 8; ++voice)
        f.voices.fill (voice, noise, block);
    auto env = f.voices.environment();
    env.voiceCount = 4;
    for (int call = 0; call < 2; ++call)
    {
        Output out (block);
        f.fb.processFilter (&f.voices, v, env, 0, out.get(), 0, block, false, nullptr, false);
    }
    EXPECT_NE (f.voices.buffers[3][0][50], noise (50));
    EXPECT_EQ (f.voices.buffers[4][0][50], noise (50));
    EXPECT_EQ (f.voices.buffers[7][1][50], noise (50));
}

TEST (FilterBlock, RunawayOrNanVoiceIsResetAndNeverReachesTheOutput)
{
    const int types[] = { 0, 9, 17, 41, 49, 60, 58 };
    for (int type : types)
    {
        SCOPED_TRACE (filterTypeNames[type]);
        Fixture f (3);
        Values v;
        v.type = type;
        v.cutoff = 1500.0f;
        v.resonance = 60.0f;
        const auto fillAll = [&f] { for (int voice = 0; voice < 3; ++voice) f.voices.fill (voice, noise, block); };

        fillAll();
        f.run (v);
        fillAll();
        f.run (v);

        fillAll();
        f.voices.buffers[1][0][10] = std::numeric_limits<float>::quiet_NaN();
        f.voices.buffers[1][1][11] = 1.0e30f;
        auto bad = f.run (v);
        EXPECT_TRUE (allFinite (bad.l, CZIRKFilterBlock::runawayLevel));
        EXPECT_TRUE (allFinite (bad.r, CZIRKFilterBlock::runawayLevel));
        EXPECT_TRUE (allFinite (f.voices.buffers[1][0], CZIRKFilterBlock::runawayLevel));
        EXPECT_NE (f.voices.buffers[0][0][200], 0.0f); // the healthy voices still sound

        // Clean input again: the reset voice comes back with finite, audible output.
        for (int call = 0; call < 3; ++call)
        {
            fillAll();
            auto out = f.run (v);
            EXPECT_TRUE (allFinite (out.l, CZIRKFilterBlock::runawayLevel));
        }
        float energy = 0.0f;
        for (float x : f.voices.buffers[1][0])
            energy += x * x;
        EXPECT_TRUE (std::isfinite (energy));
        EXPECT_GT (energy, 0.0f);
    }
}

TEST (FilterBlock, Sse2AndScalarKernelsAgree)
{
    if (! CZIRKFilterKernels::hasSse2())
        GTEST_SKIP() << "no SSE2 on this machine";

    for (int type = 0; type < 58; ++type)
        for (float drive : { 0.0f, 9.0f })
        {
            SCOPED_TRACE (filterTypeNames[type] + " drive " + juce::String (drive));
            Fixture a (5), b (5);
            a.fb.setImplementation (CZIRKFilterKernels::Implementation::scalar);
            b.fb.setImplementation (CZIRKFilterKernels::Implementation::sse2);
            Values v { type, drive, 1, 0.0f, 2500.0f, 70.0f, 150.0f, 100.0f };
            double maxDiff = 0.0, maxLevel = 0.0;
            for (int call = 0; call < 6; ++call)
            {
                for (int voice = 0; voice < 5; ++voice)
                {
                    a.voices.fill (voice, noise, block);
                    b.voices.fill (voice, noise, block);
                }
                v.cutoff = 2500.0f + 300.0f * (float) call; // keeps the coefficients gliding
                auto oa = a.run (v);
                auto ob = b.run (v);
                for (int i = 0; i < block; ++i)
                {
                    maxDiff = std::max (maxDiff, (double) std::fabs (oa.l[(size_t) i] - ob.l[(size_t) i]));
                    maxLevel = std::max (maxLevel, (double) std::fabs (oa.l[(size_t) i]));
                }
            }
            // Without the rational shaper both run the same float operations; with it the
            // approximate reciprocal differs by at most 1.5 x 2^-12 per sample.
            const bool rationalShaper = drive != 0.0f && (type < 10 || type > 16);
            EXPECT_LE (maxDiff, (rationalShaper ? 2.0e-2 : 1.0e-5) * std::max (1.0, maxLevel));
        }
}

TEST (FilterBlock, RendersWithoutAllocating)
{
    Fixture f (5);
    f.voices.recordReads = false;
    Output out (block);
    for (int type = 0; type < 62; ++type)
    {
        Values v;
        v.type = type;
        v.resonance = 50.0f;
        size_t allocations = 0;
        for (int call = 0; call < 3; ++call)
        {
            for (int voice = 0; voice < 5; ++voice)
                f.voices.fill (voice, noise, block);
            testsupport::ScopedAllocationCounter counter;
            f.fb.processFilter (&f.voices, v, f.voices.environment(), 0, out.get(), 0, 100, false, nullptr, false);
            allocations += counter.allocations();
        }
        EXPECT_EQ (allocations, 0u) << filterTypeNames[type];
    }
}

TEST (FilterBlock, DisplayModeFiltersTheOutputBufferInPlace)
{
    CZIRKFilterBlock fb;
    fb.init();
    struct DisplayFilters
    {
        CZIRKVcf f[3] { CZIRKVcf (nullptr, -1, 0), CZIRKVcf (nullptr, -1, 1), CZIRKVcf (nullptr, -1, 2) };
    };
    auto holder = std::make_unique<DisplayFilters>();
    CZIRKVcf* display = holder->f;
    for (int i = 0; i < 3; ++i)
    {
        display[i].initFilter();
        display[i].prepareToPlay (48000.0, 440.0);
    }
    Values v;
    v.type = 18; // BQF HPF 6 at 1x
    v.cutoff = 5000.0f;
    const CZIRKFilterBlock::Environment env { 48000.0, 440.0, 32 };

    for (int call = 0; call < 2; ++call)
    {
        Output out (block);
        for (int i = 0; i < block; ++i)
            out.l[(size_t) i] = out.r[(size_t) i] = 0.5f; // DC: a high-pass removes it
        fb.processFilter (nullptr, v, env, 1, out.get(), 0, block, true, display, false);
        if (call == 0)
        {
            EXPECT_EQ (out.l[200], 0.5f); // reset pass: no sum written
        }
        else
        {
            EXPECT_NEAR (out.l[200], 0.0f, 1.0e-3f);
        }
    }
    EXPECT_EQ (display[0].getCoefficients (0).C[0], 0.0f); // only the slot's own display filter ran
}
