/*
 * Checks the stateless signal helpers and tables against worked numbers, and the block-wise peak
 * meter.
 */
#include <gtest/gtest.h>

#include "zelinde/core/dsp/EndlessBuffer.h"
#include "zelinde/core/dsp/PeakFinder.h"
#include "zelinde/core/dsp/SignalTables.h"

TEST (ZelindeSignals, ShuffleTable)
{
    EXPECT_EQ (shuffle_to_step_fraction (0), 0.0f);
    EXPECT_FLOAT_EQ (shuffle_to_step_fraction (2), 0.010416667f);
    EXPECT_EQ (shuffle_to_step_fraction (12), 0.5f);
    EXPECT_EQ (shuffle_to_step_fraction (15), 0.875f);
    EXPECT_EQ (shuffle_to_step_fraction (16), 1.0f);
    EXPECT_EQ (shuffle_to_step_fraction (-1), 1.0f);
}

TEST (ZelindeSignals, SoftSum)
{
    // Equal signs give a + b - ab in size, so 0.5 and 0.5 make 0.75; opposite signs simply add.
    EXPECT_FLOAT_EQ (EndlessBuffer::soft_sum (0.5f, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ (EndlessBuffer::soft_sum (-0.5f, -0.5f), -0.75f);
    EXPECT_FLOAT_EQ (EndlessBuffer::soft_sum (0.5f, -0.5f), 0.0f);
}

TEST (ZelindeSignals, PeakFinderPublishesPerRun)
{
    PeakFinder finder;
    std::vector<float> loud (2047, -0.8f), quiet (2048, 0.3f);
    finder.process (loud.data(), (int) loud.size());
    // A run is 2048 samples, so 2047 publish nothing and the next one does. The sign is dropped.
    EXPECT_EQ (finder.peak, 0.0f);
    const float one = 0.1f;
    finder.process (&one, 1);
    EXPECT_FLOAT_EQ (finder.peak, 0.8f);
    finder.process (quiet.data(), (int) quiet.size());
    EXPECT_FLOAT_EQ (finder.peak, 0.8f);
}

TEST (ZelindeSignals, LookupTables)
{
    LookupTables t;
    EXPECT_EQ (t.sine[0], 0.0f);
    EXPECT_FLOAT_EQ (t.cosine[0], 1.0f);
    // The index counts thousandths of a radian, and 1571 is close to half of pi.
    EXPECT_NEAR (t.sine[1571], 1.0f, 1e-6f);
    EXPECT_NEAR (t.exponential[0], 0.0432f, 1e-4f);
    EXPECT_NEAR (t.exponential[LookupTables::size - 1], 23.14f, 0.02f);
}
