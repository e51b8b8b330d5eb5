/*
 * Sets host parameters by id on a freshly prepared rig and then reads the engine's own state, to
 * check what each change sets off. No test renders a block, so what is read back must have been
 * done by the time the parameter call returns, or by an explicit call such as reinitModulators.
 * Ids count from 1 and letters from A, while the engine's arrays count from 0: slot 3 is read at
 * index 2, OscC at bank 2.
 */
#include <gtest/gtest.h>

#include "EngineTestRig.h"

using namespace enginetest;

namespace
{
// The ramp length is private to the smoother, so it is measured: a target one away from the
// current value starts a ramp, and the steps are counted until it ends. This moves the smoother's
// value up by one. The cap keeps a ramp that never ends from hanging the test.
int rampSteps (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& s)
{
    s.setTargetValue (s.getCurrentValue() + 1.0f);
    int steps = 0;
    while (s.isSmoothing() && steps < 1000000)
    {
        s.getNextValue();
        ++steps;
    }
    return steps;
}
} // namespace

TEST (NebulorDispatch, MorphRearmsOnlyItsOwnBank)
{
    Rig rig (48000.0, 256);
    auto* voice = rig.poly().getVoice (0);
    ASSERT_NE (voice, nullptr);

    // A one-step ramp marks a bank as untouched: a later reading of 1 means that no dispatch
    // re-armed it.
    for (auto& bank : voice->bankState)
        bank.positionSmoother.reset (1);

    // floor (((100 - 10) x 0.01 x 0.009999999 + 1e-9) x 48000) = 432 samples.
    rig.set ("m_fOscMorph_OscC", 10.0f);
    EXPECT_EQ (rampSteps (voice->bankState[2].positionSmoother), 432);
    EXPECT_EQ (rampSteps (voice->bankState[3].positionSmoother), 1);

    // By the same formula, 50 gives floor ((50 x 0.01 x 0.009999999 + 1e-9) x 48000) = 240.
    rig.set ("m_fOscMorph_OscD", 50.0f);
    EXPECT_EQ (rampSteps (voice->bankState[3].positionSmoother), 240);
    EXPECT_EQ (rampSteps (voice->bankState[1].positionSmoother), 1);
}

TEST (NebulorDispatch, BulkChangesSkipReinitialisations)
{
    Rig rig (48000.0, 256);
    rig.set ("m_bLFOPerVoice_LFO1", 0.0f);
    rig.set ("m_bLFOSynch_LFO1", 0.0f);
    rig.set ("m_fLFOFreq_LFO1", 5.0f);
    EXPECT_FLOAT_EQ (rig.poly().lfos[0].baseFrequency, 5.0f);

    // Cleared first, so that a request seen below can only come from the changes that follow.
    rig.poly().arpResetRequested.store (false);
    rig.engine().setBulkChange (true);
    rig.set ("m_fLFOFreq_LFO1", 7.0f);
    rig.set ("m_bARPOnOff", 1.0f);
    rig.engine().setBulkChange (false);
    // Ending the bulk change does not catch up: the LFO keeps 5 Hz until reinitModulators picks up
    // the stored 7.
    EXPECT_FLOAT_EQ (rig.poly().lfos[0].baseFrequency, 5.0f);
    EXPECT_FALSE (rig.poly().arpResetRequested.load());

    rig.set ("m_bARPOnOff", 0.0f);
    EXPECT_TRUE (rig.poly().arpResetRequested.load());
    rig.engine().reinitModulators();
    EXPECT_FLOAT_EQ (rig.poly().lfos[0].baseFrequency, 7.0f);
}

TEST (NebulorDispatch, MatrixRowsPostTheirNotice)
{
    Rig rig (48000.0, 256);
    auto& p = *rig.processor;
    rig.set ("m_uModMatSrce3", 9.0f);
    rig.set ("m_uModMatDest3", 2.0f);
    EXPECT_EQ (rig.settings().slotDestination[2].load(), 2);

    p.clearUIUpdateRequest();
    rig.set ("m_uModMatDest3", 5.0f);
    EXPECT_TRUE (p.isUIUpdateRequested());
    auto update = p.getUIUpdateRequest();
    EXPECT_FALSE (update.matrix);
    EXPECT_TRUE (update.parameterControls);
    // A moved row names both ends, the destination it left and the one it now has, so both
    // controls can be redrawn.
    EXPECT_EQ (update.modDestination1, 2);
    EXPECT_EQ (update.modDestination2, 5);

    rig.set ("m_fModMatVal3", 40.0f);
    update = p.getUIUpdateRequest();
    EXPECT_TRUE (update.matrix);
    EXPECT_EQ (update.modDestination1, 5);
    EXPECT_TRUE (rig.settings().isModMatrixDestinationRouted (5));

    rig.set ("m_fModMatCurve1", 0.3f);
    update = p.getUIUpdateRequest();
    EXPECT_TRUE (update.matrix);
    EXPECT_FALSE (update.parameterControls);
    EXPECT_EQ (update.modDestination1, -1);
    EXPECT_EQ (update.modDestination2, -1);
}

