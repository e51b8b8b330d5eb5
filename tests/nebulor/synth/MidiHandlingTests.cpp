/*
 * Sends MIDI to the synthesiser, as single messages or as timed blocks, and reads back what
 * changed in its voices, its count of held keys and the shared settings. Notes passed to
 * handleMidiEvent or noteOn start and release voices at once, while messages in a buffer take
 * effect when render reaches their sample. A value that moves along a ramp, such as the mod wheel,
 * has to be read after a render. voicePlaying finds the voice a note landed on, and the envelope
 * flags in the block buffers tell where in the last block that voice began.
 */
#include "SynthTestFixture.h"

#include <atomic>
#include <thread>

class SynthMidi : public SynthTestFixture
{
protected:
    // Each pair is a message and its sample offset from the start of the block. Messages at the
    // same offset keep the order of the list, because addEvent places a new one behind those
    // already there.
    static juce::MidiBuffer events (std::initializer_list<std::pair<juce::MidiMessage, int>> list)
    {
        juce::MidiBuffer midi;
        for (auto& [m, pos] : list)
            midi.addEvent (m, pos);
        return midi;
    }

    // First sample of the block at which the voice's envelope 1 rendered, -1 when none.
    int firstActiveSample (int v, int numSamples = blockSize)
    {
        // The flags describe the block rendered last, so numSamples has to match the length of
        // that block and a further render replaces the answer.
        for (int i = 0; i < numSamples; ++i)
            if (pool->isMSEGActive (0, v, i))
                return i;
        return -1;
    }
};

// The timbre is value * 128 plus the fine part from controller 106, so 64 with 5 gives 8192 + 5 =
// 8197. Without a fine part the upper half is stretched so that 127 still reaches the top: 100
// gives 8192 + 36 * 8191 / 63 = 12872.57, cut to 12872, and 64 stays exactly in the centre.
TEST_F (SynthMidi, Controller74And106GiveFourteenBitTimbre)
{
    struct Case { int lsb; int value; int expected; };
    const Case cases[] = { { -1, 127, 16383 }, { -1, 64, 8192 }, { -1, 0, 0 }, { -1, 100, 12872 }, { 5, 64, 8197 } };
    for (const auto& c : cases)
    {
        // Forgets the controller values of the case before, so a case with lsb -1 really runs
        // without a fine part.
        synth->resetMidiState();
        // The fine part goes first: the timbre is read right after controller 74 and has to
        // include it already.
        if (c.lsb >= 0)
            synth->handleMidiEvent (juce::MidiMessage::controllerEvent (3, 106, c.lsb));
        synth->handleMidiEvent (juce::MidiMessage::controllerEvent (3, 74, c.value));
        EXPECT_EQ (synth->getTimbre (3), c.expected) << "lsb " << c.lsb << " value " << c.value;
    }
}

// With MPE mode 1, channel 1 is the master: its notes start no voice and do not count as held
// keys, yet its wheel is stored and its all-notes-off reaches the voice that plays on channel 2.
TEST_F (SynthMidi, MpeMasterChannelTakesNoNotesButWheelAndAllNotesOff)
{
    setPolyphony (4);
    processor->setMPEMode (1);

    synth->handleMidiEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_EQ (synth->getNumKeysHeld(), 0);

    synth->handleMidiEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100));
    const int v = voicePlaying (62);
    ASSERT_GE (v, 0);
    EXPECT_TRUE (synth->getVoice (v)->isPlayingChannel (2));

    synth->handleMidiEvent (juce::MidiMessage::controllerEvent (1, 74, 127));
    // 8192 is the centre, so controller 74 on the master channel left the timbre where it was.
    EXPECT_EQ (synth->getTimbre (1), 8192);

    synth->handleMidiEvent (juce::MidiMessage::pitchWheel (1, 12000));
    EXPECT_EQ (synth->getLastPitchWheelValue (1), 12000);

    synth->handleMidiEvent (juce::MidiMessage::allNotesOff (1));
    // The voice is released, not cut: it still plays its tail.
    EXPECT_TRUE (synth->getVoice (v)->isPlayingButReleased());

    // In mode 2 channel 1 is an ordinary note channel again, and the same note-on that was ignored
    // above now finds a voice.
    processor->setMPEMode (2);
    synth->handleMidiEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_GE (voicePlaying (60), 0);
}

