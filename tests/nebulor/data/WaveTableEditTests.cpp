/*
 * Edits wavetable cycles through CZIRKWaveTable and checks what each edit leaves behind. Cycles
 * enter as samples, as a spectrum or as a loaded source, and are read back through getNaiveTable
 * or the fields of a position. The band tables are a second stage, built at once or left marked
 * for later. The static shape functions work on plain vectors and never touch the fixture's wt.
 */
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

using wttest::N;

namespace
{
// host must stay declared before wt: members are constructed in declaration order, and wt takes
// host in its constructor.
struct Edits : ::testing::Test
{
    wttest::Host host;
    CZIRKWaveTable wt { host };
    // i must name a position that addPositions or a load has already made.
    CZIRKWaveTablePosition& position (int i)
    {
        CZIRKWaveTablePosition* p = nullptr;
        EXPECT_TRUE (wt.getPosition (i, p));
        return *p;
    }
};
} // namespace

TEST_F (Edits, SetNaiveTableBuildsNowOrLazily)
{
    wt.addPositions (2);
    ASSERT_TRUE (position (0).isInitial);
    // The third argument decides when the bands are built: true fills their tables in this call,
    // false leaves them empty with regenerate set. Either way the cycle itself is stored and dirty
    // ends up false.
    wt.setNaiveTable (0, wttest::sine (4), true, 0);
    wt.setNaiveTable (1, wttest::sine (4), false, 0);
    for (int i : { 0, 1 })
    {
        EXPECT_FALSE (position (i).isInitial);
        EXPECT_FALSE (position (i).dirty);
        EXPECT_EQ (position (i).naiveTable, wttest::sine (4));
        ASSERT_GT (position (i).numWaveTableFreqs, 1);
    }
    for (const auto& band : position (0).wavetableFreqs)
    {
        EXPECT_FALSE (band.regenerate);
        EXPECT_EQ (band.table.size(), (size_t) N);
    }
    for (const auto& band : position (1).wavetableFreqs)
    {
        EXPECT_TRUE (band.regenerate);
        EXPECT_TRUE (band.table.empty());
    }
}

TEST_F (Edits, SpectrumEditsGiveTheCycle)
{
    wt.addPositions (2);
    std::vector<std::complex<float>> spectrum ((size_t) N);
    // An imaginary 0.25 in bin 1 has to come back as a cosine of amplitude 1, which pins both the
    // phase and the scaling of the conversion.
    spectrum[1] = { 0.0f, 0.25f };
    wt.setFreqDomainTables (0, spectrum, true, false, 0);
    const auto& cycle = wt.getNaiveTable (0);
    for (int n = 0; n < N; n += 64)
        EXPECT_NEAR (cycle[(size_t) n], std::cos (2.0 * juce::MathConstants<double>::pi * n / N), 1e-4) << n;

    std::vector<std::complex<float>> silent ((size_t) N);
    wt.setFreqDomainTables (1, silent, true, false, 0);
    // The comparison fails on NaN too, which is what scaling silence by its own zero peak would
    // give.
    for (float v : wt.getNaiveTable (1))
        ASSERT_EQ (v, 0.0f);
}

TEST_F (Edits, SqueezeAndStretch)
{
    const auto source = wttest::ramp();
    // (257 - a) · 7.9688716 is 2048 at a = 0: the whole cycle at step 1.
    const auto same = CZIRKWaveTable::squeezeCycle (source, 0.0f);
    for (int n = 0; n < N; ++n)
        ASSERT_NEAR (same[(size_t) n], source[(size_t) n], 1e-5f);

    // At 256 the length is (257 - 256) · 7.9688716, about 7.97 samples, so from index 7 on the
    // result must be exactly zero.
    const auto tiny = CZIRKWaveTable::squeezeCycle (source, 256.0f);
    EXPECT_EQ (std::count_if (tiny.begin() + 7, tiny.end(), [] (float v) { return v != 0.0f; }), 0);

    const std::vector<float> flat ((size_t) N, 0.3f);
    for (float v : CZIRKWaveTable::stretchCycle (flat, 40.0f))
        ASSERT_EQ (v, 0.0f);

    const auto stretched = CZIRKWaveTable::stretchCycle (source, 0.0f);
    const float p = 2047.0f * 2048.0f * 0.0004885198f; // the last sample reads past the end: wraps to 0
    EXPECT_NEAR (stretched[2047], source[(size_t) ((int) p % N)], 0.01f);
}

TEST_F (Edits, GeneratedWaveforms)
{
    std::vector<float> t ((size_t) N, 0.5f);
    CZIRKWaveTable::generateWaveform (t.data(), 4);
    // Shape 4 leaves the buffer as it was: all N samples still hold the 0.5 they were filled with.
    EXPECT_EQ (std::count (t.begin(), t.end(), 0.5f), N);

    CZIRKWaveTable::generateWaveform (t.data(), 2);
    EXPECT_FLOAT_EQ (t[0], 0.0f);
    EXPECT_FLOAT_EQ (t[512], 1.0f);
    EXPECT_FLOAT_EQ (t[1536], -1.0f);

    CZIRKWaveTable::generateWaveform (t.data(), 1);
    EXPECT_FLOAT_EQ (t[0], 0.0f);
    EXPECT_NEAR (t[1023], 1.0f, 1e-3f);
    // The jump from 1 to -1 falls between samples 1023 and 1024, the middle of the 2048-sample
    // cycle.
    EXPECT_NEAR (t[1024], -1.0f, 1e-3f);

    CZIRKWaveTable::generateWaveform (t.data(), 5);
    EXPECT_FLOAT_EQ (t[512], 0.5f);
    EXPECT_LT (t[1536], -0.99f);
}

TEST_F (Edits, FillFromALoadedSource)
{
    CZIRKWaveTable::SampleSource source;
    source.numCycles = 3;
    source.name = "loaded";
    // Cycles lie end to end in one vector, so numCycles must match the number pushed. Cycle c
    // holds sine (c + 1), hence sine (3) at position 2.
    for (int c = 0; c < 3; ++c)
        for (float v : wttest::sine (c + 1))
            source.samples.push_back (v);
    ASSERT_TRUE (wt.setFromSampleArrays (source, 0));
    EXPECT_EQ (wt.getNumPositions(), 3);
    EXPECT_EQ (wt.getWaveTableName(), "loaded");
    EXPECT_EQ (wt.getNaiveTable (2), wttest::sine (3));
    EXPECT_EQ (position (2).maxHarmonics, 3);
}
