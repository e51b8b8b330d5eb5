/*
 * Runs the processor block by block and checks parameters, clocking, MIDI input and step recording
 * by their results. Driver owns the processor, a play head and the audio buffer; each call to
 * block feeds MIDI in, collects the notes that come back and moves the sample position on. Tests
 * that change a parameter through Driver::set run at least one block before they check its effect.
 * Expected positions rest on 96 ticks per quarter note and 24 per step, so a tick lasts 229.6875
 * samples at 44.1 kHz and 120 bpm.
 */
#include <gtest/gtest.h>

#include "vornax/processor/Vornax.h"

#include <cmath>
#include <vector>

namespace
{
// One message from the processor's MIDI output. Whatever is not a note-on, including a note-on
// with velocity 0, is stored with on = false.
struct OutNote
{
    bool on;
    int note, velocity;
    int64_t sample; // absolute
};

class TestPlayHead : public juce::AudioPlayHead
{
public:
    // Fills in play state, tempo and beat position and leaves the other PositionInfo fields unset.
    // Driver moves ppq after the block, so the processor reads the position of the block's first
    // sample.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }

    bool playing = false;
    double bpm = 120.0;
    double ppq = 0.0;
};

// Runs a processor block by block, keeps its output notes with absolute positions.
struct Driver
{
    Driver (double rate = 44100.0, int block = 512) : sampleRate (rate), blockSize (block)
    {
        // prepareToPlay does not store the rate and block size in the AudioProcessor base class,
        // so they are set first, as a host wrapper would.
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
    }

    // Processes one block of n samples; a negative n means the block size given to the
    // constructor.
    void block (const juce::MidiBuffer& in = {}, int n = -1)
    {
        const int len = n < 0 ? blockSize : n;
        // Reuses the memory and does not clear it, so audio from the previous block may still be
        // there. The peak and sample checks rely on the processor writing the whole block.
        buffer.setSize (2, len, false, false, true);
        // processBlock uses one buffer for MIDI input and output. Working on a copy leaves the
        // caller's events intact, so a test can send the same buffer twice.
        juce::MidiBuffer midi (in);
        p.processBlock (buffer, midi);
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            notes.push_back ({ m.isNoteOn(), m.getNoteNumber(), m.getVelocity(), position + meta.samplePosition });
        }
        // Looks at the left channel and keeps the maximum over the blocks run so far; a test that
        // wants the level of a later passage sets peak to 0 first.
        peak = std::max (peak, buffer.getMagnitude (0, 0, len));
        position += len;
        // Advances the beat position by the block's length in quarter notes: 480 samples at 48 kHz
        // and 120 bpm give 480 / 48000 * 120 / 60 = 0.02.
        if (playHead.playing)
            playHead.ppq += len / sampleRate * playHead.bpm / 60.0;
    }

    void blocks (int count)
    {
        for (int i = 0; i < count; ++i)
            block();
    }

    std::vector<OutNote> ons() const
    {
        std::vector<OutNote> r;
        for (auto& n : notes)
            if (n.on)
                r.push_back (n);
        return r;
    }

    // Takes a value in the parameter's own units and normalises it, since the host interface works
    // in 0 to 1. A seqTempo of 300 in the range 20 to 300 is sent as 1.0.
    void set (const char* id, float denormalised)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (denormalised));
    }

    // The processor keeps the address of playHead, so the Driver must not be moved or copied while
    // in use. Sync mode 1 follows the host; 0 is the internal clock and 2 is MIDI clock.
    void useHostTransport()
    {
        p.setPlayHead (&playHead);
        set ("seqSyncMode", 1.0f);
    }

    // Every step a different note, so steps can be told apart in the output.
    void numberSteps()
    {
        for (int i = 0; i < 16; ++i)
            p.sequencer.setStepNote (i, (uint8_t) (40 + i));
    }

    double sampleRate;
    int blockSize;
    Vornax p;
    TestPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, 512 };
    std::vector<OutNote> notes;
    // Samples processed since construction, which is also the absolute position of the next
    // block's first sample.
    int64_t position = 0;
    float peak = 0.0f;
};

