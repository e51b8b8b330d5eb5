/*
 * Checks the transforms that reshape one 2048-sample cycle. Each reads an input cycle and writes
 * an output over a start..end range whose end is included, controlled by an amount. Some leave
 * certain samples unwritten, so the output must be prepared beforehand; the tests fill it with a
 * copy of the input or with a marker value that reveals which samples were written. The bias curve
 * and the change search, which are plain helpers, are checked on their own.
 */
#include "nebulor/engine/CZIRKCycleTransforms.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using T = CZIRKCycleTransforms;
using wttest::N;

namespace
{
using Transform = void (*) (const float*, float*, int, int, float);

struct Prepared
{
    std::vector<float> in = wttest::ramp();
    // The output starts as a copy of the input, which works only because in is declared, and so
    // initialised, first.
    std::vector<float> out = in;
};
} // namespace

TEST (CycleTransforms, ZeroAmountLeavesThePreparedOutput)
{
    const std::pair<const char*, Transform> cases[] = {
        { "brew", T::brewCycle }, { "breed", T::breedCycle }, { "bend", T::bendCycle }, { "bloat", T::bloatCycle },
        { "fm", T::fmCycle },     { "mirror", T::mirrorCycle }, { "flip", T::flipCycle },
    };
    for (const auto& [name, fn] : cases)
    {
        Prepared p;
        std::fill (p.out.begin(), p.out.end(), 7.0f); // not a copy: any write would show
        fn (p.in.data(), p.out.data(), 0, N - 1, 0.0f);
        EXPECT_EQ (std::count (p.out.begin(), p.out.end(), 7.0f), N) << name;
    }
}

TEST (CycleTransforms, WindowAtZeroAndFullAmount)
{
    Prepared p;
    T::windowCycle (p.in.data(), p.out.data(), 0, N - 1, 0.0f);
    EXPECT_EQ (p.out, p.in);

    Prepared q;
    std::fill (q.out.begin(), q.out.end(), 5.0f);
    T::windowCycle (q.in.data(), q.out.data(), 0, N - 1, 100.0f);
    // At full amount everything is silenced except the two middle samples, which are not written
    // at all and keep the marker.
    for (int i = 0; i < N; ++i)
        EXPECT_EQ (q.out[(size_t) i], (i == 1023 || i == 1024) ? 5.0f : 0.0f) << i;
}

TEST (CycleTransforms, BreedKeepsLastSampleAndJoinsTheMiddle)
{
    Prepared p;
    // The marker shows that the last sample is left to the caller. The two samples either side of
    // the middle must be equal, so the halves join without a step.
    p.out[2047] = 42.0f;
    T::breedCycle (p.in.data(), p.out.data(), 0, N - 1, 37.0f);
    EXPECT_EQ (p.out[2047], 42.0f);
    EXPECT_EQ (p.out[1023], p.out[1024]);
}

TEST (CycleTransforms, BendReadsTheSecondLastSampleIntoTheLast)
{
    Prepared p;
    T::bendCycle (p.in.data(), p.out.data(), 0, N - 1, 40.0f);
    // The curve ends at position 2047, but reads are limited to end - 1, so the last output takes
    // the input at 2046.
    EXPECT_FLOAT_EQ (p.out[2047], p.in[2046]);

    Prepared q;
    std::fill (q.out.begin(), q.out.end(), 3.0f);
    // A range whose end lies before its start must write nothing.
    T::bendCycle (q.in.data(), q.out.data(), 10, 5, 40.0f);
    EXPECT_EQ (std::count (q.out.begin(), q.out.end(), 3.0f), N);
}

// Bend reads each output sample at bias-curve position d / n of its range, interpolated
// linearly; the block-wise (vectorised) evaluation must give exactly that.
TEST (CycleTransforms, BendFollowsTheBiasCurveSampleBySample)
{
    std::vector<float> in ((size_t) N);
    // The second term moves by 2 modulo 13 from sample to sample, so neighbours differ clearly and
    // a read that is off by one shows up.
    for (int i = 0; i < N; ++i)
        in[(size_t) i] = std::sin ((float) i * 0.01f) + 0.1f * (float) ((i * 7919) % 13);

    // The ranges cover the edges of block-wise work: 3..4 is only two samples, and 1..258 is 258
    // samples, which leaves two over for any power-of-two block from 4 to 256.
    for (float amount : { 0.01f, 12.5f, 40.0f, -50.0f, 73.3f, 99.9999f, 100.0f })
        for (auto [start, end] : { std::pair { 0, N - 1 }, { 3, 4 }, { 100, 900 }, { 1, 258 } })
        {
            std::vector<float> expected ((size_t) N, 0.5f), actual = expected;
            const int n = end - start;
            // Amount 0 would give bias 0.5, the straight line; 40 gives 0.3, 100 gives 0 and -50
            // gives 0.75.
            const double bias = 0.5 - (double) amount * 0.005;
            for (int d = 0; d <= n; ++d)
            {
                // Results are compared for exact equality, so the arithmetic matters: multiplying
                // by 1.0 / n can round differently from dividing by n.
                const double p = T::applyBiasCurve ((double) d * (1.0 / n), bias) * n + start;
                // Both reads stay at or below end - 1. For the range 3..4 both indices are 3, so
                // both outputs equal in[3].
                const int i0 = std::clamp ((int) p, start, end - 1), i1 = std::clamp ((int) p + 1, start, end - 1);
                const double f = p - i0;
                expected[(size_t) (start + d)] = (float) ((double) in[(size_t) i0] * (1.0 - f) + (double) in[(size_t) i1] * f);
            }
            T::bendCycle (in.data(), actual.data(), start, end, amount);
            // Samples outside the range keep 0.5 in both vectors, so a write beyond it fails too.
            ASSERT_EQ (actual, expected) << amount << " " << start << ".." << end;
        }
}

