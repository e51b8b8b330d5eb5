/*
 * Drives a two-to-one decimator with sine tones and checks that its ways of running agree bit for
 * bit, then measures its gain below and above a quarter of the input rate. The agreement tests
 * feed the same samples to separate decimator objects over a series of calls, so the state carried
 * between calls has to match as well as the arithmetic. The gain test runs one long block and
 * takes the level once the filter has settled.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKHalfBandDecimator.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace
{
// Frequency is a fraction of the input rate: 0.5 is the highest a sampled signal can hold, and
// 0.25 divides the half that is kept from the half that is removed.
std::vector<float> tone (int n, double cyclesPerSample, float gain, double phase = 0.0)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = gain * (float) std::sin (6.283185307179586 * cyclesPerSample * i + phase);
    return x;
}

// Leaves out the first samples so the filter's start-up does not colour the level. The start must
// lie below the size, or the division has no samples to average.
double rmsOf (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}
} // namespace

// Both channels at once give exactly what each channel gives alone, across calls of any even or
// odd length that carry the filter state on.
TEST (HalfBandDecimator, StereoMatchesEachChannelAlone)
{
    const auto left = tone (4000, 0.013, 0.8f);
    const auto right = tone (4000, 0.31, 0.5f, 1.0);
    CZIRKHalfBandDecimator stereo, leftOnly, rightOnly;
    std::vector<float> outL (2000), outR (2000), soloL (2000), soloR (2000);
    // One round offers 1000 samples but consumes 998, as 37 counts as 36 and 1 as nothing, and
    // yields 499 outputs.
    const int lengths[] = { 64, 2, 37, 512, 128, 1, 256 };
    int at = 0, out = 0;
    // The bound allows for the longest length, so whichever call comes next stays inside the
    // input. The loop ends with 3608 samples read and 1804 written, within the 2000 reserved.
    for (int round = 0; at + 512 <= 4000; ++round)
    {
        const int n = lengths[round % 7];
        stereo.process (left.data() + at, right.data() + at, n, outL.data() + out, outR.data() + out);
        leftOnly.process (left.data() + at, nullptr, n, soloL.data() + out, nullptr);
        rightOnly.process (nullptr, right.data() + at, n, nullptr, soloR.data() + out);
        at += n & ~1; // an odd count drops its last sample
        out += n / 2;
    }
    ASSERT_GT (out, 1000);
    for (int i = 0; i < out; ++i)
    {
        ASSERT_EQ (outL[(size_t) i], soloL[(size_t) i]) << i;
        ASSERT_EQ (outR[(size_t) i], soloR[(size_t) i]) << i;
    }
}

// The filter block decimates the four lanes of a voice group together: each lane must come out
// exactly as its decimator alone would give it, for any number of lanes and calls.
TEST (HalfBandDecimator, LanesMatchEachDecimatorAlone)
{
    constexpr int total = 2400;
    for (int lanes = 1; lanes <= 4; ++lanes)
    {
        SCOPED_TRACE (lanes);
        // Samples are interleaved by lane, frame j of lane l at 4 * j + l. The stride stays four
        // even when fewer lanes run.
        std::vector<float> left (4 * total), right (4 * total);
        for (int l = 0; l < 4; ++l)
        {
            // Lanes differ in frequency, so swapped or mixed lanes cannot compare equal.
            const auto a = tone (total, 0.011 * (l + 1), 0.8f, l), b = tone (total, 0.29 - 0.03 * l, 0.5f);
            for (int j = 0; j < total; ++j)
            {
                left[(size_t) (4 * j + l)] = a[(size_t) j];
                right[(size_t) (4 * j + l)] = b[(size_t) j];
            }
        }
        CZIRKHalfBandDecimator together[4], alone[4];
        std::vector<float> outL[4], outR[4], soloL[4], soloR[4];
        for (int l = 0; l < 4; ++l)
            for (auto* v : { &outL[l], &outR[l], &soloL[l], &soloR[l] })
                v->assign (total / 2, -1.0f);

        int at = 0;
        // Lengths are even because at / 2 serves as the output position. They add up to 1768
        // inputs, so 884 outputs are written and the rest keep their -1 fill.
        for (const int n : { 64, 2, 512, 38, 1024, 128 })
        {
            CZIRKHalfBandDecimator* decimators[4];
            float* l[4];
            float* r[4];
            for (int k = 0; k < lanes; ++k)
            {
                decimators[k] = &together[k];
                l[k] = outL[k].data() + at / 2;
                r[k] = outR[k].data() + at / 2;
            }
            CZIRKHalfBandDecimator::processLanes (decimators, lanes, left.data() + 4 * at, right.data() + 4 * at, n, l, r);
            for (int k = 0; k < lanes; ++k)
            {
                std::vector<float> x (n), y (n);
                for (int j = 0; j < n; ++j)
                {
                    x[(size_t) j] = left[(size_t) (4 * (at + j) + k)];
                    y[(size_t) j] = right[(size_t) (4 * (at + j) + k)];
                }
                alone[k].process (x.data(), y.data(), n, soloL[k].data() + at / 2, soloR[k].data() + at / 2);
            }
            at += n;
        }
        for (int k = 0; k < lanes; ++k)
        {
            EXPECT_EQ (outL[k], soloL[k]) << "lane " << k;
            EXPECT_EQ (outR[k], soloR[k]) << "lane " << k;
        }
        for (int k = lanes; k < 4; ++k)
            EXPECT_EQ (outL[k], std::vector<float> (total / 2, -1.0f)) << "lane " << k << " is not written";
    }
}

// A tone well inside the lower half passes at unity; one in the upper half, which would fold
// over, is far down.
TEST (HalfBandDecimator, PassesTheLowerHalfAndRemovesTheUpper)
{
    // The tone at 0.4 would come out at 0.2 cycles per output sample if it folded.
    for (auto [frequency, low, high] : { std::tuple { 0.05, -0.05, 0.05 }, std::tuple { 0.4, -300.0, -60.0 } })
    {
        SCOPED_TRACE (frequency);
        const auto x = tone (8192, frequency, 0.5f);
        std::vector<float> yL (4096), yR (4096);
        CZIRKHalfBandDecimator decimator;
        decimator.process (x.data(), x.data(), 8192, yL.data(), yR.data());
        // The reference is the RMS of a sine of amplitude 0.5. The tiny addend keeps the logarithm
        // finite: pure silence reads -600 dB and fails the -300 limit, so a dead output does not
        // count as good rejection.
        const double gainDb = 20.0 * std::log10 (rmsOf (yL, 1024) / (0.5 / std::sqrt (2.0)) + 1e-30);
        EXPECT_GT (gainDb, low);
        EXPECT_LT (gainDb, high);
        EXPECT_EQ (yL, yR);
    }
}