// Expected properties of one parameter. Range and default are in the parameter's own units; for a
// choice they are indices, so six choices run from 0 to 5.
struct ParamRow
{
    const char* id;
    const char* name;
    float min, max, def;
};

// The order matters: row i is compared with the processor's parameter i, so a new or moved
// parameter needs the same change here.
const ParamRow parameterTable[] = {
    { "waveform", "Waveform", 0, 1, 1.0f },
    { "tuning", "Tuning", 0, 1, 0.5f },
    { "cutoff", "Cutoff", 0, 1, 0.0f },
    { "resonance", "Resonance", 0, 1, 0.92f },
    { "envmod", "EnvMod", 0, 1, 0.0f },
    { "decay", "Decay", 0, 1, 0.29f },
    { "accent", "Accent", 0, 1, 0.78f },
    { "volume", "Volume", 0, 1, 0.75f },
    { "normalDecay", "Normal Decay", 0, 1, 0.3f },
    { "accentDecay", "Accent Decay", 0, 1, 0.03f },
    { "feedbackFilter", "Filt. FeedBack", 0, 1, 0.63f },
    { "softAttack", "Soft Attack", 0, 1, 0.26f },
    { "slideTime", "Slide time", 0, 1, 0.33f },
    { "sqrDriver", "Square Driver", 0, 1, 0.25f },
    { "switchModState", "Switch Mod", 0, 1, 0 },
    { "lfoWaveform", "LFO Wave", 0, 5, 0 },
    { "lfoRate", "LFO Rate", 0, 1, 0.25f },
    { "lfoDepth", "LFO Depth", 0, 1, 0.0f },
    { "lfoDestination", "LFO Destination", 0, 2, 0 },
    { "overdriveModelIndex", "Overdrive Model Index", 0, 36, 1 },
    { "overdriveLevel", "Drive", 0, 1, 0.15f },
    { "overdriveDryWet", "Dry/Wet", 0, 1, 0.35f },
    { "switchOverdriveState", "Switch Overdrive Mod", 0, 1, 0 },
    { "filterType", "Filter Model", 0, 2, 0 },
    { "filterDrive", "Filter Drive", 0, 1, 0.5f },
    { "bassComp", "Bass Comp", 0, 1, 0.1f },
    { "seqGenerativeFill", "Seq Generative Fill", 0, 100, 80 },
    { "seqGenerativeAccentProbability", "Seq Generative Accent Prob", 0, 100, 50 },
    { "seqGenerativeSlideProbability", "Seq Generative Slide Prob", 0, 100, 30 },
    { "seqGenerativeTieProbability", "Seq Generative Tie Prob", 0, 100, 100 },
    { "numberOfTones", "Number Of Tones", 1, 12, 4 },
    { "lowerNote", "Lower Note", 0, 127, 20 },
    { "rangeNote", "Range Note", 0, 127, 48 },
    { "seqSyncMode", "Seq Sync Mode", 0, 2, 0 },
    { "seqStartMode", "Seq Start Mode", 0, 1, 0 },
    { "seqLength", "Seq Length", 1, 16, 16 },
    { "seqTempo", "Seq Tempo BPM", 20, 300, 120 },
    { "seqPlayState", "Seq Play State", 0, 1, 0 },
    { "seqGenerate", "Seq Generate", 0, 1, 0 },
    { "seqClear", "Seq Clear", 0, 1, 0 },
};
} // namespace

