/*
 * Checks an envelope's control points, its section times and the per-sample coefficients derived
 * from them. Each test shapes its own object, edits points or times, and reads back points, times
 * or flags. Section times are in milliseconds and appear in the points as x positions relative to
 * the total, so an edit of one shows in the other. Coefficients are a separate step:
 * calcSegmentCoefficients has to run after the edits, before a point's sample count and
 * coefficient are read. The last test covers the copy from an edited object to a playing one,
 * which a lock guards.
 */
#include "nebulor/engine/ZIRKMSEGData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The factor ignores the division index it is given, so bpm and factor alone set the length of a
// step.
struct Tempo : ZIRKMSEGData::TempoSource
{
    double bpm = 120.0;
    double factor = 1.0;
    double getTimeBeatsFactor (int) const override { return factor; }
    double getHostBpm() const override { return bpm; }
};

// A failed ASSERT leaves only this helper, so the checks that follow the call in a test still run.
void expectFinite (const ZIRKMSEGData& m)
{
    for (const auto& p : m.getControlPoints())
    {
        ASSERT_TRUE (std::isfinite (p.xVal));
        ASSERT_TRUE (std::isfinite (p.yVal));
        ASSERT_TRUE (std::isfinite (p.segmentCoeff));
        ASSERT_TRUE (std::isfinite (p.segmentBase));
    }
    ASSERT_TRUE (std::isfinite (m.getAttackTime()));
    ASSERT_TRUE (std::isfinite (m.getDecayTime()));
    ASSERT_TRUE (std::isfinite (m.getReleaseTime()));
}
} // namespace

TEST (MSEGData, DefaultIsADSRWithTheParameterDefaults)
{
    ZIRKMSEGData m;
    EXPECT_EQ (m.getPatternName(), "ADSR");
    EXPECT_EQ (m.getNumControlPoints(), 4);
    EXPECT_EQ (m.getDecayPoint(), 1);
    EXPECT_EQ (m.getSustainPoint(), 2);
    m.setAttackTime (1.0);
    m.setDecayTime (10.0);
    m.setReleaseTime (100.0);
    // The three times add up to 111, so the attack ends at 1 / 111 and the decay at (1 + 10) / 111
    // of the width.
    EXPECT_NEAR (m.getControlPoints()[1].xVal, 1.0 / 111.0, 1e-6);
    EXPECT_NEAR (m.getControlPoints()[2].xVal, 11.0 / 111.0, 1e-6);
    EXPECT_NEAR (m.calcTotalTime(), 111.0, 1e-9);
}

TEST (MSEGData, ShapesWithoutSections)
{
    ZIRKMSEGData adr;
    adr.initToADR (2);
    EXPECT_FALSE (adr.hasReleaseSegment());
    EXPECT_EQ (adr.getReleaseTime(), 0.0);
    // Without a release segment the setter is ignored completely: not even the externally set
    // value may pick up the 50.
    adr.setReleaseTime (50.0);
    EXPECT_EQ (adr.getReleaseTimeExternalSet(), 0.0);

    ZIRKMSEGData ramp;
    ramp.initToRamp (0);
    ramp.calcSegmentCoefficients (48000, 0);
    // Starts at 1 because only the segments after the first are expected to have no length; they
    // must get zeros, not the result of a division by zero samples.
    for (int s = 1; s < ramp.getNumSegments(); ++s)
    {
        EXPECT_EQ (ramp.getSegmentEndPoint (s)->segmentSamples, 0);
        EXPECT_EQ (ramp.getSegmentEndPoint (s)->segmentCoeff, 0.0);
    }
    expectFinite (ramp);

    ZIRKMSEGData lastDecay;
    lastDecay.initToSine (0);
    lastDecay.toggleDecayPoint (4);
    // Read after the toggle, since moving the decay flag may itself change the decay time; only
    // the setter below must have no effect.
    const double decay = lastDecay.getDecayTime();
    lastDecay.setDecayTime (999.0);
    EXPECT_EQ (lastDecay.getDecayTime(), decay);

    ZIRKMSEGData noAttack;
    noAttack.initToSine (0);
    noAttack.setAttackTime (20.0);
    EXPECT_EQ (noAttack.getAttackTimeExternalSet(), 0.0);
}

TEST (MSEGData, PointEdits)
{
    ZIRKMSEGData m;
    m.initToADR (0);
    m.removeControlPoint (1);
    EXPECT_EQ (m.getNumControlPoints(), 3);
    // Both change marks are reset first, so only the refused removal could raise them again.
    m.takeDisplayChanged();
    m.clearChanged();
    m.removeControlPoint (1); // three points left: refused
    EXPECT_EQ (m.getNumControlPoints(), 3);
    EXPECT_FALSE (m.isChanged());
    EXPECT_FALSE (m.takeDisplayChanged());

    ZIRKMSEGData n;
    // Both coordinates lie outside 0 to 1 and must be clamped, x up to 0 and y down to 1.
    n.moveControlPoint (0, -0.3, 1.7);
    EXPECT_EQ (n.getControlPoints()[0].xVal, 0.0);
    EXPECT_EQ (n.getControlPoints()[0].yVal, 1.0);
}