TEST_F (SynthMidi, MpeNoteOnStartsUnbentOnAFreshChannel)
{
    setPolyphony (4);
    processor->setMPEMode (1);
    synth->handleMidiEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100));
    const int v = voicePlaying (60);
    ASSERT_GE (v, 0);
    // A ratio of 1 means no bend. Channel 3 has had no wheel message, so the voice must not start
    // from a bend left over from elsewhere.
    EXPECT_FLOAT_EQ (voice (v).pitchWheelRatio, 1.0f);
}

// The controller sets a target and rendering moves settings->modWheel towards it, which keeps a
// jump from 0 to 127 out of the sound.
TEST_F (SynthMidi, ModWheelReachesVoicesOnlyThroughItsRamp)
{
    setPolyphony (4);
    synth->noteOn (1, 60, 0.8f);
    settings->modWheel.store (0);

    synth->handleMidiEvent (juce::MidiMessage::controllerEvent (1, 1, 127));
    // No block has been rendered since the message, so the value the voices read has not moved.
    EXPECT_EQ (settings->modWheel.load(), 0);

    render(); // 512 of the ramp's 4800 samples
    const int midway = settings->modWheel.load();
    EXPECT_GT (midway, 0);
    EXPECT_LT (midway, 127);

    // With the block above this makes 21 * 512 = 10752 samples, well past the 4800 of the ramp, so
    // the wheel must have arrived at exactly 127.
    for (int i = 0; i < 20; ++i)
        render();
    EXPECT_EQ (settings->modWheel.load(), 127);
}

// -1 means that no program is waiting to be loaded. The cases cover a program past the end of a
// bank, an empty bank and bank numbers that were given no list, one of them negative; the entry
// with the path that leads nowhere must leave nothing pending either.
TEST_F (SynthMidi, ProgramChangeOutsideTheActiveBankDoesNothing)
{
    processor->getPresetData().setProgramChangeBank (0, { "/nowhere/a.nebulor" });
    processor->getPresetData().setProgramChangeBank (1, {});
    struct Case { int bank; int program; };
    for (const auto& c : { Case { 0, 1 }, Case { 0, 0 }, Case { 1, 0 }, Case { 4, 0 }, Case { -1, 0 } })
    {
        // Stored anew for each case, so nothing the messages of the case before did to the bank
        // carries over.
        engine->m_iProgramChangeBank.store (c.bank);
        synth->handleMidiEvent (juce::MidiMessage::programChange (1, c.program));
        // Controller 0 is MIDI's bank select. Sent with the same number, it must not leave a
        // program pending either.
        synth->handleController (1, 0, c.program);
        EXPECT_EQ (processor->getPendingProgram(), -1) << c.bank << "/" << c.program;
    }
}

// No block is rendered here, so the fast release has to be started by the rate call itself.
// Setting the rate already in use must leave the note alone, or a host that repeats its setup
// would cut sounding notes.
TEST_F (SynthMidi, SampleRateChangeStopsNotesButTheSameRateDoesNot)
{
    setPolyphony (4);
    synth->noteOn (1, 60, 0.8f);
    const int v = voicePlaying (60);
    synth->setCurrentPlaybackSampleRate (synth->getSampleRate());
    EXPECT_FALSE (voice (v).vca.isAnyEnvelopeFastReleasing());
    synth->setCurrentPlaybackSampleRate (96000.0);
    EXPECT_TRUE (voice (v).vca.isAnyEnvelopeFastReleasing());
}

//==============================================================================
TEST_F (SynthMidi, NoteOnsStartAtTheirSample)
{
    setPolyphony (4);
    // Each at its own sample, 110 too although it lies 10 samples after the sub-block begun at
    // 100: taking it with that one would move it by an amount that depends on where the host's
    // blocks start.
    render (events ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100 },
                      { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 110 },
                      { juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 300 } }));

    EXPECT_EQ (firstActiveSample (voicePlaying (60)), 100);
    EXPECT_EQ (firstActiveSample (voicePlaying (64)), 110);
    EXPECT_EQ (firstActiveSample (voicePlaying (67)), 300);
}

// Sample 5 lies inside the first 16-sample step. The second note must start there and be neither
// pulled back to 0 nor pushed on to the next step.
TEST_F (SynthMidi, FirstEventOnlyNeedsOneSampleOfGap)
{
    setPolyphony (4);
    render (events ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                      { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 5 } }));
    EXPECT_EQ (firstActiveSample (voicePlaying (60)), 0);
    EXPECT_EQ (firstActiveSample (voicePlaying (64)), 5);
}