TEST (VornaxParameters, FortyInTableOrderWithRangesAndDefaults)
{
    Vornax p;
    const auto& params = p.getParameters();
    // Both sizes are asserted because the loop below indexes the two lists up to 39.
    ASSERT_EQ (params.size(), 40);
    ASSERT_EQ (std::size (parameterTable), 40u);

    for (int i = 0; i < 40; ++i)
    {
        const auto& row = parameterTable[i];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr) << i;
        EXPECT_EQ (ranged->getParameterID(), row.id) << i;
        // The argument is a length limit, large enough that no name in the table is cut short.
        EXPECT_EQ (ranged->getName (100), row.name) << i;
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().start, row.min) << row.id;
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().end, row.max) << row.id;
        // The default is stored normalised and converted back here; the next check reads the live
        // value, so a new processor must also start at its defaults.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.def, 1e-5) << row.id;
        EXPECT_NEAR (p.parameters.getRawParameterValue (row.id)->load(), row.def, 1e-5) << row.id;
    }

    auto* lfoWave = dynamic_cast<juce::AudioParameterChoice*> (p.parameters.getParameter ("lfoWaveform"));
    ASSERT_NE (lfoWave, nullptr);
    EXPECT_EQ (lfoWave->choices, juce::StringArray ({ "Triangle", "Saw Up", "Saw Down", "Square", "Random", "Pink Noise" }));
    auto* filter = dynamic_cast<juce::AudioParameterChoice*> (p.parameters.getParameter ("filterType"));
    EXPECT_EQ (filter->choices, juce::StringArray ({ "TeeBee", "Diode Octave", "Diode" }));
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p.parameters.getParameter ("seqTempo")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p.parameters.getParameter ("seqClear")), nullptr);
    EXPECT_FLOAT_EQ (p.parameters.getParameter ("cutoff")->getNormalisableRange().interval, 0.01f);
}

TEST (VornaxParameters, KnobsMapOntoTheEngine)
{
    Driver d;
    auto& v = d.p.voice;

    // Construction applies the knob defaults with the modifications switch off.
    EXPECT_NEAR (v.tuning, 440.0, 1e-9);
    EXPECT_NEAR (v.cutoff, 314.0, 1e-9);
    // The knob is exponential: 0.29 on the range 200 to 2000 gives about 390.
    EXPECT_NEAR (v.filterDecay, 200.0 * std::pow (10.0, 0.29), 1e-3);
    // Volume 0.75 gives 10^-0.75, about 0.178 or -15 dB; full volume gives a gain of 1.0 in the
    // cases below.
    EXPECT_NEAR (v.outputGain, std::pow (10.0, -0.75), 1e-6);
    // The knob value, 30 + 2970 * 0.3 = 921, applies at construction even with the modifications
    // switch off. The fixed 1230 of the next test appears once the switch has gone from on to off.
    EXPECT_NEAR (v.ampEnvelope.getDecay(), 30.0 + 2970.0 * 0.3, 1e-3);
    EXPECT_NEAR (v.lfo.getRate(), 0.1 * std::pow (200.0, 0.25), 1e-6);
    EXPECT_EQ (v.getFilterModel(), Acid303Voice::teeBee);
    EXPECT_FALSE (v.lfoEnabled);

    // One knob setting, the voice value it should produce and how to read that value. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Case
    {
        const char* id;
        float value;
        double (*read) (Acid303Voice&);
        double expected;
    };
    const Case cases[] = {
        { "cutoff", 1.0f, [] (Acid303Voice& x) { return x.cutoff; }, 2394.0 },
        { "tuning", 1.0f, [] (Acid303Voice& x) { return x.tuning; }, 480.0 },
        { "volume", 1.0f, [] (Acid303Voice& x) { return x.outputGain; }, 1.0 },
        { "envmod", 0.5f, [] (Acid303Voice& x) { return x.envMod; }, 50.0 },
        { "waveform", 0.25f, [] (Acid303Voice& x) { return x.waveformBlend; }, 0.25 },
        { "lfoDepth", 0.75f, [] (Acid303Voice& x) { return x.lfoDepth; }, 0.75 },
        { "lfoDestination", 2.0f, [] (Acid303Voice& x) { return (double) x.lfoDestination; }, 2.0 },
        { "resonance", 1.0f, [] (Acid303Voice& x) { return x.teeBeeFilter.getResonanceSkewed(); }, 1.0 },
    };
    for (const auto& c : cases)
    {
        d.set (c.id, c.value);
        d.block();
        // The tolerance grows with the expected value, because knob values pass through float:
        // 0.0024 for a cutoff of 2394, but 1e-6 for values up to 1.
        EXPECT_NEAR (c.read (v), c.expected, 1e-6 * std::max (1.0, std::abs (c.expected))) << c.id;
    }
}

