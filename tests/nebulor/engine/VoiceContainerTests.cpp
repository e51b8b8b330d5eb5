/*
 * Drives the voice container directly through a test rig, without rendering through the processor,
 * and reads its state back afterwards. The cases cover the gain on the source sums, step
 * sequencers restarting with the transport, the rule for restarting a free LFO, and the sampler's
 * root key. Those that depend on elapsed time pin the platform clock first, so start times can be
 * compared as exact milliseconds.
 */
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "platform/Clock.h"

using namespace enginetest;

namespace
{
// Holds the process-wide clock at a fixed time for one scope. The destructor restores real time
// even when a failed ASSERT returns early, so later tests are unaffected.
struct ManualClock
{
    explicit ManualClock (int64_t ms) { platform::Clock::setManualTime (ms); }
    ~ManualClock() { platform::Clock::useRealTime(); }
};
} // namespace

TEST (NebulorVoiceContainer, SourceSumsLeaveScaled)
{
    Rig rig (48000.0, 128);
    auto& pool = rig.pool();
    pool.prepareForBlock (128, true);
    for (int s = 0; s < ZIRKBlockBuffers::numSources; ++s)
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (pool.getSourceBuffer (s).getWritePointer (ch), 1.0f, 128);

    // No notes are sent, so the ones written above are the signal being measured: 1.0 in, 0.27
    // out.
    juce::MidiBuffer midi;
    rig.poly().processBuffer (pool, midi);
    for (int s = 0; s < ZIRKBlockBuffers::numSources; ++s)
    {
        EXPECT_FLOAT_EQ (pool.getSourceBuffer (s).getSample (0, 0), 0.27f) << s;
        EXPECT_FLOAT_EQ (pool.getSourceBuffer (s).getSample (1, 127), 0.27f) << s;
    }
}

TEST (NebulorVoiceContainer, TransportStartRetriggersSyncedStepSequencers)
{
    // At 0 bpm the period is left alone; with a tempo it follows it.
    const std::pair<double, float> cases[] = { { 0.0, 125.0f }, { 60.0, 250.0f } };
    for (auto [bpm, speed] : cases)
    {
        // Declared before the rig, so the rig is both built and destroyed under manual time.
        const ManualClock clock (1'700'000'000'000);
        Rig rig (48000.0, 128);
        rig.set ("m_uStepSeqTimeBeats_STEPSEQ2", 7.0f); // a quarter beat
        rig.set ("m_bStepSeqSynch_STEPSEQ2", 1.0f);     // 125 ms at the 120 fallback
        ASSERT_FLOAT_EQ (rig.settings().stepSeq[1].getStepSeqSpeed(), 125.0f);

        // Moves now away from the construction time, so a start time of exactly 5000 ms later can
        // only come from the block processed below.
        platform::Clock::advanceManualTime (5000);
        rig.settings().hostIsPlaying.store (true);
        rig.settings().tempoBpm.store (bpm);
        rig.pool().prepareForBlock (128, true);
        juce::MidiBuffer midi;
        rig.poly().processBuffer (rig.pool(), midi);

        EXPECT_EQ (rig.poly().stepSeqEnvelopes[1].startTime.load(), 1'700'000'005'000) << bpm;
        // The first sequencer was not synced here, so the transport start must leave its start
        // time alone.
        EXPECT_NE (rig.poly().stepSeqEnvelopes[0].startTime.load(), 1'700'000'005'000) << bpm;
        EXPECT_FLOAT_EQ (rig.settings().stepSeq[1].getStepSeqSpeed(), speed) << bpm;
        EXPECT_TRUE (rig.poly().wasPlaying);
    }
}

TEST (NebulorVoiceContainer, FreeLFORestartsOnlyAfterAPauseOfASecond)
{
    // One row per situation at the moment a new note arrives; startedMsAgo counts back from the
    // pinned clock to the previous note's start.
    struct Case
    {
        bool retrigger, keyDown;
        int64_t startedMsAgo;
        bool restarts;
    };
    const Case cases[] = {
        { false, false, 2100, true },  // played 2 s after the previous key was released
        { false, false, 600, false },  // 0.5 s after
        { false, true, 5000, false },  // the previous key is still down
        { true, true, 0, true },       // retrigger on: every note
    };
    for (const auto& c : cases)
    {
        const ManualClock clock (1'700'000'000'000);
        Rig rig (48000.0, 128);
        rig.set ("m_bLFOPerVoice_LFO1", 0.0f);
        rig.set ("m_bLFORetrigOnOff_LFO1", c.retrigger ? 1.0f : 0.0f);

        auto* previous = rig.poly().getVoice (0);
        ASSERT_NE (previous, nullptr);
        previous->keyIsDown = c.keyDown;
        previous->noteStartTime = platform::Clock::nowMs() - c.startedMsAgo;
        // Makes voice 0 the previous note that the pause is judged by.
        rig.poly().getSynthesiser().newestVoice.store (0);
        // Zeroed so that a full-length fade after the call shows a restart.
        rig.poly().lfos[0].retriggerFade = 0;

        rig.poly().retriggerLFOs();
        EXPECT_EQ (rig.poly().lfos[0].retriggerFade == CZIRKOscillator::retriggerFadeLength, c.restarts)
            << c.retrigger << c.keyDown << c.startedMsAgo;
    }
}

TEST (NebulorVoiceContainer, SamplerRootKeyReachesCurrentAndPendingSounds)
{
    Rig rig (48000.0, 128);
    juce::AudioBuffer<float> audio (1, 4800);
    audio.clear();
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    auto* sound = rig.poly().getSynthSound();
    ASSERT_NE (sound, nullptr);
    // Both sounds start with root 60, so reading 48 from each shows that the parameter reached it.
    sound->setSamplerSound (new ZIRKSamplerSound ("current", audio, 4800, 48000, notes, 60));
    sound->addSamplerSoundChanged (new ZIRKSamplerSound ("pending", audio, 4800, 48000, notes, 60));

    rig.set ("m_uSamplerRootKey", 48.0f);
    EXPECT_EQ (rig.poly().getSamplerSound()->getMidiRootNote(), 48);
    EXPECT_EQ (rig.poly().getSamplerSoundChanged()->getMidiRootNote(), 48);

    rig.poly().clearSamplerSoundChanged();
    EXPECT_EQ (rig.poly().getSamplerSoundChanged(), nullptr);
    // The changed flag stays set with no pending sound left, so it does not imply a non-null
    // pointer.
    EXPECT_TRUE (sound->isChanged());
}
