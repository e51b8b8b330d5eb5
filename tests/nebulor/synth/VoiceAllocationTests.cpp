/*
 * Checks which voice a note gets when keys are pressed, repeated, released or held by the pedal,
 * first with several voices and then with a single legato voice. Most of it calls noteOn and
 * noteOff directly and reads the voices straight away, because notes are assigned in the call
 * itself. Blocks are rendered where envelopes or glides have to move on between keys.
 */
#include "SynthTestFixture.h"

namespace
{
// Note numbers in rising pitch: C is the lowest key of the chord and B the highest, which leaves E
// and G as the inner notes.
constexpr int C = 60, E = 64, G = 67, B = 71;
} // namespace

class VoiceAllocation : public SynthTestFixture
{
};

// The lowest and the highest note are spared. Of the inner two, E was pressed before G and gives
// way to 72, whether it is still held or already released.
TEST_F (VoiceAllocation, Poly4FifthKeyStealsTheOldestInnerNote)
{
    setPolyphony (4);
    for (const bool releaseEFirst : { false, true })
    {
        SCOPED_TRACE (releaseEFirst ? "E released first" : "all held");
        // No block runs between the two passes, so nothing would fade out by itself. Clearing the
        // notes below frees the four voices at once for the second pass.
        synth->allNotesOff (0, false);
        synth->resetMidiState();
        for (int i = 0; i < 4; ++i)
            voice (i).clearCurrentNote();

        for (int note : { C, E, G, B })
            synth->noteOn (1, note, 0.8f);
        const int eVoice = voicePlaying (E);
        ASSERT_GE (eVoice, 0);
        if (releaseEFirst)
            synth->noteOff (1, E, 0.5f, true);

        synth->noteOn (1, 72, 0.8f);

        EXPECT_EQ (synth->getVoice (eVoice)->getCurrentlyPlayingNote(), 72);
        for (int note : { C, G, B })
            EXPECT_GE (voicePlaying (note), 0) << note;
        EXPECT_EQ (activeVoices(), 4);
    }
}

// A single note is the lowest and the highest at once, so sparing both would leave nothing to
// take. The search must still return its voice.
TEST_F (VoiceAllocation, StealingWithOneSoundingNoteTakesThatVoice)
{
    setPolyphony (4);
    synth->noteOn (1, C, 0.8f);
    EXPECT_EQ (synth->findActiveVoiceToSteal (synth->getSound (0), 1, 90), synth->getVoice (voicePlaying (C)));

    setPolyphony (1);
    set ("m_bLegatoMode", 0.0f);
    synth->noteOn (1, E, 0.8f);
    EXPECT_EQ (synth->findVoiceToSteal (synth->getSound (0), 1, 90), synth->getVoice (0));
}

// The second note-on arrives without a note-off in between. It must not take a second voice or
// count the key twice, since the single note-off that follows could not release both.
TEST_F (VoiceAllocation, RepeatedNoteOnOfAHeldKeyIsDroppedAndItsNoteOffReleases)
{
    setPolyphony (4);
    synth->noteOn (1, C, 0.8f);
    const auto pressTime = synth->getKeyPressTime (C);
    synth->noteOn (1, C, 0.3f);

    EXPECT_EQ (synth->getNumKeysHeld(), 1);
    EXPECT_EQ (synth->getKeyPressTime (C), pressTime);
    EXPECT_EQ (activeVoices(), 1);

    synth->noteOff (1, C, 0.5f, true);
    EXPECT_EQ (synth->getNumKeysHeld(), 0);
    EXPECT_FALSE (synth->isKeyHeld (C));
    EXPECT_TRUE (synth->getVoice (voicePlaying (C))->isPlayingButReleased());
}

// A key struck again during its own tail gets a fresh voice, and the old one fades quickly so that
// the two do not pile up.
TEST_F (VoiceAllocation, ReStruckKeyFadesTheReleasingVoiceAndStartsAnother)
{
    setPolyphony (4);
    synth->noteOn (1, C, 0.8f);
    const int first = voicePlaying (C);
    synth->noteOff (1, C, 0.5f, true);
    ASSERT_FALSE (voice (first).vca.isAnyEnvelopeFastReleasing());

    synth->noteOn (1, C, 0.8f);

    EXPECT_TRUE (voice (first).vca.isAnyEnvelopeFastReleasing());
    int playingC = 0;
    for (int i = 0; i < 4; ++i)
        if (i != first && synth->getVoice (i)->getCurrentlyPlayingNote() == C)
        {
            ++playingC;
            EXPECT_FALSE (voice (i).vca.isAnyEnvelopeFastReleasing());
            EXPECT_FALSE (voice (i).isPlayingButReleased());
        }
    EXPECT_EQ (playingC, 1);
}