TEST (MSEGData, DecayAndSustainFlagsStayOrdered)
{
    ZIRKMSEGData m;
    m.initToAHDSR (0);
    m.toggleSustainPoint (1); // the decay point becomes the sustain point
    EXPECT_FALSE (m.getControlPoints()[1].isDecay);
    EXPECT_EQ (m.getSustainPoint(), 1);
    m.toggleDecayPoint (3); // after the sustain point: the sustain flag goes
    EXPECT_EQ (m.getDecayPoint(), 3);
    // -1 means that no point carries the flag.
    EXPECT_EQ (m.getSustainPoint(), -1);
}

TEST (MSEGData, TempoSteps)
{
    Tempo tempo;
    tempo.bpm = 2.0; // below 3 counts as 120
    ZIRKMSEGData m;
    m.setAttackSteps (1.0, tempo);
    // 60000 / 120 gives 500 ms per step. Taken literally, 2 bpm would make it 30000 ms.
    EXPECT_NEAR (m.getAttackTime(), 500.0, 1e-3);
    EXPECT_NEAR (m.convertTimeToSteps (1000.0, tempo), 2.0f, 1e-6f);

    // The step length becomes 0 ms here, so the conversion must answer 0 instead of dividing by
    // it.
    tempo.factor = 0.0; // a division without length
    EXPECT_EQ (m.convertTimeToSteps (1000.0, tempo), 0.0f);
}

TEST (MSEGData, CoefficientsRunTheirSegment)
{
    ZIRKMSEGData m;
    m.setAttackTime (100.0);
    m.calcSegmentCoefficients (48000, 0);
    for (int seg = 0; seg < m.getNumSegments(); ++seg)
    {
        const auto* start = m.getSegmentStartPoint (seg);
        const auto* end = m.getSegmentEndPoint (seg);
        if (end->segmentSamples == 0)
            continue;
        const bool rising = end->yVal > start->yVal;
        // The recurrence runs on a normalised level, from 0 to 1 when rising and from 1 to 0
        // otherwise, whatever the y values are. After exactly segmentSamples steps it must have
        // arrived, or the level would jump where the next segment begins.
        double s = rising ? 0.0 : 1.0;
        for (int i = 0; i < end->segmentSamples; ++i)
            s = s * end->segmentCoeff + end->segmentBase;
        EXPECT_NEAR (s, rising ? 1.0 : 0.0, 1e-6) << "segment " << seg;
    }

    ZIRKMSEGData silent;
    silent.setDecayTime (0.0);
    silent.setAttackTime (0.0);
    silent.setReleaseTime (0.0);
    silent.calcSegmentCoefficients (48000, 0);
    for (const auto& p : silent.getControlPoints())
    {
        EXPECT_EQ (p.segmentSamples, 0);
        EXPECT_EQ (p.segmentCoeff, 0.0);
    }
}

TEST (MSEGData, PointsAllAtZeroGiveNoNaN)
{
    ZIRKMSEGData m;
    for (int i = 0; i < m.getNumControlPoints(); ++i)
        m.moveControlPoint (i, 0.0, 0.5);
    // Point 3 is limited by point 2 only after point 2 moved; move again from the end.
    for (int i = m.getNumControlPoints() - 1; i >= 0; --i)
        m.moveControlPoint (i, 0.0, 0.5);
    // The sections have no width left to scale from, so each setter must cope with a zero total
    // before the coefficients are built.
    m.setAttackTime (5.0);
    m.setDecayTime (7.0);
    m.setReleaseTime (9.0);
    m.calcSegmentCoefficients (44100, 0);
    expectFinite (m);
}

TEST (MSEGData, HandOverSkipsWhileTheEditorHoldsTheLists)
{
    ZIRKMSEGData editor, audio;
    editor.initToStairs (1);
    ASSERT_TRUE (audio.tryCopyDataFrom (editor));
    EXPECT_EQ (audio.getPatternName(), "Stairs");
    EXPECT_EQ (audio.getNumControlPoints(), 9);

    editor.initToSine (1);
    const juce::ScopedLock sl (editor.getDataLock());
    // Starts as true, so a false afterwards can only come from the refused copy.
    std::atomic<bool> copied { true };
    // A second thread is needed because a JUCE critical section is re-entrant: on this thread the
    // attempt would get the lock. A copy that waited for the lock would hang at the join.
    std::thread audioThread ([&] { copied = audio.tryCopyDataFrom (editor); });
    audioThread.join();
    EXPECT_FALSE (copied);
    EXPECT_EQ (audio.getPatternName(), "Stairs");
}
