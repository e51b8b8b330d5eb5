/*
 * Checks how a wavetable position turns one naive cycle into band-limited tables. Setting a cycle
 * computes its spectrum, finds the highest harmonic present and lays out a series of bands, each
 * with fewer harmonics and a higher range top than the one before. Tables are either synthesised
 * at once or left marked for regeneration. The fixture gives each test its own host, which
 * supplies the FFT, and an empty wavetable.
 */
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

using wttest::N;

namespace
{
struct BandTables : ::testing::Test
{
    wttest::Host host;
    // The wavetable is built from the host, so the host has to be declared first.
    CZIRKWaveTable wt { host };

    CZIRKWaveTablePosition& position (int i)
    {
        CZIRKWaveTablePosition* p = nullptr;
        EXPECT_TRUE (wt.getPosition (i, p));
        return *p;
    }

    // Lists the harmonic limit of each band in use, richest band first. The count comes from
    // numWaveTableFreqs, not from the size of the band container.
    std::vector<int> limits (int i)
    {
        std::vector<int> out;
        const auto& p = position (i);
        for (int b = 0; b < p.numWaveTableFreqs; ++b)
            out.push_back (p.wavetableFreqs[(size_t) b].numHarmonics);
        return out;
    }
};

std::vector<float> harmonicsUpTo (int highest)
{
    std::vector<float> t ((size_t) N, 0.0f);
    // Each sine is scaled by 1 / highest, so the sum stays within -1..1 however many harmonics are
    // added.
    for (int h = 1; h <= highest; ++h)
        for (int n = 0; n < N; ++n)
            t[(size_t) n] += (float) std::sin (2.0 * juce::MathConstants<double>::pi * h * n / N) / (float) highest;
    return t;
}
} // namespace

TEST_F (BandTables, SilentPositionHasOneSilentBand)
{
    wt.addPosition();
    // No cycle was set, so there is no harmonic to derive bands from; one silent band must then
    // cover the whole range from 0 to 1.
    wt.markPositionChanged (0, true, 0);
    const auto& p = position (0);
    ASSERT_EQ (p.numWaveTableFreqs, 1);
    EXPECT_EQ (p.wavetableFreqs[0].rangeBottom, 0.0f);
    EXPECT_EQ (p.wavetableFreqs[0].rangeTop, 1.0f);
    for (float v : p.wavetableFreqs[0].table)
        ASSERT_EQ (v, 0.0f);
}

TEST_F (BandTables, SpectrumOfASine)
{
    wt.addPosition();
    wt.setNaiveTable (0, wttest::sine(), true, 0);
    const auto& p = position (0);
    // A sine's amplitude is shared between two mirrored bins, which gives a half in bin 1. Its
    // sign and its place in the real part follow from the transform convention used here.
    EXPECT_NEAR (p.naiveTableFD[1].real(), -0.5f, 1e-5f);
    EXPECT_NEAR (p.naiveTableFD[1].imag(), 0.0f, 1e-5f);
    EXPECT_EQ (p.maxHarmonics, 1);
    EXPECT_EQ (limits (0), std::vector<int> ({ 1 }));
    EXPECT_FLOAT_EQ (p.wavetableFreqs[0].rangeTop, 0.6666667f);
    // Synthesis inverts the spectrum: the band table is the sine again.
    for (int n = 0; n < N; n += 97)
        EXPECT_NEAR (p.wavetableFreqs[0].table[(size_t) n], wttest::sine()[(size_t) n], 1e-4f);
}

TEST_F (BandTables, HarmonicLimitsFallByFourFifths)
{
    wt.addPositions (2);
    wt.setNaiveTable (0, harmonicsUpTo (5), true, 0);
    EXPECT_EQ (limits (0), std::vector<int> ({ 5, 4, 3, 2, 1 }));
    // Each top equals 2 / (3 * harmonics): 5 harmonics give 0.1333 and 1 gives 0.6667.
    const float tops[] = { 0.1333333f, 0.1666667f, 0.2222222f, 0.3333333f, 0.6666667f };
    for (int b = 0; b < 5; ++b)
        EXPECT_NEAR (position (0).wavetableFreqs[(size_t) b].rangeTop, tops[b], 1e-6f);

    wt.setNaiveTable (1, harmonicsUpTo (1023), false, 0);
    // Each limit is four fifths of the one before, rounded down: 1023 gives 818.4, so 818, then
    // 654.4, so 654, until 1 is reached. 1023 is the highest harmonic below half of the 2048
    // samples.
    EXPECT_EQ (limits (1), std::vector<int> ({ 1023, 818, 654, 523, 418, 334, 267, 213, 170, 136, 108, 86, 68, 54,
                                                43, 34, 27, 21, 16, 12, 9, 7, 5, 4, 3, 2, 1 }));
    // Passing false only lays out the bands; their tables still have to be generated.
    for (const auto& band : position (1).wavetableFreqs)
        EXPECT_TRUE (band.regenerate);
}

TEST_F (BandTables, RollOffModesShapeTheUpperHarmonics)
{
    // The top band of a 20-harmonic cycle keeps every harmonic in Sharp mode, drops the
    // highest in Soft mode and weakens them linearly in Dull mode.
    wt.addPositions (3);
    // The position index doubles as the roll-off mode, so position 0 is Sharp, 1 is Soft and 2 is
    // Dull.
    for (int mode = 0; mode < 3; ++mode)
        wt.setNaiveTable (mode, harmonicsUpTo (20), true, mode);
    // Transforms the position's top band back and sums the squared magnitudes from fromHarmonic up
    // to 20, the highest harmonic in the source cycle.
    auto energyAbove = [&] (int pos, int fromHarmonic)
    {
        std::vector<std::complex<float>> in ((size_t) N), out ((size_t) N);
        const auto& table = position (pos).wavetableFreqs[0].table;
        for (int n = 0; n < N; ++n)
            in[(size_t) n] = { 0.0f, table[(size_t) n] };
        host.performFFT (in.data(), out.data(), true);
        double e = 0.0;
        for (int k = fromHarmonic; k <= 20; ++k)
            e += std::norm (out[(size_t) k]);
        return e;
    };
    EXPECT_GT (energyAbove (0, 15), energyAbove (1, 15));
    EXPECT_GT (energyAbove (0, 15), energyAbove (2, 15));
    EXPECT_LT (energyAbove (1, 20), 1e-3);
}
