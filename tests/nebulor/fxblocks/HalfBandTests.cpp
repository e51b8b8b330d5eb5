/*
 * Checks CDecimator::processHalfBand, which turns two channels into half as many samples. A helper
 * measures how strongly a sine comes through, and the other tests look at channel separation,
 * writing in place, resetting and the limits on the count. The decimator keeps its filter state
 * between calls, so a long signal can be fed in pieces, and two outputs can be compared only from
 * equal starting states.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nebulor/dsp/CDecimator.h"

namespace
{
constexpr double pi = 3.141592653589793;

// Amplitude (from the RMS) of the settled half-rate output for a sine at the given fraction of
// the input rate, fed in calls of 256 samples.
double halfBandAmplitude (double relativeFrequency, double rightScale = 1.0)
{
    // One decimator serves all 64 calls, so its history joins them into one stream.
    CDecimator d;
    double sumSquares = 0.0;
    int count = 0;
    std::vector<float> left (256), right (256), outLeft (128), outRight (128);
    int t = 0;
    for (int call = 0; call < 64; ++call)
    {
        // t is not reset for each call, so the sine goes on without a jump.
        for (int i = 0; i < 256; ++i, ++t)
        {
            left[(size_t) i] = (float) std::sin (2.0 * pi * relativeFrequency * t);
            right[(size_t) i] = (float) (rightScale * left[(size_t) i]);
        }
        d.processHalfBand (left.data(), right.data(), 256, outLeft.data(), outRight.data());
        // Leaves out the first 8 calls, 2048 inputs, in which the filter may still be answering
        // the sudden start.
        if (call >= 8)
            for (int k = 0; k < 128; ++k)
            {
                sumSquares += (double) outLeft[(size_t) k] * outLeft[(size_t) k];
                ++count;
            }
    }
    // The root mean square times the root of 2 is the amplitude of a sine. Unlike a peak, it does
    // not need a sample to fall on a crest.
    return std::sqrt (2.0 * sumSquares / count);
}
} // namespace

TEST (HalfBand, PassesLowAndRejectsHighFrequencies)
{
    EXPECT_NEAR (halfBandAmplitude (0.01), 1.0, 2.0e-3);
    EXPECT_NEAR (halfBandAmplitude (0.1), 1.0, 2.0e-3);
    // The output's Nyquist frequency is 0.25 of the input rate, so a tone at 0.3 that got through
    // would fold down to 0.2. Below -80 dB means an amplitude under 0.0001.
    for (double f : { 0.3, 0.4, 0.45 })
        EXPECT_LT (20.0 * std::log10 (halfBandAmplitude (f)), -80.0) << f;
}

TEST (HalfBand, ChannelsAreIndependentAndNullOutputsOverwriteTheInput)
{
    CDecimator a, b;
    std::vector<float> left (64), right (64);
    for (int i = 0; i < 64; ++i)
    {
        left[(size_t) i] = (float) std::sin (0.2 * i);
        right[(size_t) i] = i == 0 ? 1.0f : 0.0f;
    }
    // Kept for comparison, since the in-place call further down writes over left and right.
    auto inLeft = left, inRight = right;
    std::vector<float> outLeft (32), outRight (32);
    a.processHalfBand (left.data(), right.data(), 64, outLeft.data(), outRight.data());
    EXPECT_EQ (left, inLeft) << "with outputs given the input is untouched";

    // b starts from the same clear state as a did, so the results must agree to the bit. The 64
    // inputs become 32 outputs in the first half of each array.
    b.processHalfBand (left.data(), right.data(), 64);
    for (int k = 0; k < 32; ++k)
    {
        EXPECT_EQ (left[(size_t) k], outLeft[(size_t) k]);
        EXPECT_EQ (right[(size_t) k], outRight[(size_t) k]);
    }
    for (int k = 32; k < 64; ++k)
        EXPECT_EQ (left[(size_t) k], inLeft[(size_t) k]) << "second half left alone";

    // The right channel's impulse response must not leak into the left one.
    CDecimator c;
    std::vector<float> zeros (64, 0.0f), impulse (64, 0.0f), l (32), r (32);
    impulse[0] = 1.0f;
    c.processHalfBand (zeros.data(), impulse.data(), 64, l.data(), r.data());
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ (l[(size_t) k], 0.0f);
    // Without this check, a decimator that gave zeros on both channels would pass as well.
    double energy = 0.0;
    for (float v : r)
        energy += v * v;
    EXPECT_GT (energy, 0.1);
}

TEST (HalfBand, ResetClearsTheStateAndBadCountsAreCut)
{
    CDecimator d;
    std::vector<float> left (16, 1.0f), right (16, 1.0f), outLeft (8, 9.0f), outRight (8, 9.0f);
    d.processHalfBand (left.data(), right.data(), 16, outLeft.data(), outRight.data());
    const auto first = outLeft;
    // The first call began with a clear history and this one begins with a history of ones, so the
    // same input gives a different output.
    d.processHalfBand (left.data(), right.data(), 16, outLeft.data(), outRight.data());
    EXPECT_NE (first, outLeft);
    d.reset();
    d.processHalfBand (left.data(), right.data(), 16, outLeft.data(), outRight.data());
    EXPECT_EQ (first, outLeft);

    std::vector<float> untouched (8, 9.0f);
    d.processHalfBand (left.data(), right.data(), 7, untouched.data(), untouched.data());
    EXPECT_EQ (untouched, std::vector<float> (8, 9.0f)) << "below one group of eight nothing is written";
    // Of the 1024 inputs 256 are used, giving outputs 0 to 127; the 9 at index 128 is the first
    // value left in place.
    std::vector<float> big (1024, 0.0f), bigOut (512, 9.0f);
    // Drops the ones fed in before, so that zeros going in must give exact zeros.
    d.reset();
    d.processHalfBand (big.data(), big.data(), 1024, bigOut.data(), bigOut.data());
    EXPECT_EQ (bigOut[127], 0.0f);
    EXPECT_EQ (bigOut[128], 9.0f) << "at most 256 inputs a call";
}