TEST (NebulorDispatch, MSEGSyncTurnsTimesIntoSteps)
{
    Rig rig (48000.0, 256);
    rig.settings().tempoBpm.store (120.0);
    rig.set ("m_uMSEGTimeBeats_MSEG1", 10.0f); // one beat = 500 ms
    rig.set ("m_fAttackTime_MSEG1", 1000.0f);

    rig.set ("m_bMSEGSynch_MSEG1", 1.0f);
    // The settings hold each envelope twice, and the change has to reach both copies. 1000 ms over
    // a 500 ms beat is 2 steps.
    for (auto* data : { &rig.settings().mseg[0], &rig.settings().msegEditor[0] })
    {
        EXPECT_TRUE (data->getSynch());
        EXPECT_NEAR (data->getAttackSteps(), 2.0f, 1e-4f);
    }

    // A new division keeps the steps and stretches the time: two beats of 1000 ms each.
    rig.set ("m_uMSEGTimeBeats_MSEG1", 12.0f);
    for (auto* data : { &rig.settings().mseg[0], &rig.settings().msegEditor[0] })
        EXPECT_NEAR (data->getAttackTime(), 2000.0, 0.5);
}

TEST (NebulorDispatch, StepSequencerSpeedGateAndSync)
{
    Rig rig (48000.0, 256);
    auto& s = rig.settings();

    // The gate arrives in the editor's copy alone; the other copy must keep the value read here.
    const float audioGate = s.stepSeq[1].getStepSeqGate();
    rig.set ("m_fGate_STEPSEQ2", 0.25f);
    EXPECT_FLOAT_EQ (s.stepSeqEditor[1].getStepSeqGate(), 0.25f);
    EXPECT_FLOAT_EQ (s.stepSeq[1].getStepSeqGate(), audioGate);

    rig.set ("m_bStepSeqSynch_STEPSEQ1", 0.0f);
    rig.set ("m_fStepSeqSpeed_STEPSEQ1", 300.0f);
    EXPECT_FLOAT_EQ (s.stepSeq[0].getStepSeqSpeed(), 300.0f);

    rig.set ("m_uStepSeqTimeBeats_STEPSEQ1", 7.0f); // a quarter beat, 125 ms at the 120 fallback
    rig.set ("m_bStepSeqSynch_STEPSEQ1", 1.0f);
    EXPECT_FLOAT_EQ (s.stepSeq[0].getStepSeqSpeed(), 125.0f);
    // While synced, a new free speed is kept but not applied: 125 ms stays until sync goes off,
    // and then 400 appears in both copies.
    rig.set ("m_fStepSeqSpeed_STEPSEQ1", 400.0f);
    EXPECT_FLOAT_EQ (s.stepSeq[0].getStepSeqSpeed(), 125.0f);
    rig.set ("m_bStepSeqSynch_STEPSEQ1", 0.0f);
    EXPECT_FLOAT_EQ (s.stepSeq[0].getStepSeqSpeed(), 400.0f);
    EXPECT_FLOAT_EQ (s.stepSeqEditor[0].getStepSeqSpeed(), 400.0f);
}

TEST (NebulorDispatch, PolyModeAndCustomModulators)
{
    Rig rig (48000.0, 256);
    const std::pair<float, int> modes[] = { { 0.0f, 1 }, { 1.0f, 4 }, { 2.0f, 16 }, { 3.0f, 32 } };
    for (auto [mode, voices] : modes)
    {
        rig.set ("m_uPolyMode", mode);
        EXPECT_EQ (rig.settings().requestedNumberOfVoices, voices);
    }

    rig.set ("m_fCustomModulator2", 50.0f);
    EXPECT_FLOAT_EQ (rig.poly().customModulators[1].getTargetValue(), 0.5f);
}
