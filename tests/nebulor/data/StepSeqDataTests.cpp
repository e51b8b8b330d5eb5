/*
 * Checks the step patterns of ZIRKMSEGData by building them and reading back the points they
 * produce. Step count, glide, gate, inversion and step length go in through setters; control
 * points, bar heights and the loop and sustain markers come out. Each test owns a fresh object, so
 * the tests can run in any order.
 */
#include "nebulor/engine/ZIRKMSEGData.h"

#include <gtest/gtest.h>

TEST (StepSeqData, DefaultPatternPoints)
{
    ZIRKMSEGData s;
    s.initStepSeqDefault();
    EXPECT_EQ (s.getPatternName(), "Default pattern");
    EXPECT_EQ (s.getNumControlPoints(), 13);
    EXPECT_EQ (s.getLoopStart(), 0);
    // Indices count from 0, so the sustain sits on the last of the 13 points.
    EXPECT_EQ (s.getSustainIndex(), 12);
    EXPECT_TRUE (s.isLoopActive());
    s.setStepSeqGlide (0.0f);
    EXPECT_EQ (s.getNumControlPoints(), 17);
    EXPECT_FLOAT_EQ (s.getBarHeight (1), 0.8f);
}

TEST (StepSeqData, FullGateMeetsTheNextStep)
{
    ZIRKMSEGData s;
    s.initStepSeqStairs();
    s.buildStepSeqPoints (0.0f, 100.0f);
    const auto& p = s.getControlPoints();
    // Step 0: start, bar, gate end, drop; step 1 starts where step 0 dropped.
    EXPECT_FLOAT_EQ ((float) p[3].xVal, (float) p[4].xVal);
    EXPECT_EQ (p[3].yVal, 0.0);
}

TEST (StepSeqData, HiddenBarsComeBack)
{
    ZIRKMSEGData s;
    s.initStepSeqStairs();
    s.setStepSeqSteps (4, 50.0f, 100.0f);
    s.setStepSeqSteps (8, 50.0f, 100.0f);
    // Stairs heights follow (i + 1) / 8 here: bar 7 gives 8/8 = 1 and bar 4 gives 5/8 = 0.625.
    // Both lie past the four steps kept above, so a lower step count must hide heights, not erase
    // them.
    EXPECT_FLOAT_EQ (s.getBarHeight (7), 1.0f);
    EXPECT_FLOAT_EQ (s.getBarHeight (4), 0.625f);
    s.setStepSeqSteps (10, 50.0f, 100.0f);
    EXPECT_FLOAT_EQ (s.getBarHeight (9), 1.0f);

    s.setBarHeight (0, 1.5f);
    EXPECT_EQ (s.getBarHeight (0), 1.0f);
    s.setBarHeight (0, -1.0f);
    EXPECT_EQ (s.getBarHeight (0), 0.0f);
}

TEST (StepSeqData, StepLengthSetsTheTotalOnly)
{
    ZIRKMSEGData s;
    s.initStepSeqStairs();
    // Plain auto copies the points, so the old positions survive the speed change for the
    // comparison below.
    const auto points = s.getControlPoints();
    s.setStepSeqSpeed (125.0);
    EXPECT_DOUBLE_EQ (s.calcTotalTime(), 1000.0);
    ASSERT_EQ (s.getControlPoints().size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ (s.getControlPoints()[i].xVal, points[i].xVal);
}

TEST (StepSeqData, EmptyPatterns)
{
    ZIRKMSEGData plain;
    plain.setStepSeqSteps (0, 10.0f, 50.0f);
    // Has to be an ASSERT, as element 0 is read below.
    ASSERT_EQ (plain.getNumControlPoints(), 1);
    EXPECT_EQ (plain.getNumSegments(), 0);
    EXPECT_TRUE (plain.getControlPoints()[0].isSustain);

    ZIRKMSEGData inverted;
    inverted.setStepSeqInvert (true);
    inverted.setStepSeqSteps (0, 10.0f, 50.0f);
    EXPECT_EQ (inverted.getNumControlPoints(), 0);
    // -1 stands for no sustain point, since the list is empty.
    EXPECT_EQ (inverted.getSustainIndex(), -1);
}

TEST (StepSeqData, SidechainRisesAndHolds)
{
    ZIRKMSEGData s;
    s.initStepSeqSidechain();
    const auto& p = s.getControlPoints();
    ASSERT_EQ (p.size(), 3u);
    EXPECT_TRUE (p[0].isLoopStart);
    EXPECT_NEAR (p[1].xVal, 0.55, 1e-6);
    EXPECT_FLOAT_EQ (p[1].curvy, 0.2f);
    EXPECT_TRUE (p[2].isSustain);
}
