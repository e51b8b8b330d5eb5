/*
 * Pins down the packed spectrum layout of FourierTransformer, then uses that layout to check which
 * partials the BandLimitedWaveTable levels keep. Bin k has its real part at index 2k and its
 * imaginary part at 2k + 1, except that index 1 holds the Nyquist value beside DC at index 0. The
 * sawtooth test reads its band-limited levels through spectrumOf, so a change of layout breaks
 * that test as well as the transformer's own.
 */
#include <gtest/gtest.h>

#include "vornax/engine/BandLimitedWaveTable.h"
#include "vornax/engine/FourierTransformer.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int n = BandLimitedWaveTable::tableLength;

// The pointer must reach n readable samples. In the result, partial k of the table sits at 2k and
// 2k + 1.
std::vector<double> spectrumOf (const double* samples)
{
    FourierTransformer fft;
    fft.setBlockSize (n);
    std::vector<double> out ((size_t) n);
    fft.transformRealSignal (samples, out.data());
    return out;
}
} // namespace

TEST (FourierTransformer, ForwardLayoutSignAndRoundTrip)
{
    FourierTransformer fft;
    fft.setBlockSize (n);

    std::vector<double> x ((size_t) n), spectrum ((size_t) n), back ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = std::cos (2.0 * M_PI * 3.0 * i / n) + 0.5 * std::sin (2.0 * M_PI * 5.0 * i / n) + 0.25;

    fft.transformRealSignal (x.data(), spectrum.data());
    // A cosine of amplitude 1 gives n / 2 = 1024 in the real part of its bin: 3 cycles, so index 2
    // * 3 = 6.
    EXPECT_NEAR (spectrum[6], 1024.0, 1e-9);
    EXPECT_NEAR (spectrum[7], 0.0, 1e-9);
    EXPECT_NEAR (spectrum[0], 0.25 * n, 1e-9);   // DC
    EXPECT_NEAR (spectrum[11], -512.0, 1e-9);    // sine: negative imaginary part with e^{-i}
    EXPECT_NEAR (spectrum[1], 0.0, 1e-9);        // Nyquist

    // The inverse must undo the factor n as well, since the samples come back at their old
    // amplitude without any scaling here.
    fft.transformSpectrumToReal (spectrum.data(), back.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (back[(size_t) i], x[(size_t) i], 1e-12) << i;
}

TEST (FourierTransformer, IgnoresSizesThatAreNoPowerOfTwo)
{
    FourierTransformer fft;
    fft.setBlockSize (2048);
    fft.setBlockSize (1000);
    EXPECT_EQ (fft.getBlockSize(), 2048);
}

TEST (BandLimitedWaveTable, SawLevelsLoseOneOctaveOfPartialsEach)
{
    BandLimitedWaveTable table;
    table.setShape (BandLimitedWaveTable::sawtooth);

    const double* level0 = table.getLevel (0);
    EXPECT_EQ (level0[0], 0.0);
    // The ramp reaches its peak at 1023 and jumps to -1 at 1024, so the discontinuity lies in the
    // middle of the table.
    EXPECT_EQ (level0[1023], 1.0);
    EXPECT_EQ (level0[1024], -1.0);
    // The guard samples repeat the start of the table, so a read slightly past the end sees what a
    // wrapped index would.
    for (int i = 0; i < BandLimitedWaveTable::guardSamples; ++i)
        EXPECT_EQ (level0[n + i], level0[i]);

    // Level 9 keeps partial 1 only; 10 and 11 are silent.
    const auto s9 = spectrumOf (table.getLevel (9));
    EXPECT_GT (std::hypot (s9[2], s9[3]), 100.0);
    for (int i = 4; i < n; ++i)
        ASSERT_NEAR (s9[(size_t) i], 0.0, 1e-9) << i;

    for (int level : { 10, 11 })
        for (int i = 0; i < n + BandLimitedWaveTable::guardSamples; ++i)
            ASSERT_NEAR (table.getLevel (level)[i], 0.0, 1e-12) << level << ":" << i;

    // Level 3 keeps partials 1..127.
    const auto s3 = spectrumOf (table.getLevel (3));
    // Level 3 keeps the partials below 1024 >> 3 = 128. By the same rule level 9 keeps those below
    // 2, and level 10 those below 1, which leaves none.
    EXPECT_GT (std::hypot (s3[2 * 127], s3[2 * 127 + 1]), 1.0);
    EXPECT_NEAR (std::hypot (s3[2 * 128], s3[2 * 128 + 1]), 0.0, 1e-9);
    for (int i = 0; i < BandLimitedWaveTable::guardSamples; ++i)
        EXPECT_EQ (table.getLevel (3)[n + i], table.getLevel (3)[i]);
}

TEST (BandLimitedWaveTable, SquareIsRotatedByThePhaseShift)
{
    BandLimitedWaveTable shifted, plain;
    plain.phaseShift = 0.0;
    shifted.setShape (BandLimitedWaveTable::saturatedSquare);
    plain.setShape (BandLimitedWaveTable::saturatedSquare);

    // The rotation is half a table: shifted sample 0 equals plain sample 1024, and shifted sample
    // 1024 wraps to plain sample 0.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (shifted.getPrototype()[i], plain.getPrototype()[(i + 1024) % n]) << i;

    // The drive re-renders: a softer drive gives a less square wave.
    const double before = shifted.getPrototype()[100];
    shifted.saturationDrive = 1.0;
    shifted.fillTanhSquare();
    EXPECT_NE (shifted.getPrototype()[100], before);
    // The plain table was not rendered again, so it still has the drive of 4.37.
    EXPECT_NEAR (plain.getPrototype()[0], -std::tanh (4.37), 1e-15);
}