TEST (VornaxParameters, ModificationsSwitchGovernsItsKnobs)
{
    Driver d;
    auto& v = d.p.voice;

    d.set ("switchModState", 1.0f);
    d.block();
    EXPECT_TRUE (v.lfoEnabled);
    // The decay range changes, but the knob is applied again only when it moves.
    EXPECT_NEAR (v.filterDecay, 200.0 * std::pow (10.0, 0.29), 1e-3);
    // With the switch on the range is 30 to 3000, so the middle of the knob gives 30 * 100^0.5 =
    // 300.
    d.set ("decay", 0.5f);
    d.block();
    EXPECT_NEAR (v.filterDecay, 30.0 * std::pow (100.0, 0.5), 1e-3);

    d.set ("filterType", 2.0f);
    d.set ("feedbackFilter", 1.0f);
    d.block();
    EXPECT_EQ (v.getFilterModel(), Acid303Voice::diode);
    EXPECT_NEAR (v.teeBeeFilter.getFeedbackHighpass().getCutoff(), 100.0, 1e-6);

    // Switching off replaces the knob values with fixed ones, although the parameters keep their
    // settings: filterType is still 2 here while the voice returns to teeBee.
    d.set ("switchModState", 0.0f);
    d.block();
    EXPECT_EQ (v.getFilterModel(), Acid303Voice::teeBee);
    EXPECT_FALSE (v.lfoEnabled);
    EXPECT_EQ (v.ampEnvelope.getDecay(), 1230.0);
    EXPECT_EQ (v.accentDecay, 200.0);
    EXPECT_EQ (v.getSlideTime(), 60.0);
    // A fifth of the slide time of 60 checked above.
    EXPECT_NEAR (v.pitchSmoother.getTimeConstant(), 12.0, 1e-12);
    EXPECT_EQ (v.teeBeeFilter.getFeedbackHighpass().getCutoff(), 150.0);

    // While off, the modification knobs are ignored...
    d.set ("normalDecay", 1.0f);
    d.set ("filterType", 1.0f);
    d.block();
    EXPECT_EQ (v.ampEnvelope.getDecay(), 1230.0);
    EXPECT_EQ (v.getFilterModel(), Acid303Voice::teeBee);

    // ...and switching on applies their current values.
    d.set ("switchModState", 1.0f);
    d.block();
    // The knob was moved to 1.0 while the switch was off, so 30 + 2970 * 1.0 is applied now.
    EXPECT_NEAR (v.ampEnvelope.getDecay(), 3000.0, 1e-3);
    EXPECT_EQ (v.getFilterModel(), Acid303Voice::diodeOctave);
}

TEST (VornaxProcessor, TickLengthFollowsRateAndTempo)
{
    Vornax p;
    p.prepareToPlay (48000.0, 512);
    // At 120 bpm a quarter note is 24000 samples, and 24000 / 96 ticks = 250.
    EXPECT_DOUBLE_EQ (p.sequencer.samplesPerTick, 250.0);

    auto* tempo = p.parameters.getParameter ("seqTempo");
    tempo->setValueNotifyingHost (tempo->convertTo0to1 (300.0f));
    // No block runs in between, so the tempo must reach the sequencer from the parameter change
    // itself.
    EXPECT_EQ (p.sequencer.bpm.load(), 300.0f);
}