// A block of n samples covers offsets 0 to n - 1, so 256 and 296 both lie behind its end. Such
// notes are not lost: they get their voices and count as held after the block, but none of its
// samples sounds them.
TEST_F (SynthMidi, EventAtTheBlockEndIsHandledOnceAfterTheBlock)
{
    setPolyphony (4);
    const int n = 256;
    render (events ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), n },
                      { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), n + 40 } }),
            n);

    const int v = voicePlaying (60);
    ASSERT_GE (v, 0);
    EXPECT_GE (voicePlaying (64), 0);
    EXPECT_EQ (firstActiveSample (v, n), -1);
    EXPECT_EQ (activeVoices(), 2);
    EXPECT_EQ (synth->getNumKeysHeld(), 2);

    // The next block plays the late note from its first sample.
    render (n);
    EXPECT_EQ (firstActiveSample (v, n), 0);
}

// Note 60 is the older one and is let go at sample 128. Its tail still sounds, so it stays the
// oldest voice, but it no longer counts as held, which makes the voice of note 64 both the newest
// and the oldest held one.
TEST_F (SynthMidi, NewestOldestAndOldestHeldVoices)
{
    setPolyphony (4);
    render (events ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                      { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 64 },
                      { juce::MidiMessage::noteOff (1, 60), 128 } }));
    const int newest = voicePlaying (64);
    EXPECT_EQ (synth->newestVoice.load(), newest);
    EXPECT_EQ (synth->oldestVoice.load(), voicePlaying (60));
    EXPECT_EQ (synth->oldestHeldVoice.load(), newest);

    synth->allNotesOff (0, false); // both fade out together
    // The bound of 100 blocks turns a voice that never ends into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 100 && activeVoices() > 0; ++i)
        render();
    ASSERT_EQ (activeVoices(), 0);
    render();
    // With nothing held the oldest held voice becomes -1, while the newest voice keeps its last
    // index and is not reset.
    EXPECT_EQ (synth->oldestHeldVoice.load(), -1);
    EXPECT_EQ (synth->newestVoice.load(), newest);
}

// The editor reads which voices sound at any moment: a held voice never reads silent while a
// block renders.
TEST_F (SynthMidi, HeldVoicesReadAsSoundingThroughoutEveryBlock)
{
    constexpr int held = 16;
    setPolyphony (held);
    juce::MidiBuffer chord;
    for (int k = 0; k < held; ++k)
        chord.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * k, (juce::uint8) 100), 0);
    render (chord);
    for (int v = 0; v < held; ++v)
        ASSERT_TRUE (synth->isVoiceSounding (v)) << v;

    std::atomic<bool> reading { false }, done { false };
    std::atomic<int> silentReads { 0 };
    // The assertions that can leave the test early stand before this line: returning while the
    // thread is still joinable would end the whole program.
    std::thread editor ([&]
    {
        reading = true;
        while (! done.load())
            for (int v = 0; v < held; ++v)
                if (! synth->isVoiceSounding (v))
                    ++silentReads;
    });
    // Waits until the reader runs, so that its reads overlap the rendering from the first block
    // on.
    while (! reading.load())
        std::this_thread::yield();
    for (int block = 0; block < 400; ++block)
        render();
    // Has to come before the join, since the reader loops until it sees this flag.
    done = true;
    editor.join();
    EXPECT_EQ (silentReads.load(), 0);
}

// A wheel on a note channel bends the voice on that channel alone, through the voice's own ratio.
// The master's wheel goes through the shared settings instead and leaves those ratios as they are.
TEST_F (SynthMidi, MpeWheelRampsBendTheirChannelOrEveryVoiceFromTheMaster)
{
    setPolyphony (4);
    processor->setMPEMode (1);
    synth->handleMidiEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100));
    synth->handleMidiEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100));
    auto& onTwo = voice (voicePlaying (60));
    auto& onThree = voice (voicePlaying (64));

    render (events ({ { juce::MidiMessage::pitchWheel (3, 16383), 0 } }));
    EXPECT_FLOAT_EQ (onTwo.pitchWheelRatio, 1.0f);
    EXPECT_GT (onThree.pitchWheelRatio, 1.0f);

    // Set to true first, so that reading false afterwards proves the master's wheel cleared it
    // during the render.
    settings->pitchWheelCentred = true;
    render (events ({ { juce::MidiMessage::pitchWheel (1, 0), 0 } }));
    EXPECT_FALSE (settings->pitchWheelCentred);
    EXPECT_LT (settings->pitchWheelPosition, 1.0f);
    EXPECT_FLOAT_EQ (onTwo.pitchWheelRatio, 1.0f);
}

