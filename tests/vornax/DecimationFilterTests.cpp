#include <gtest/gtest.h>

#include "vornax/engine/DecimationFilter.h"

#include <cmath>
#include <vector>

namespace
{
// Four inputs per output sample; returns every fourth filtered value.
std::vector<double> decimate (DecimationFilter& filter, const std::vector<double>& input)
{
    std::vector<double> out;
    for (size_t i = 0; i + 4 <= input.size(); i += 4)
        out.push_back (filter.process ({ input[i], input[i + 1], input[i + 2], input[i + 3] }));
    return out;
}

std::vector<double> sine (double cyclesPerSample, int length)
{
    std::vector<double> x ((size_t) length);
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = std::sin (2.0 * M_PI * cyclesPerSample * i);
    return x;
}
} // namespace

TEST (DecimationFilter, IsTheRecursionOfItsCoefficientsKeptEveryFourthSample)
{
    // w = y + tiny - (a1 w1 + ... + a12 w12), z = b0 w + b1 w1 + ... + b12 w12, newest first.
    std::vector<double> input (20000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5 * std::sin (0.05 * (double) i) + 0.3 * std::sin (1.9 * (double) i) + ((i / 500) % 2 == 0 ? 0.2 : -0.2);

    double w[DecimationFilter::order] {};
    std::vector<double> expected;
    for (size_t i = 0; i < input.size(); ++i)
    {
        double v = input[i] + 1.1754943508222875e-38;
        for (int k = 0; k < DecimationFilter::order; ++k)
            v -= DecimationFilter::a[k] * w[k];
        double z = DecimationFilter::b[0] * v;
        for (int k = 0; k < DecimationFilter::order; ++k)
            z += DecimationFilter::b[k + 1] * w[k];
        for (int k = DecimationFilter::order - 1; k > 0; --k)
            w[k] = w[k - 1];
        w[0] = v;
        if (i % 4 == 3)
            expected.push_back (z);
    }

    DecimationFilter filter;
    const auto got = decimate (filter, input);
    ASSERT_EQ (got.size(), expected.size());
    double worst = 0.0, energy = 0.0;
    for (size_t i = 0; i < got.size(); ++i)
    {
        worst = std::max (worst, std::abs (got[i] - expected[i]));
        energy += expected[i] * expected[i];
    }
    const double rms = std::sqrt (energy / (double) got.size());
    // Summed in another order the rounding differs; the filter's noise gain makes that about
    // 1e-9 of the level, far below a single-precision output step.
    EXPECT_GT (rms, 0.1);
    EXPECT_LT (worst, 1e-8 * rms);

    // After a reset the filter starts again from silence.
    filter.reset();
    const auto again = decimate (filter, input);
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ (again[i], got[i]) << i;
}

TEST (DecimationFilter, PassesTheHostBandAndStopsAboveItsNyquist)
{
    // Frequencies in cycles per oversampled sample; the host's Nyquist is 0.125.
    struct Case
    {
        double frequency, lowestDb, highestDb;
    };
    for (const auto& c : { Case { 0.01, -0.1, 0.1 }, Case { 0.1, -0.1, 0.1 }, Case { 0.13, -400.0, -96.0 },
                           Case { 0.3, -400.0, -96.0 } })
    {
        DecimationFilter filter;
        const auto out = decimate (filter, sine (c.frequency, 80000));
        double peak = 0.0;
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            peak = std::max (peak, std::abs (out[i]));
        const double db = 20.0 * std::log10 (std::max (peak, 1e-30));
        EXPECT_GE (db, c.lowestDb) << c.frequency;
        EXPECT_LE (db, c.highestDb) << c.frequency;
    }
}