TEST (VornaxClock, InternalClockAt120Bpm)
{
    Driver d (44100.0, 512);
    // An idle block first, so that playback starts at sample 512 and not at 0.
    d.block();
    d.set ("seqPlayState", 1.0f);
    d.blocks (60);

    const auto ons = d.ons();
    ASSERT_GE (ons.size(), 5u);
    // The first tick falls 229.6875 samples into the block and is placed on the whole sample
    // below.
    EXPECT_EQ (ons[0].sample, 512 + 229);
    EXPECT_EQ (ons[0].velocity, 70);
    // A step is 24 * 229.6875 = 5512.5 samples. Notes fall at 229.6875, 5742.1875 and 11254.6875,
    // cut to 229, 5742 and 11254, so the gaps alternate and the half sample is not lost.
    const int64_t expectedGaps[] = { 5513, 5512, 5513, 5512 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ons[(size_t) i + 1].sample - ons[(size_t) i].sample, expectedGaps[i]) << i;
    EXPECT_GT (d.peak, 0.01f);

    // Stop ends the sounding note.
    d.set ("seqPlayState", 0.0f);
    d.block();
    EXPECT_FALSE (d.p.sequencer.isRunning());
    EXPECT_FALSE (d.notes.back().on);
}

TEST (VornaxClock, TimingDoesNotDependOnTheBlockSize)
{
    auto firstNotes = [] (int block)
    {
        Driver d (44100.0, block);
        d.set ("seqPlayState", 1.0f);
        while (d.position < 44100)
            d.block();
        std::vector<int64_t> r;
        for (auto& n : d.ons())
            r.push_back (n.sample);
        // Both runs stop at the first block edge past one second: 44128 samples for blocks of 32,
        // 44544 for 512. The longer run catches a ninth note at 44329, so just the first eight are
        // compared.
        r.resize (8);
        return r;
    };
    // The first tick comes one tick after the start of the block that took the command,
    // so both runs start at position 0 and must agree sample for sample.
    EXPECT_EQ (firstNotes (32), firstNotes (512));
}

TEST (VornaxClock, HostTransportStartingMidBar)
{
    Driver d (48000.0, 512);
    d.numberSteps();
    d.useHostTransport();
    d.playHead.playing = true;
    d.playHead.ppq = 2.0;
    d.blocks (40);

    const auto ons = d.ons();
    ASSERT_GE (ons.size(), 4u);
    // With the host clock the step that matches the position sounds on the block's first sample,
    // not one tick later as with the internal clock.
    EXPECT_EQ (ons[0].sample, 0);
    EXPECT_EQ (ons[0].note, 40 + 8); // 2 quarter notes = step 8
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ (ons[i].note, 40 + 8 + (int) i);
        EXPECT_NEAR ((double) ons[i].sample, i * 6000.0, 1.0); // a sixteenth at 120 bpm and 48 kHz
    }
}

TEST (VornaxClock, HostTransportLoopingAndJumpingBackRestarts)
{
    Driver d (48000.0, 480); // block edges fall between ticks
    d.numberSteps();
    d.useHostTransport();
    d.playHead.playing = true;
    d.playHead.ppq = 0.0;

    // One bar of 4/4, then the host loops back to its start.
    d.blocks (200);
    const size_t beforeLoop = d.ons().size();
    EXPECT_EQ (beforeLoop, 16u);

    d.playHead.ppq = 0.0;
    const int64_t loopStart = d.position;
    // 4800 samples, less than one step, so the restarted first step is the one note expected.
    d.blocks (10);
    auto ons = d.ons();
    ASSERT_GT (ons.size(), beforeLoop);
    EXPECT_EQ (ons[beforeLoop].note, 40);
    EXPECT_EQ (ons[beforeLoop].sample, loopStart);

    // A jump back into the middle of the bar plays on from there.
    d.blocks (100);
    // 1.5 quarter notes at four steps each is step 6.
    d.playHead.ppq = 1.5;
    const int64_t jump = d.position;
    const size_t beforeJump = d.ons().size();
    d.blocks (30);
    ons = d.ons();
    ASSERT_GT (ons.size(), beforeJump + 1);
    EXPECT_EQ (ons[beforeJump].note, 40 + 6);
    EXPECT_EQ (ons[beforeJump].sample, jump);
    EXPECT_EQ (ons[beforeJump + 1].note, 40 + 7);

    // Stopping the transport stops the sequencer and ends its note.
    d.playHead.playing = false;
    d.block();
    EXPECT_FALSE (d.p.sequencer.isRunning());
}