TEST (CycleTransforms, BloatWritesWhatItsRangeAsks)
{
    Prepared p;
    std::fill (p.out.begin(), p.out.end(), 9.0f);
    // Three samples have a single centre, which is left as it was. The full cycle has an even
    // count, and there every sample must be written.
    T::bloatCycle (p.in.data(), p.out.data(), 0, 2, 50.0f);
    EXPECT_NE (p.out[0], 9.0f);
    EXPECT_EQ (p.out[1], 9.0f);
    EXPECT_NE (p.out[2], 9.0f);

    Prepared q;
    std::fill (q.out.begin(), q.out.end(), 9.0f);
    T::bloatCycle (q.in.data(), q.out.data(), 0, N - 1, 50.0f);
    EXPECT_EQ (std::count (q.out.begin(), q.out.end(), 9.0f), 0);
    for (float v : q.out)
        EXPECT_TRUE (std::isfinite (v));
}

TEST (CycleTransforms, FmOverARangeReadsFromTheCycleStart)
{
    Prepared p;
    T::fmCycle (p.in.data(), p.out.data(), 100, 199, 10.0f);
    // The read position counts from the start of the cycle and not from the start of the range, so
    // out[100] takes in[0] and not in[100].
    EXPECT_EQ (p.out[100], p.in[0]); // sin(0) + 0 gives index 0
    EXPECT_EQ (p.out[99], p.in[99]);
    EXPECT_EQ (p.out[200], p.in[200]);
}

TEST (CycleTransforms, SincifyAtFullAmountReadsTheMiddleAtTheEnds)
{
    Prepared p;
    T::sincifyCycle (p.in.data(), p.out.data(), 0, N - 1, 100.0f);
    // The ends and the centre all read position 1023.5, halfway between the two middle samples,
    // hence the average.
    const float middle = 0.5f * (p.in[1023] + p.in[1024]);
    for (int i : { 0, 1023, 1024, 2047 })
        EXPECT_NEAR (p.out[(size_t) i], middle, 1e-6f) << i;
}

TEST (CycleTransforms, MirrorAndFlipAtFullAmount)
{
    Prepared p;
    T::mirrorCycle (p.in.data(), p.out.data(), 0, N - 1, 100.0f);
    // At full amount mirror inverts the sign and keeps the order, while flip reverses the order
    // and keeps the sign.
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (p.out[(size_t) i], -p.in[(size_t) i]);

    Prepared q;
    T::flipCycle (q.in.data(), q.out.data(), 0, N - 1, 100.0f);
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (q.out[(size_t) i], q.in[(size_t) (2047 - i)], 1e-5f);
}

TEST (CycleTransforms, BiasCurveLimits)
{
    // Bias 0.5 returns its input, limited to 1. The extremes are constant for these inputs: bias 0
    // gives 0, and bias 1 gives 1 even at 0. In between, a higher bias lifts the curve and a lower
    // one lowers it.
    EXPECT_DOUBLE_EQ (T::applyBiasCurve (0.3, 0.5), 0.3);
    EXPECT_DOUBLE_EQ (T::applyBiasCurve (1.7, 0.5), 1.0);
    EXPECT_DOUBLE_EQ (T::applyBiasCurve (0.3, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (T::applyBiasCurve (0.0, 1.0), 1.0);
    EXPECT_GT (T::applyBiasCurve (0.3, 0.8), 0.3);
    EXPECT_LT (T::applyBiasCurve (0.3, 0.2), 0.3);
}

TEST (CycleTransforms, FindFirstChange)
{
    std::vector<float> flat ((size_t) N, 0.25f);
    EXPECT_EQ (T::findFirstChange (flat.data(), flat.data() + N), flat.data() + N);
    flat[2047] = 1.0f;
    // The result points at the last sample before the change, so a jump at 2047 gives 2046.
    // Without a change, or with a single sample, the end pointer comes back, and callers must
    // compare against it before reading.
    EXPECT_EQ (T::findFirstChange (flat.data(), flat.data() + N), flat.data() + 2046);
    EXPECT_EQ (T::findFirstChange (flat.data(), flat.data() + 1), flat.data() + 1);
}