TEST_F (VoiceAllocation, MonoReplacesTheNoteOnVoiceZero)
{
    setPolyphony (1);
    set ("m_bLegatoMode", 0.0f);
    synth->noteOn (1, C, 0.8f);
    synth->noteOn (1, E, 0.8f);
    EXPECT_EQ (synth->getVoice (0)->getCurrentlyPlayingNote(), E);
    // The replaced key is still down, so it goes on counting as held although no voice plays it.
    EXPECT_EQ (synth->getNumKeysHeld(), 2);
}

TEST_F (VoiceAllocation, SustainPedalHoldsReleasedKeysUntilLifted)
{
    setPolyphony (4);
    // Starts from a raised pedal, whatever state the channel was in.
    synth->handleSustainPedal (1, false);
    synth->noteOn (1, C, 0.8f);
    // Controller 64 is the sustain pedal: 127 presses it and 0 lifts it. A note-off in between is
    // kept back, and lifting the pedal carries it out.
    synth->handleController (1, 64, 127);
    synth->noteOff (1, C, 0.5f, true);
    const int v = voicePlaying (C);
    ASSERT_GE (v, 0);
    EXPECT_FALSE (synth->getVoice (v)->isPlayingButReleased());

    synth->handleController (1, 64, 0);
    EXPECT_TRUE (synth->getVoice (v)->isPlayingButReleased());
}

//==============================================================================
class MonoLegato : public SynthTestFixture
{
protected:
    // The base class comes first, since it creates the processor and sets the pointers that the
    // calls after it use.
    void SetUp() override
    {
        SynthTestFixture::SetUp();
        setPolyphony (1);
        set ("m_bLegatoMode", 1.0f);
        set ("m_fPortamento", 100.0f);
        voice (0).setPortamentoTime (100.0f);
    }

    bool gliding() { return voice (0).getPitchGenerator (0).glide.isSmoothing(); }
};

TEST_F (MonoLegato, SecondKeyGlidesWithoutRestartingTheEnvelopes)
{
    auto noteOnAt0 = [] (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return midi;
    };
    render (noteOnAt0 (C));
    render();
    // Taken after two blocks. A restart would begin the count anew, and the one block that follows
    // could not bring it past this value.
    const int counter = voice (0).vca.envelopes[0].sampleCounter.load();
    ASSERT_GT (counter, 0);
    ASSERT_FALSE (gliding());

    render (noteOnAt0 (E));

    EXPECT_EQ (synth->getVoice (0)->getCurrentlyPlayingNote(), E);
    EXPECT_GT (voice (0).vca.envelopes[0].sampleCounter.load(), counter);
    EXPECT_TRUE (gliding());
}

// The keys go down in the order G, C, E. Once E is released, the last key pressed is C but the
// highest is G, so the two possible rules give different notes and G must win.
TEST_F (MonoLegato, ReleaseReturnsToTheHighestHeldKeyNotTheLastPressed)
{
    for (int note : { G, C, E })
    {
        synth->noteOn (1, note, 0.8f);
        render();
    }
    ASSERT_EQ (synth->getVoice (0)->getCurrentlyPlayingNote(), E);

    synth->noteOff (1, E, 0.5f, true);
    EXPECT_EQ (synth->getVoice (0)->getCurrentlyPlayingNote(), G);
    // While another key is held the voice moves on to it and is not released; that happens with
    // the last key.
    EXPECT_FALSE (synth->getVoice (0)->isPlayingButReleased());
    EXPECT_TRUE (gliding());

    synth->noteOff (1, G, 0.5f, true);
    EXPECT_EQ (synth->getVoice (0)->getCurrentlyPlayingNote(), C);
    synth->noteOff (1, C, 0.5f, true);
    EXPECT_TRUE (synth->getVoice (0)->isPlayingButReleased());
}