TEST (VornaxClock, TransportStopAndRestartStillAttacks)
{
    Driver d (48000.0, 512);
    d.useHostTransport();
    d.playHead.playing = true;
    // Three blocks are 1536 samples, while a default note lasts 11 ticks, or 2750 samples.
    d.blocks (3); // the first note is still sounding
    d.playHead.playing = false;
    d.blocks (4);
    EXPECT_EQ (d.p.voice.getNumHeldNotes(), 0);

    d.playHead.playing = true;
    d.playHead.ppq = 0.0;
    // Clears the level left by the first note, so the check below proves that the second one is
    // heard.
    d.peak = 0.0f;
    d.blocks (4);
    EXPECT_TRUE (d.p.voice.ampEnvelope.isNoteOn());
    EXPECT_GT (d.peak, 0.01f);
}

TEST (VornaxClock, PlayCommandWhileTheHostIsStoppedDoesNotRun)
{
    Driver d;
    d.useHostTransport();
    d.set ("seqPlayState", 1.0f);
    d.blocks (20);
    EXPECT_FALSE (d.p.sequencer.isRunning());
    EXPECT_TRUE (d.ons().empty());
}

TEST (VornaxClock, MidiClockStartThenClock)
{
    Driver d;
    d.numberSteps();
    d.set ("seqSyncMode", 2.0f);
    d.block();

    juce::MidiBuffer in;
    // Start alone plays nothing; step 0 sounds with the first clock after it, at sample 100.
    in.addEvent (juce::MidiMessage::midiStart(), 10);
    in.addEvent (juce::MidiMessage::midiClock(), 100);
    d.block (in);
    ASSERT_EQ (d.ons().size(), 1u);
    EXPECT_EQ (d.ons()[0].sample, 512 + 100);
    EXPECT_EQ (d.ons()[0].note, 40);

    // Six clocks make one step (24 ticks).
    juce::MidiBuffer clocks;
    for (int i = 0; i < 6; ++i)
        clocks.addEvent (juce::MidiMessage::midiClock(), 50 * i);
    d.block (clocks);
    ASSERT_EQ (d.ons().size(), 2u);
    EXPECT_EQ (d.ons()[1].note, 41);
    // The clock at 100 covered ticks 0 to 3 and each later one adds four, so the sixth clock here,
    // at offset 250, reaches tick 24 and step 1.
    EXPECT_EQ (d.ons()[1].sample, 1024 + 250);

    juce::MidiBuffer stop;
    stop.addEvent (juce::MidiMessage::midiStop(), 0);
    d.block (stop);
    EXPECT_FALSE (d.p.sequencer.isRunning());

    // Clock bytes are ignored on the internal clock.
    d.set ("seqSyncMode", 0.0f);
    d.block (in);
    EXPECT_FALSE (d.p.sequencer.isRunning());
}

TEST (VornaxClock, NoteTriggerStartsTheSequencerAndTakesTheKeys)
{
    Driver d;
    d.set ("seqStartMode", 1.0f);
    d.block();

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 300);
    // The key starts the sequencer but sets neither its timing nor its pitch: the first note is
    // step 0's default 36.
    d.block (in);
    EXPECT_TRUE (d.p.sequencer.isRunning());
    d.blocks (2);
    ASSERT_FALSE (d.ons().empty());
    EXPECT_EQ (d.ons()[0].sample, 512 + 229); // one tick after the start of the block
    EXPECT_EQ (d.ons()[0].note, 36);
    for (auto& n : d.notes)
        EXPECT_NE (n.note, 60) << "input notes are not passed through";
}

TEST (VornaxProcessor, MidiPlaysTheVoiceWhileTheSequencerIsStopped)
{
    Driver d;
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 100);
    d.block (in);
    EXPECT_EQ (d.p.voice.getNumHeldNotes(), 1);
    // Sample 99 is the last one before the note at 100, so the voice must start inside the block
    // and not at its edge.
    EXPECT_EQ (d.buffer.getSample (0, 99), 0.0f);
    EXPECT_NE (d.buffer.getSample (0, 120), 0.0f);
    EXPECT_EQ (d.buffer.getSample (1, 120), d.buffer.getSample (0, 120));
    EXPECT_TRUE (d.notes.empty()) << "the input MIDI is not echoed";

    juce::MidiBuffer allOff;
    // Controller 123 is the standard MIDI All Notes Off message.
    allOff.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    d.block (allOff);
    EXPECT_EQ (d.p.voice.getNumHeldNotes(), 0);
}

