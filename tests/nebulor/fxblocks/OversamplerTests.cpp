/*
 * Checks the way from the host rate to four times that rate and back: each sample is held four
 * times going up, and a long symmetric FIR filter gives one output for every four samples coming
 * down. The filter table is tested alone, then CZIRKOversampler as a whole, then the two vector
 * paths of CDecimator against a sum in double. The filter keeps its history between calls, so
 * streams that are compared each get their own instance. Frequencies are fractions of the
 * four-times rate, which puts the host's Nyquist frequency at 0.125.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <utility>
#include <vector>

#include "nebulor/dsp/CDecimator.h"
#include "nebulor/dsp/CZIRKOversampler.h"

namespace
{
constexpr double pi = 3.141592653589793;

// Gain of the filter at one frequency, from the Fourier sum over its taps. At frequency 0 this is
// just the sum of the taps.
double tableGainDb (double frequency)   // frequency relative to the four-times rate
{
    const float* taps = CZIRKOversampler::getFIRTable();
    std::complex<double> sum = 0.0;
    for (int k = 0; k < CZIRKOversampler::tapCount; ++k)
        sum += (double) taps[k] * std::polar (1.0, -2.0 * pi * frequency * k);
    return 20.0 * std::log10 (std::abs (sum));
}

// A two-channel buffer that starts silent. What block() returns only points into that buffer, so
// the Stereo has to outlive its use.
struct Stereo
{
    explicit Stereo (int n) : buffer (2, n) { buffer.clear(); }
    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }
    float* left() { return buffer.getWritePointer (0); }
    float* right() { return buffer.getWritePointer (1); }
    juce::AudioBuffer<float> buffer;
};

struct Oversampler : ::testing::Test
{
    // A new oversampler has factor 1 after reset alone, so the factor of 4 is set as a separate
    // step.
    Oversampler() { os.reset(); os.setFactor4(); }

    // Host-rate signal up to four times the rate and back down.
    std::vector<float> roundTrip (const std::vector<float>& in) { return roundTrip (os, in); }

    // Takes the oversampler as a parameter so that a test can send several pieces through one
    // instance, whose history then links them. Both channels carry the same signal, so returning
    // the left one is enough.
    static std::vector<float> roundTrip (CZIRKOversampler& o, const std::vector<float>& in)
    {
        const int n = (int) in.size();
        Stereo host (n), quad (4 * n), out (n);
        for (int i = 0; i < n; ++i)
            host.left()[i] = host.right()[i] = in[(size_t) i];
        // The upsampler counts host samples and the downsampler samples at the four-times rate: 64
        // samples in become 256 in between and 64 out.
        o.upsampleBlock (host.block(), quad.block(), n);
        o.downsampleBlock (quad.block(), out.block(), 4 * n);
        const float* result = out.buffer.getReadPointer (0);
        return { result, result + n };
    }

    // A sine at the four-times rate straight into the decimator; returns the settled peak.
    double decimatedPeak (double relativeFrequency)
    {
        const int n = 8192;
        Stereo quad (n), out (n / 4);
        for (int i = 0; i < n; ++i)
            quad.left()[i] = quad.right()[i] = (float) std::sin (2.0 * pi * relativeFrequency * i);
        os.downsampleBlock (quad.block(), out.block(), n);
        double peak = 0.0;
        // The 8192 inputs give 2048 outputs. The filter's 512 taps span 128 outputs, so from 256
        // on its start has passed.
        for (int k = 256; k < n / 4; ++k)
            peak = std::max (peak, (double) std::abs (out.left()[k]));
        return peak;
    }

    CZIRKOversampler os { nullptr };
};
} // namespace

TEST (OversamplerTable, IsSymmetricWithTheStatedResponse)
{
    const float* taps = CZIRKOversampler::getFIRTable();
    double sum = 0.0;
    for (int k = 0; k < CZIRKOversampler::tapCount; ++k)
    {
        // This symmetry gives the filter its linear phase, which the impulse test below relies on.
        EXPECT_EQ (taps[k], taps[CZIRKOversampler::tapCount - 1 - k]) << k;
        sum += taps[k];
    }
    // 0.99966 is about -0.00295 dB, just inside the -0.003 dB allowed below.
    EXPECT_NEAR (sum, 0.99966, 5.0e-6) << "DC at the lower edge of the pass-band ripple";
    EXPECT_GT (taps[255], 0.2f);
    EXPECT_LT (std::abs (taps[0]), 1.0e-5f);

    double passMin = 0.0, passMax = -1.0e9;
    for (int i = 0; i <= 800; ++i)
    {
        // 801 points from 0 to 0.112, which is 0.448 of the host rate.
        const double g = tableGainDb (0.112 * i / 800.0);
        passMin = std::min (passMin, g);
        passMax = std::max (passMax, g);
    }
    EXPECT_GT (passMin, -0.003) << "flat within +-0.003 dB";
    EXPECT_LT (passMax, 0.003);

    // Between the pass band's end at 0.112 and the stop band's start at 0.125 the gain falls
    // steeply; these two points pin down the slope.
    EXPECT_NEAR (tableGainDb (0.116), -1.4, 0.05);
    EXPECT_NEAR (tableGainDb (0.120), -18.4, 0.05);

    double stopMax = -1.0e9;
    for (int i = 0; i <= 6000; ++i)
        stopMax = std::max (stopMax, tableGainDb (0.125 + 0.375 * i / 6000.0));
    EXPECT_LT (stopMax, -126.0) << "from the host rate's Nyquist frequency upwards";
}

TEST_F (Oversampler, ImpulseComesBackAsTwinPeaksAfterTheLatency)
{
    std::vector<float> in (300, 0.0f);
    in[10] = 1.0f;
    const auto out = roundTrip (in);

    // Input sample 10 is held over samples 40 to 43 at the four-times rate. Output 74 sums taps
    // 252 to 255 over them and output 75 taps 256 to 259, which are mirror images, so the peak
    // comes out as two equal samples.
    const int first = 10 + (int) CZIRKOversampler::latencyInHostSamples;
    EXPECT_EQ (first, 74);
    EXPECT_NEAR (out[74], out[75], 1.0e-6f);
    EXPECT_GT (out[74], 0.4f);
    for (int i = 0; i < 300; ++i)
    {
        if (i != 74 && i != 75)
        {
            EXPECT_LT (out[(size_t) i], out[74]) << i;
        }
    }
    // The outputs further out pair up in the same way: 73 takes taps 248 to 251 and 76 takes taps
    // 260 to 263.
    for (int j = 1; j < 60; ++j)
        EXPECT_NEAR (out[(size_t) (74 - j)], out[(size_t) (75 + j)], 1.0e-6f) << "linear phase at " << j;
    EXPECT_NEAR (out[9], 0.0f, 1.0e-6f) << "nothing before the input";
}

TEST_F (Oversampler, PassesTheBandAndRejectsImages)
{
    EXPECT_NEAR (decimatedPeak (0.02), 1.0, 2.0e-3);
    EXPECT_NEAR (decimatedPeak (0.1), 1.0, 2.0e-3);
    // The small added term keeps log10 away from 0 in case nothing at all gets through.
    for (double f : { 0.13, 0.2, 0.3, 0.45 })
        EXPECT_LT (20.0 * std::log10 (decimatedPeak (f) + 1.0e-12), -120.0) << f;
}

TEST_F (Oversampler, UpsamplesByHoldingEachSample)
{
    Stereo host (2), quad (8);
    // All four values differ, so swapped channels or a wrong order would show.
    host.left()[0] = 0.5f;  host.left()[1] = -0.25f;
    host.right()[0] = 1.0f; host.right()[1] = 0.0f;
    os.upsampleBlock (host.block(), quad.block(), 2);

    const float expectedLeft[] = { 0.5f, 0.5f, 0.5f, 0.5f, -0.25f, -0.25f, -0.25f, -0.25f };
    const float expectedRight[] = { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (quad.left()[i], expectedLeft[i]);
        EXPECT_EQ (quad.right()[i], expectedRight[i]);
    }
}

TEST_F (Oversampler, ConstantSettlesAtTheTapSum)
{
    double sum = 0.0;
    for (int k = 0; k < CZIRKOversampler::tapCount; ++k)
        sum += CZIRKOversampler::getFIRTable()[k];

    const auto out = roundTrip (std::vector<float> (256, 1.0f));
    // Output 128 is the first for which all 512 taps meet a one: it reaches from sample 512 back
    // to sample 1, while output 127 would reach back to -3, before the start.
    EXPECT_NEAR (out[128], sum, 1.0e-5);
    EXPECT_NEAR (out[255], sum, 1.0e-5);
}

// The filter delays the sound by 64 host samples: a silent block after sound still plays its
// end, and only a history of zeros lets the filter be skipped. So a stream cut into blocks at
// any point, silent blocks among them, comes out as the stream played in one block.
TEST_F (Oversampler, SilentBlocksPlayOutTheEndOfTheSoundAsOneBlockWould)
{
    // 64 samples of sine, 200 of silence and 64 of cosine make 328, the total length of the pieces
    // below.
    std::vector<float> stream;
    for (int i = 0; i < 64; ++i)
        stream.push_back ((float) std::sin (0.3 * i));
    stream.insert (stream.end(), 200, 0.0f);
    for (int i = 0; i < 64; ++i)
        stream.push_back ((float) std::cos (0.1 * i));

    const auto whole = roundTrip (stream);

    CZIRKOversampler cut (nullptr);
    cut.reset();
    cut.setFactor4();
    std::vector<float> pieces;
    // Pairs of start and length. The cut at 80 falls while the filter is still playing out the
    // sine, and the piece from 200 is silent with a silent history.
    for (auto [from, length] : { std::pair { 0, 64 }, { 64, 16 }, { 80, 48 }, { 128, 72 }, { 200, 64 }, { 264, 64 } })
    {
        const auto piece = roundTrip (cut, std::vector<float> (stream.begin() + from, stream.begin() + from + length));
        pieces.insert (pieces.end(), piece.begin(), piece.end());
    }

    ASSERT_EQ (pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ (pieces[i], whole[i]) << i;

    float endOfSound = 0.0f;
    for (size_t i = 64; i < 80; ++i)
        endOfSound = std::max (endOfSound, std::abs (pieces[i]));
    EXPECT_GT (endOfSound, 0.5f) << "the first silent block carries the delayed end of the sine";
    // The sine ends at sample 255 of the four-times rate, and output 192 reaches back only to 257.
    // From there until the cosine starts at 264, each tap meets a zero.
    for (size_t i = 200; i < 264; ++i)
        EXPECT_EQ (pieces[i], 0.0f) << i << ": a history of zeros gives zeros";
}

TEST_F (Oversampler, FactorOneCopiesAndNullInputsWriteNothing)
{
    CZIRKOversampler plain (nullptr);
    plain.reset();
    EXPECT_EQ (plain.getFactor(), 1);
    Stereo in (8), out (8);
    for (int i = 0; i < 8; ++i)
    {
        in.left()[i] = (float) i;
        in.right()[i] = (float) -i;
    }
    plain.downsampleBlock (in.block(), out.block(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (out.left()[i], (float) i);
        EXPECT_EQ (out.right()[i], (float) -i);
    }

    CDecimator decimator;
    const float four[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    // Marker values: if either input is null, both outputs must stay as they were.
    float l = 123.0f, r = 456.0f;
    decimator.decimateStereo (nullptr, four, l, r);
    decimator.decimateStereo (four, nullptr, l, r);
    EXPECT_EQ (l, 123.0f);
    EXPECT_EQ (r, 456.0f);
}

// The eight-lane path (where the processor has it) gives the four-lane one's output to the bit,
// for a different signal on each channel, and both are the 512-tap sum worked out in double.
TEST (DecimatorVectorPaths, WideAndNarrowFIRGiveTheSameSum)
{
    CDecimator wide, narrow;
    wide.setFIRCoefficients (CZIRKOversampler::getFIRTable());
    narrow.setFIRCoefficients (CZIRKOversampler::getFIRTable());
    // narrow is held to four lanes, while wide keeps the default, which follows the processor. On
    // one without wide vectors, both take the same path.
    narrow.setWideVectors (false);
    EXPECT_FALSE (narrow.usesWideVectors());
    EXPECT_EQ (wide.usesWideVectors(), CDecimator::cpuSupportsWideVectors());

    const float* taps = CZIRKOversampler::getFIRTable();
    // A fixed seed, so that a failure can be repeated.
    juce::Random random (7);
    std::vector<float> left, right;
    double worst = 0.0;
    // 600 groups are 2400 samples, more than four times the filter's length, so its history is
    // replaced several times over.
    for (int k = 0; k < 600; ++k)
    {
        float l[4], r[4];
        for (int j = 0; j < 4; ++j)
        {
            l[j] = random.nextFloat() * 2.0f - 1.0f;
            r[j] = 0.5f * (float) std::sin (0.01 * (4 * k + j));
            left.push_back (l[j]);
            right.push_back (r[j]);
        }
        float wl = 0.0f, wr = 0.0f, nl = 0.0f, nr = 0.0f;
        wide.decimateStereo (l, r, wl, wr);
        narrow.decimateStereo (l, r, nl, nr);

        // Float sums depend on the order of the additions, so equality to the bit needs both paths
        // to group them alike.
        EXPECT_EQ (wl, nl) << k;
        EXPECT_EQ (wr, nr) << k;

        // Output k is taken as the first sample of its group of four arrives: tap t meets the
        // sample (t + 1) % 512 before it (the last tap the newest), none before the start.
        const int newest = 4 * k;
        double exactL = 0.0, exactR = 0.0;
        for (int t = 0; t < CDecimator::numTaps; ++t)
        {
            // For k = 200 the newest sample is 800: tap 0 meets 799, tap 510 meets 289 and tap 511
            // meets 800.
            const int at = newest - (t + 1) % CDecimator::numTaps;
            if (at >= 0)
            {
                exactL += (double) taps[t] * left[(size_t) at];
                exactR += (double) taps[t] * right[(size_t) at];
            }
        }
        for (auto [value, exact] : { std::pair<float, double> { wl, exactL }, { wr, exactR }, { nl, exactL }, { nr, exactR } })
            worst = std::max (worst, std::abs ((double) value - exact));
    }
    // The float sums may differ from the double ones by rounding, hence a small bound here and not
    // equality.
    EXPECT_LT (worst, 1.0e-6);
}
