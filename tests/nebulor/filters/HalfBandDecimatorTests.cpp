#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKHalfBandDecimator.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace
{
std::vector<float> tone (int n, double cyclesPerSample, float gain, double phase = 0.0)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = gain * (float) std::sin (6.283185307179586 * cyclesPerSample * i + phase);
    return x;
}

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
    const int lengths[] = { 64, 2, 37, 512, 128, 1, 256 };
    int at = 0, out = 0;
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

// A tone well inside the lower half passes at unity; one in the upper half, which would fold
// over, is far down.
TEST (HalfBandDecimator, PassesTheLowerHalfAndRemovesTheUpper)
{
    for (auto [frequency, low, high] : { std::tuple { 0.05, -0.05, 0.05 }, std::tuple { 0.4, -300.0, -60.0 } })
    {
        SCOPED_TRACE (frequency);
        const auto x = tone (8192, frequency, 0.5f);
        std::vector<float> yL (4096), yR (4096);
        CZIRKHalfBandDecimator decimator;
        decimator.process (x.data(), x.data(), 8192, yL.data(), yR.data());
        const double gainDb = 20.0 * std::log10 (rmsOf (yL, 1024) / (0.5 / std::sqrt (2.0)) + 1e-30);
        EXPECT_GT (gainDb, low);
        EXPECT_LT (gainDb, high);
        EXPECT_EQ (yL, yR);
    }
}