TEST (VornaxProcessor, StepRecordingFromMidi)
{
    Driver d;
    d.p.sequencer.setLength (4);
    d.p.sequencer.recordPosition = 0;
    d.p.sequencer.stepRecordEnabled = true;

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 80), 0);
    in.addEvent (juce::MidiMessage::noteOn (1, 52, (juce::uint8) 120), 10); // while 50 is held: slide
    in.addEvent (juce::MidiMessage::noteOff (1, 52), 20);
    // Controller 64 is the sustain pedal; pressing it records a rest and moves on one step. The
    // second press comes without a release, so the position stays at 3.
    in.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 30);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 40); // not re-armed: ignored
    d.block (in);

    const auto& s = d.p.sequencer;
    EXPECT_EQ (s.getStep (0).note, 50);
    EXPECT_FALSE (s.getStep (0).slide);
    EXPECT_EQ (s.getStep (1).note, 52);
    EXPECT_TRUE (s.getStep (1).slide);
    // Velocity 120 records an accent; the limit is 100, as the sequencer's own recording test
    // shows.
    EXPECT_TRUE (s.getStep (1).accent);
    EXPECT_TRUE (s.getStep (2).rest);
    EXPECT_FALSE (s.getStep (3).rest);
    EXPECT_EQ (s.recordPosition.load(), 3);
}

TEST (VornaxProcessor, GenerateAndClearCommands)
{
    Driver d;
    d.set ("seqGenerativeFill", 100.0f);
    d.set ("lowerNote", 60.0f);
    d.set ("rangeNote", 12.0f);
    d.set ("seqGenerate", 1.0f);
    d.block();
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FALSE (d.p.sequencer.getStep (i).rest);
        EXPECT_GE (d.p.sequencer.getStep (i).note, 60);
        // The range is exclusive at the top: 60 + 12 = 72 is never drawn.
        EXPECT_LT (d.p.sequencer.getStep (i).note, 72);
    }

    // Two commands between blocks: only the later one runs.
    d.set ("seqGenerate", 0.0f);
    d.set ("seqClear", 1.0f);
    d.block();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (d.p.sequencer.getStep (i).rest);
}


TEST (VornaxClock, AFullEventQueueDropsNotesButEndsTheSoundingOnes)
{
    Driver d (44100.0, 512);
    d.numberSteps();
    for (int i = 0; i < 16; ++i)
        d.p.sequencer.setStepSlide (i, true); // every note overlaps the next one
    d.set ("seqSyncMode", 2.0f);

    juce::MidiBuffer burst;
    burst.addEvent (juce::MidiMessage::midiStart(), 0);
    for (int i = 0; i < 200; ++i) // 800 ticks: 34 note-ons and 33 note-offs
        burst.addEvent (juce::MidiMessage::midiClock(), i);
    d.block (burst);
    // The order is one note-on, then pairs of the next note-on and the previous note-off. 64
    // events hold 33 note-ons and 31 note-offs, so two notes are still sounding when the stop
    // arrives.
    EXPECT_EQ (d.ons().size(), 33u); // the first 64 events reach the voice

    juce::MidiBuffer stop;
    stop.addEvent (juce::MidiMessage::midiStop(), 0);
    d.block (stop);
    EXPECT_EQ (d.p.voice.getNumHeldNotes(), 0) << "every note the voice received was ended";
    int balance = 0;
    for (auto& n : d.notes)
        balance += n.on ? 1 : -1;
    // Extra note-offs are allowed, as they do no harm to a receiver; a positive balance would mean
    // a hanging note.
    EXPECT_LE (balance, 0) << "the MIDI output leaves no note hanging";
}
