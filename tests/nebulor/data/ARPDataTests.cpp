/*
 * Checks the arpeggiator's step list as it is edited, filled from built-in patterns and handed
 * from an editor copy to an audio copy. Each change raises a changed flag that the tests clear
 * first, so that a raised flag can be traced to one call. The hand-over tries the source's lock
 * and gives up when another thread holds it.
 */
#include "nebulor/engine/ZIRKARPData.h"

#include <gtest/gtest.h>

TEST (ARPData, StepCountKeepsHiddenSteps)
{
    ZIRKARPData arp;
    EXPECT_EQ (arp.getPatternName(), "Default pattern");
    // Shrinking only hides steps: going to 2 and back to 4 brings back the old steps 2 and 3.
    // Steps 4 and 5 were not in use before and show the values of a fresh step.
    arp.setNumSteps (2);
    arp.setNumSteps (4);
    EXPECT_EQ (arp.getStep (2), (ZIRKARPStep { 1, 0, 127, 3 }));
    EXPECT_EQ (arp.getStep (3), (ZIRKARPStep { 1, 7, 60, 3 }));
    arp.setNumSteps (6);
    EXPECT_EQ (arp.getStep (4), (ZIRKARPStep { 0, 0, 127, 3 }));
    EXPECT_EQ (arp.getStep (5), (ZIRKARPStep { 0, 0, 127, 3 }));

    // A count below one leaves the six steps alone but still raises the changed flag.
    for (int bad : { 0, -3 })
    {
        arp.clearChanged();
        arp.setNumSteps (bad);
        EXPECT_EQ (arp.getNumSteps(), 6);
        EXPECT_TRUE (arp.isChanged());
    }
}

TEST (ARPData, StepEdits)
{
    ZIRKARPData arp;
    // Velocity is limited to 0..127, while the gate wraps round: 3 goes to 4, then to 0.
    arp.setStepVelocity (0, 200);
    EXPECT_EQ (arp.getStep (0).velocity, 127);
    arp.setStepVelocity (0, -5);
    EXPECT_EQ (arp.getStep (0).velocity, 0);
    EXPECT_EQ (arp.getStep (1).gate, 3);
    arp.cycleStepGate (1);
    EXPECT_EQ (arp.getStep (1).gate, 4);
    arp.cycleStepGate (1);
    EXPECT_EQ (arp.getStep (1).gate, 0);
}

TEST (ARPData, BuiltInPatterns)
{
    const auto names = ZIRKARPData::getBuiltInPatternNames();
    ASSERT_EQ (names.size(), 17);
    EXPECT_EQ (names[0], "Default pattern");
    EXPECT_EQ (names[16], "SEQ Trance Invader Hold");
    ZIRKARPData arp;
    for (int i = 0; i < 17; ++i)
    {
        arp.loadBuiltInPattern (i);
        EXPECT_EQ (arp.getPatternName(), names[i]);
        const int n = arp.getNumSteps();
        if (i == 11)
            EXPECT_EQ (n, 32);
        else
            EXPECT_TRUE (n == 1 || n == 2 || n == 4 || n == 8 || n == 16) << i;
    }
    arp.loadBuiltInPattern (9);
    EXPECT_EQ (arp.getStep (2), (ZIRKARPStep { -2, 0, 100, 2 }));
}

TEST (ARPData, HandOverCopiesIntoTheAudioSide)
{
    ZIRKARPData editor, audio;
    editor.loadBuiltInPattern (6);
    audio.clearChanged();
    ASSERT_TRUE (audio.tryCopyFrom (editor));
    EXPECT_EQ (audio.getNumSteps(), 8);
    EXPECT_EQ (audio.getPatternName(), "SEQ MinorScale");
    EXPECT_TRUE (audio.isChanged());

    // While the editor changes its list the audio side does not read it.
    const juce::ScopedLock sl (editor.getDataLock());
    // It starts as true, so false can only come from the call. The attempt needs a second thread
    // because a JUCE critical section lets its owner enter again, and it must not block, since the
    // join happens with the lock still held.
    std::atomic<bool> copied { true };
    std::thread audioThread ([&] { copied = audio.tryCopyFrom (editor); });
    audioThread.join();
    EXPECT_FALSE (copied);
}