// The link counts from 1, so 2 picks the second modulator and leaves the first at 0; a link of 0
// switches it off. The parameter follows the message directly, with no render in between.
TEST_F (SynthMidi, ModWheelLinkDrivesTheChosenCustomModulator)
{
    auto* second = processor->getParameterTree().getParameter ("m_fCustomModulator2");
    auto* first = processor->getParameterTree().getParameter ("m_fCustomModulator1");
    ASSERT_NE (second, nullptr);
    ASSERT_NE (first, nullptr);
    first->setValueNotifyingHost (0.0f);
    second->setValueNotifyingHost (0.0f);

    processor->setModWheelPermaLink (2);
    synth->handleMidiEvent (juce::MidiMessage::controllerEvent (4, 1, 127));
    EXPECT_NEAR (second->getValue(), 1.0f, 1.0e-5f);
    EXPECT_EQ (first->getValue(), 0.0f);

    processor->setModWheelPermaLink (0);
    synth->handleMidiEvent (juce::MidiMessage::controllerEvent (4, 1, 0));
    // With the link off, moving the wheel to 0 no longer pulls the parameter down from 1.
    EXPECT_NEAR (second->getValue(), 1.0f, 1.0e-5f);
}

// Both chords are ranked by pitch: 60, 64 lead to 62, 65. Had both notes glided from the last one,
// 64, then 62 would start above its target at a ratio of about 1.12 instead of 0.89.
TEST_F (SynthMidi, NextChordGlidesFromThePreviousChordNoteOfTheSameRank)
{
    setPolyphony (4);
    set ("m_fPortamento", 100.0f);
    for (int v = 0; v < 4; ++v)
        voice (v).setPortamentoTime (100.0f);

    render (events ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                      { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0 } }));
    render (events ({ { juce::MidiMessage::noteOff (1, 60), 0 }, { juce::MidiMessage::noteOff (1, 64), 0 } }));
    // The chord's glide is assigned where the control cell of its notes ends: 64 samples reach past it.
    render (events ({ { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0 },
                      { juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100), 0 } }),
            64);

    auto glideRatio = [&] (int note)
    {
        // A finished glide would give a ratio of 1, so the glide must still be under way when it
        // is read, close to its start.
        auto& g = voice (voicePlaying (note)).getPitchGenerator (0).glide;
        EXPECT_TRUE (g.isSmoothing()) << note;
        return g.getCurrentValue() / g.getTargetValue();
    };
    // D comes from C (two semitones below), F from E (one below).
    EXPECT_NEAR (glideRatio (62), std::pow (2.0f, -2.0f / 12.0f), 0.01f);
    EXPECT_NEAR (glideRatio (65), std::pow (2.0f, -1.0f / 12.0f), 0.01f);
}

// Unused modulators cost no buffer writes, and so their buffers hold stale content that must not
// be read. The marker value 7 shows which buffers a block has touched.
TEST_F (SynthMidi, GlobalModulatorBuffersAreWrittenOnlyWhileInUse)
{
    set ("m_bLFOPerVoice_LFO1", 0.0f);
    set ("m_bLFOPerVoice_LFO2", 0.0f);
    constexpr float untouched = 7.0f;
    auto fillAll = [&]
    {
        for (auto* b : { &settings->customModulatorBuffers[0], &settings->customModulatorBuffers[1],
                         &settings->globalLFOBuffers[0], &settings->globalLFOBuffers[1] })
            juce::FloatVectorOperations::fill (b->getWritePointer (0), untouched, blockSize);
    };
    fillAll();
    // All flags are cleared first, so that the one LFO and the one source switched on below are
    // the only ones in use.
    for (auto& f : pool->lfoNeeded)
        f.store (false);
    pool->lfoNeeded[0].store (true);
    for (auto& u : settings->sourceUsed)
        u.store (false);
    settings->sourceUsed[17].store (true); // custom modulator 1
    // Current and target value are set together, so no ramp runs and sample 100 must be exactly
    // 0.25.
    poly->customModulators[0].setCurrentAndTargetValue (0.25f);

    render();

    EXPECT_EQ (settings->customModulatorBuffers[0].getSample (0, 100), 0.25f);
    EXPECT_EQ (settings->customModulatorBuffers[1].getSample (0, 100), untouched);
    EXPECT_NE (settings->globalLFOBuffers[0].getSample (0, 100), untouched);
    EXPECT_EQ (settings->globalLFOBuffers[1].getSample (0, 100), untouched);
}
