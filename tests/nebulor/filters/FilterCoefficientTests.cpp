/*
 * Pins down the numbers the filter engine works from: coefficient sets and their glides, the table
 * that turns a filter type into stages, the comb's feedback and delay-line counts, and a one-pole
 * filter. For coefficients, prepare comes first; the next make writes its result straight into C,
 * and a later make moves only the target T and the per-sample step dC. A fresh object or a
 * repeated prepare therefore shows the full result, a reused one the glide.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/CVAOnePoleFilter.h"
#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKVcfComb.h"
#include "nebulor/engine/ZIRKSpareBuffers.h"
#include "nebulor/engine/FilterCoefficients.h"
#include "nebulor/engine/ZIRKNameTables.h"

#include <vector>

TEST (FilterCoefficients, FirstMakeJumpsSecondGlidesFromTwentyPercent)
{
    FilterCoefficients c;
    c.prepare (48000.0, 1, 440.0);
    c.make (1000.0f, 0.7071f, 1, 18, 1.0f);
    float first[8];
    for (int k = 0; k < 8; ++k)
    {
        first[k] = c.C[k];
        EXPECT_EQ (c.T[k], c.C[k]);
        EXPECT_EQ (c.dC[k], 0.0f);
    }
    EXPECT_GT (first[0], 0.0f);

    FilterCoefficients target;
    target.prepare (48000.0, 1, 440.0);
    target.make (3000.0f, 0.7071f, 1, 18, 1.0f);

    c.make (3000.0f, 0.7071f, 1, 18, 1.0f);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ (c.C[k], first[k]);
        // One make covers a fifth of the way: from 0.1 towards 0.6, T becomes 0.08 + 0.12 = 0.2
        // and dC is 0.1 / 128 = 0.00078125. C keeps its old value, since adding dC is left to the
        // code that runs the filter.
        EXPECT_FLOAT_EQ (c.T[k], 0.8f * first[k] + 0.2f * target.C[k]);
        EXPECT_FLOAT_EQ (c.dC[k], (c.T[k] - c.C[k]) / 128.0f);
    }
}

TEST (FilterCoefficients, DqfCombDelayFollowsNoteAndRate)
{
    FilterCoefficients c;
    c.prepare (44100.0, 2, 440.0);
    c.make (0.0f, 0.5f, 14, 0, 100.0f); // note 0 = A4 = 440 Hz
    // The factor 2 given to prepare doubles the rate the delay is counted in: 88200 / 440 =
    // 200.4545, less 6 gives 194.4545 samples.
    EXPECT_NEAR (c.C[0], 88200.0 / 440.0 - 6.0, 1.0e-3);
    EXPECT_FLOAT_EQ (c.C[1], 0.5f);

    // Without a new prepare this make would glide, and C would still hold the previous delay.
    c.prepare (44100.0, 2, 440.0);
    c.make (-200.0f, 3.0f, 14, 0, 100.0f); // far too low: limited to the line
    EXPECT_FLOAT_EQ (c.C[0], 2036.0f);
    EXPECT_FLOAT_EQ (c.C[1], 1.0f);
    c.prepare (44100.0, 2, 440.0);
    c.make (120.0f, -1.0f, 14, 0, 100.0f);
    // So high a note asks for less than the lower limit of 12. The second argument is held to 0 to
    // 1, so -1 becomes 0 just as 3 became 1 above.
    EXPECT_FLOAT_EQ (c.C[0], 12.0f);
    EXPECT_FLOAT_EQ (c.C[1], 0.0f);
}

TEST (FilterCoefficients, UnknownFamilyKeepsCoefficientsAndBadBiquadSubtypeSilences)
{
    FilterCoefficients c;
    c.prepare (48000.0, 1, 440.0);
    c.make (1000.0f, 0.7f, 1, 18, 1.0f);
    const float b0 = c.C[0];
    c.make (1000.0f, 0.7f, 5, 0, 1.0f);
    EXPECT_EQ (c.C[0], b0);

    FilterCoefficients z;
    z.prepare (48000.0, 1, 440.0);
    z.make (1000.0f, 0.7f, 1, 30, 1.0f);
    for (float v : z.C)
        EXPECT_EQ (v, 0.0f);
}

TEST (FilterTypeTable, RowsMatchTheirNames)
{
    struct Row { int type; int f1, s1, f2, s2, f3; int shaper, os; float gain; bool smoothing; };
    // Subtypes do not follow the order of the types: 21 gives subtype 22, and 22 gives 21. Type -1
    // is out of range and expects the same row as type 62.
    const Row rows[] = {
        { 0, 7, 0, 0, 0, 0, 1, 2, 1.0f, false },    { 1, 8, 0, 0, 0, 0, 1, 2, 1.0f, false },
        { 2, 13, 0, 0, 0, 0, 1, 1, 0.5f, false },   { 3, 12, 0, 0, 0, 0, 1, 1, 1.0f, false },
        { 5, 9, 10, 0, 0, 0, 1, 2, 1.0f, false },   { 8, 9, 13, 0, 0, 0, 1, 2, 1.0f, false },
        { 9, 14, 0, 0, 0, 0, 1, 2, 1.0f, false },   { 12, 13, 0, 0, 0, 0, 4, 1, 0.5f, false },
        { 15, 9, 11, 0, 0, 0, 4, 2, 1.0f, false },  { 16, 14, 0, 0, 0, 0, 4, 2, 1.0f, false },
        { 17, 1, 18, 0, 0, 0, 1, 4, 1.0f, true },   { 18, 1, 20, 0, 0, 0, 1, 1, 1.0f, true },
        { 21, 1, 22, 0, 0, 0, 1, 1, 1.0f, true },   { 22, 1, 21, 0, 0, 0, 1, 1, 1.0f, true },
        { 32, 1, 24, 1, 24, 0, 1, 1, 1.0f, true },  { 33, 1, 18, 1, 18, 1, 1, 4, 1.0f, true },
        { 41, 3, 4, 0, 0, 0, 1, 4, 1.18f, true },   { 45, 3, 6, 3, 4, 0, 1, 4, 1.5f, true },
        { 46, 3, 7, 3, 5, 0, 1, 1, 1.0f, true },    { 48, 3, 7, 3, 7, 0, 1, 1, 1.0f, true },
        { 51, 2, 3, 0, 0, 0, 1, 1, 1.4f, true },    { 54, 2, 3, 2, 3, 0, 1, 1, 4.7f, true },
        { 55, 2, 1, 2, 1, 2, 1, 4, 1.0f, true },    { 57, 2, 3, 2, 3, 2, 1, 1, 16.0f, true },
        { 58, 5, 0, 0, 0, 0, 3, 4, 1.0f, true },    { 59, 6, 0, 0, 0, 0, 3, 4, 1.0f, true },
        { 60, 4, 8, 0, 0, 0, 1, 1, 1.0f, true },    { 61, 4, 9, 0, 0, 0, 1, 1, 1.0f, true },
        { 62, 7, 0, 0, 0, 0, 3, 1, 1.0f, true },    { -1, 7, 0, 0, 0, 0, 3, 1, 1.0f, true },
    };
    for (const auto& r : rows)
    {
        const auto s = CZIRKFilterBlock::describeFilterType (r.type);
        // The names cover indices 0 to 61, so types 62 and -1 are traced by number instead of
        // indexing the list.
        SCOPED_TRACE (r.type >= 0 && r.type < filterTypeNames.size() ? filterTypeNames[r.type] : juce::String (r.type));
        EXPECT_EQ (s.family1, r.f1);
        EXPECT_EQ (s.subtype1, r.s1);
        EXPECT_EQ (s.family2, r.f2);
        EXPECT_EQ (s.subtype2, r.s2);
        EXPECT_EQ (s.family3, r.f3);
        EXPECT_EQ (s.shaperKind, r.shaper);
        EXPECT_EQ (s.oversampling, r.os);
        EXPECT_FLOAT_EQ (s.outputGain, r.gain);
        EXPECT_EQ (s.smoothing, r.smoothing);
    }
    EXPECT_EQ (filterTypeNames.size(), 62);
    EXPECT_EQ (filterTypeNames[21], "BQF LOWSHELF 6");
}

TEST (VcfComb, FeedbackFromLevel)
{
    // The curve is exponential: each 12.5 of level multiplies the feedback by about 2.35. It is
    // still below 1 at level 100, so the comb's repeats die away.
    EXPECT_NEAR (CZIRKVcfComb::feedbackForLevel (75.0f), 0.1689f, 1.0e-4f);
    EXPECT_NEAR (CZIRKVcfComb::feedbackForLevel (87.5f), 0.3972f, 1.0e-4f);
    EXPECT_NEAR (CZIRKVcfComb::feedbackForLevel (100.0f), 0.9339f, 1.0e-4f);
}

// The pool counts the lines its combs hold, so a comb that goes (a voice deleted) leaves room
// for the lines of the one that replaces it; a comb that finds the pool empty stays silent.
TEST (VcfComb, TakesItsLinesFromThePoolAndGivesBackTheirCount)
{
    ZIRKSpareBuffers pool (48000);
    std::vector<float> left (64, 0.25f), right (64, 0.25f);
    float* const io[2] = { left.data(), right.data() };
    {
        CZIRKVcfComb comb;
        comb.prepare (48000.0, &pool);
        comb.processBlock (io, 64);
        EXPECT_FALSE (comb.hasLines());
        // The buffer held 0.25, so a zero shows that a comb without lines overwrites the block
        // rather than passing its input.
        EXPECT_EQ (left[0], 0.0f);

        pool.topUp (4);
        comb.processBlock (io, 64);
        EXPECT_TRUE (comb.hasLines());
        EXPECT_EQ (pool.getTaken(), 2);
        EXPECT_EQ (pool.available(), 2);
        // Prepared again at the same rate, it keeps its lines and takes no more.
        comb.prepare (48000.0, &pool);
        comb.processBlock (io, 64);
        EXPECT_EQ (pool.getTaken(), 2);
    }
    // Only the taken count goes back: available stays at 2 and does not return to 4.
    EXPECT_EQ (pool.getTaken(), 0);
    EXPECT_EQ (pool.available(), 2);
}

TEST (OnePoleFilter, ConstructionAlphaAndSettling)
{
    CVAOnePoleFilter f;
    f.state = 0.25;
    EXPECT_FLOAT_EQ (f.processSample (1.0f), 1.0f); // alpha 1: low-pass gives x
    // The input lies 0.75 above the state: the output is 0.25 + 0.75 = 1, and the state moves
    // twice that distance, to 1.75.
    EXPECT_DOUBLE_EQ (f.state, 2.0 * 1.0 - 0.25);

    for (int type : { 0, 1 })
    {
        CVAOnePoleFilter g;
        g.sampleRate = 48000.0;
        g.cutoff = 500.0;
        g.type = type;
        g.updateCoefficient();
        g.reset();
        float y = 0.0f;
        // 20000 samples last about 0.42 s, over a thousand time constants at 500 Hz, so only the
        // steady state is left.
        for (int i = 0; i < 20000; ++i)
            y = g.processSample (0.7f);
        EXPECT_NEAR (y, type == 1 ? 0.0f : 0.7f, 1.0e-5f);
    }
}
