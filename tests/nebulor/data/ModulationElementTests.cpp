/*
 * Writes envelope, step sequence and arpeggio data to value trees and reads them back, checking
 * what survives and what falls back to a default. One class serves envelopes and step sequences;
 * the bool given to its write and read calls selects the layout and has to be the same on both
 * sides. Reading also takes a tempo source, because synced times are worked out anew from their
 * steps. Empty or damaged trees must leave a usable pattern behind, not an error.
 */
#include "nebulor/engine/ZIRKARPData.h"
#include "nebulor/engine/ZIRKMSEGData.h"

#include <gtest/gtest.h>

namespace
{
struct Tempo : ZIRKMSEGData::TempoSource
{
    double bpm = 120.0;
    double getTimeBeatsFactor (int) const override { return 1.0; }
    double getHostBpm() const override { return bpm; }
};

// Going through text turns the properties into strings, so the readers are tested on parsed values
// and not on the types that were written.
juce::ValueTree viaXml (const juce::ValueTree& e)
{
    return juce::ValueTree::fromXml (e.toXmlString());
}
} // namespace

TEST (ModulationElements, MSEGRoundTrip)
{
    Tempo tempo;
    ZIRKMSEGData m;
    m.initToAHDSR (2);
    m.toggleMPELift (3);
    m.setTimeBeats (7);
    m.setAttackTime (12.5);
    m.setEnvMode (1);
    juce::ValueTree e ("msegData2");
    m.writeToValueTree (e, true);
    EXPECT_EQ (e["numControlPoints"].toString(), "6");
    EXPECT_EQ (e.getChild (0)["curveStyle"].toString(), "1");

    ZIRKMSEGData back;
    back.readFromValueTree (viaXml (e), true, tempo);
    EXPECT_EQ (back.getPatternName(), "AHDSR");
    EXPECT_EQ (back.getTimeBeats(), 7);
    EXPECT_EQ (back.getEnvMode(), 1);
    // Has to stop the test on a mismatch, because the loop below indexes six points in both
    // objects.
    ASSERT_EQ (back.getNumControlPoints(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& a = m.getControlPoints()[(size_t) i];
        const auto& b = back.getControlPoints()[(size_t) i];
        EXPECT_EQ (a.isDecay, b.isDecay);
        EXPECT_EQ (a.isSustain, b.isSustain);
        EXPECT_EQ (a.isLoopStart, b.isLoopStart);
        EXPECT_EQ (a.isMPELift, b.isMPELift);
        EXPECT_NEAR (a.xVal, b.xVal, 1e-12);
        EXPECT_NEAR (a.yVal, b.yVal, 1e-12);
        EXPECT_EQ (a.curvy, b.curvy);
    }
    EXPECT_NEAR (back.getAttackTime(), 12.5, 1e-6);
}

TEST (ModulationElements, MSEGFallbacks)
{
    Tempo tempo;
    juce::ValueTree single ("msegData0");
    // One point spans no segment, so the reader must drop it and build the ADR shape. A new object
    // starts as ADSR, so the name proves that the fallback ran.
    single.setProperty ("numControlPoints", 1, nullptr);
    single.appendChild (juce::ValueTree ("msegPoint0"), nullptr);
    ZIRKMSEGData m;
    m.readFromValueTree (single, true, tempo);
    EXPECT_EQ (m.getPatternName(), "ADR");

    ZIRKMSEGData n;
    n.readFromValueTree (juce::ValueTree ("msegData0"), true, tempo);
    EXPECT_EQ (n.getPatternName(), "ADR");

    // A corrupt count does not make the reader build a billion points.
    juce::ValueTree huge ("msegData0");
    huge.setProperty ("numControlPoints", 2000000000, nullptr);
    for (int i = 0; i < 3; ++i)
        huge.appendChild (juce::ValueTree ("msegPoint" + juce::String (i)), nullptr);
    ZIRKMSEGData h;
    h.readFromValueTree (huge, true, tempo);
    // The children that exist limit the count: 2000000000 announced and 3 present give 3 points.
    EXPECT_EQ (h.getNumControlPoints(), 3);
}

TEST (ModulationElements, SyncedMSEGFollowsTheTempoOnRead)
{
    Tempo tempo;
    ZIRKMSEGData m;
    m.setSynch (true);
    m.setAttackSteps (2.0, tempo);
    m.setDecaySteps (1.0, tempo);
    m.setReleaseSteps (4.0, tempo);
    juce::ValueTree e ("msegData0");
    m.writeToValueTree (e, true);

    // The tempo changes between writing and reading. At 60 bpm a step lasts 1000 ms, so 2, 1 and 4
    // steps become 2000, 1000 and 4000 ms; times kept from 120 bpm would be half of that.
    tempo.bpm = 60.0;
    ZIRKMSEGData back;
    back.readFromValueTree (e, true, tempo);
    EXPECT_NEAR (back.getAttackTime(), 2000.0, 1e-3);
    EXPECT_NEAR (back.getDecayTime(), 1000.0, 1e-3);
    EXPECT_NEAR (back.getReleaseTime(), 4000.0, 1e-3);
}

TEST (ModulationElements, StepSequenceElement)
{
    Tempo tempo;
    ZIRKMSEGData s;
    s.initStepSeqStairs();
    juce::ValueTree e ("stepSeqData0");
    s.writeToValueTree (e, false);
    EXPECT_EQ (e.getNumChildren(), 8);
    // Removed from the end, so the first removal does not shift the index of the second.
    e.removeChild (7, nullptr);
    e.removeChild (6, nullptr);

    ZIRKMSEGData back;
    back.readFromValueTree (viaXml (e), false, tempo);
    // The step count stays at eight although six children are left. Bar 5 is the last one stored
    // and keeps its height, while the two missing bars read as 0.
    EXPECT_EQ (back.getNumSteps(), 8);
    EXPECT_FLOAT_EQ (back.getBarHeight (5), 0.75f);
    EXPECT_EQ (back.getBarHeight (6), 0.0f);
    EXPECT_EQ (back.getBarHeight (7), 0.0f);

    ZIRKMSEGData old;
    old.readFromValueTree (juce::ValueTree ("stepSeqData0"), false, tempo);
    EXPECT_EQ (old.getPatternName(), "Default pattern");
}

TEST (ModulationElements, ArpElement)
{
    ZIRKARPData arp;
    arp.setNumSteps (2);
    juce::ValueTree e ("arpData0");
    arp.writeToValueTree (e);
    // Reducing the step count does not delete steps: four children are still written beside a
    // count of 2. The reader then stores only the two that the count covers, so the others do not
    // survive a round trip.
    EXPECT_EQ (e.getNumChildren(), 4);
    EXPECT_EQ (e["numSteps"].toString(), "2");

    ZIRKARPData back;
    back.readFromValueTree (viaXml (e));
    EXPECT_EQ (back.getNumSteps(), 2);
    EXPECT_EQ (back.getNumStoredSteps(), 2);
    EXPECT_EQ (back.getStep (1), arp.getStep (1));

    // A count of zero or less is treated like a missing one and gives the default pattern with its
    // four steps.
    for (int count : { 0, -5 })
    {
        juce::ValueTree bad ("arpData0");
        bad.setProperty ("numSteps", count, nullptr);
        ZIRKARPData r;
        r.readFromValueTree (bad);
        EXPECT_EQ (r.getPatternName(), "Default pattern") << count;
        EXPECT_EQ (r.getNumSteps(), 4) << count;
    }
    ZIRKARPData none;
    none.readFromValueTree (juce::ValueTree ("arpData0"));
    EXPECT_EQ (none.getPatternName(), "Default pattern");
}
