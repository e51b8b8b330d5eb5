#include <gtest/gtest.h>

#include "EngineTestRig.h"

using namespace enginetest;

namespace
{
constexpr int quarterDivision = 7; // getTimeBeatsFactor (7) = 1/4 beat

void setPattern (ZIRKARPData& data, const std::vector<ZIRKARPStep>& steps)
{
    data.setNumSteps ((int) steps.size());
    data.shrinkNumSteps ((int) steps.size());
    for (int i = 0; i < (int) steps.size(); ++i)
    {
        data.setStepOctave (i, steps[(size_t) i].octave);
        data.setStepSemitones (i, steps[(size_t) i].semitones);
        data.setStepVelocity (i, steps[(size_t) i].velocity);
        for (int guard = 0; data.getStep (i).gate != steps[(size_t) i].gate && guard < 5; ++guard)
            data.cycleStepGate (i);
    }
}

// Synchronised to a playing 120 bpm host at 48 kHz: a quarter-beat step is 6000 samples.
struct ArpRig : Rig
{
    ArpRig() : Rig (48000.0, 512)
    {
        set ("m_bARPOnOff", 1.0f);
        set ("m_bARPSynch", 1.0f);
        set ("m_uARPTimeBeats", (float) quarterDivision);
        settings().hostIsPlaying.store (true);
        settings().tempoBpm.store (120.0);
        juce::MidiBuffer none;
        poly().resetArpeggiator (none);
        poly().arpLastBpm = 120.0;
        poly().arpNoteIndex = 0;
    }

    // Runs the arpeggiator over total samples in blocks; keys pressed at sample keysAt.
    std::vector<NoteEvent> run (std::initializer_list<int> keys, int total, int block = 512, int keysAt = 0)
    {
        std::vector<NoteEvent> events;
        for (int64_t pos = 0; pos < total; pos += block)
        {
            juce::MidiBuffer midi;
            if (keysAt >= pos && keysAt < pos + block)
                for (int k : keys)
                    midi.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), (int) (keysAt - pos));
            pool().prepareForBlock (block, true);
            pool().blockStartPosition = pos;
            poly().processArpeggiator (pool(), midi);
            collectNotes (midi, pos, events);
        }
        return events;
    }
};

std::vector<int> noteOnSequence (const std::vector<NoteEvent>& events)
{
    std::vector<int> notes;
    for (auto& e : events)
        if (e.on)
            notes.push_back (e.note);
    return notes;
}
} // namespace

TEST (NebulorArpeggiator, GatesAndTieAtOneTwentyBpm)
{
    // Gates 3, 0, 2, 4 (tie): step 0 sounds 4500 samples, step 1 rests, step 2 sounds 3000,
    // step 3 holds to the wrap and, with equal transposition, carries into step 0.
    struct Case
    {
        int step0Semitones;
        std::vector<std::pair<int64_t, int64_t>> spans; // (on, off) of each note in order
    };
    const Case cases[] = {
        { 5, { { 0, 4500 }, { 12000, 15000 }, { 18000, 24000 }, { 24000, 28500 } } },
        { 0, { { 0, 4500 }, { 12000, 15000 }, { 18000, 28500 } } },
    };

    for (const auto& c : cases)
    {
        ArpRig rig;
        setPattern (rig.settings().arpData, { { 0, c.step0Semitones, 100, 3 }, { 0, 0, 100, 0 }, { 0, 0, 100, 2 }, { 0, 0, 100, 4 } });
        const auto events = rig.run ({ 60 }, 29000);

        std::vector<std::pair<int64_t, int64_t>> spans;
        std::vector<int64_t> open;
        for (auto& e : events)
        {
            if (e.on)
                open.push_back (e.time);
            else if (! open.empty())
            {
                spans.push_back ({ open.front(), e.time });
                open.erase (open.begin());
            }
        }
        EXPECT_EQ (spans, c.spans) << "step 0 semitones " << c.step0Semitones;
    }
}

TEST (NebulorArpeggiator, NoteOrderPerMode)
{
    // One-step pattern: the held note changes once per pass, the index moving before each note.
    struct Case
    {
        int mode;
        std::vector<int> notes;
    };
    const Case cases[] = {
        { 0, { 60, 64, 67, 60, 64, 67 } },         // Poly: the whole chord every step
        { 1, { 64, 67, 60, 64 } },                 // Up
        { 2, { 67, 64, 60, 67 } },                 // Down
        { 3, { 64, 67, 64, 60, 64 } },             // UpDown turns at both ends
        { 4, {} },                                 // unknown mode plays nothing
    };
    for (const auto& c : cases)
    {
        ArpRig rig;
        rig.set ("m_uARPMode", (float) juce::jmin (c.mode, 3));
        if (c.mode > 3)
            rig.processor->getParameterTree().getRawParameterValue ("m_uARPMode")->store ((float) c.mode);
        setPattern (rig.settings().arpData, { { 0, 0, 100, 2 } });
        const int steps = c.mode == 0 || c.notes.empty() ? 2 : (int) c.notes.size();
        const auto events = rig.run ({ 60, 64, 67 }, steps * 6000 - 600);
        EXPECT_EQ (noteOnSequence (events), c.notes) << "mode " << c.mode;
    }
}

TEST (NebulorArpeggiator, ChannelVelocityAndTransposition)
{
    ArpRig rig;
    setPattern (rig.settings().arpData, { { 1, 2, 200, 1 }, { 0, 0, 50, 1 } });
    rig.poly().getSynthesiser().mpeMasterChannel = 1;
    auto events = rig.run ({ 48 }, 12000 - 600);
    ASSERT_GE (events.size(), 3u);
    EXPECT_TRUE (events[0].on);
    EXPECT_EQ (events[0].note, 48 + 12 + 2);
    EXPECT_EQ (events[0].velocity, 127);
    EXPECT_EQ (events[0].channel, 2);    // the MPE master channel 1 stays free
    EXPECT_FALSE (events[1].on);
    EXPECT_EQ (events[1].time, 1500);    // gate 1 = a quarter of the step
    EXPECT_EQ (events[1].channel, 2);
    EXPECT_EQ (events[2].note, 48);
    EXPECT_EQ (events[2].velocity, 50);

    ArpRig plain;
    setPattern (plain.settings().arpData, { { 0, 0, 100, 3 } });
    plain.poly().getSynthesiser().mpeMasterChannel = 0;
    events = plain.run ({ 50 }, 1000);
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events[0].channel, 1);

    // A pitch out of 1..126 produces no note and the pattern goes on.
    ArpRig high;
    setPattern (high.settings().arpData, { { 2, 0, 100, 3 }, { 0, 0, 100, 3 } });
    events = high.run ({ 110 }, 12000 - 600);
    EXPECT_EQ (noteOnSequence (events), std::vector<int> { 110 });
}

// The steps, gates and the first note (at the key's own sample) fall on the same samples
// whatever blocks the host cuts, and a step shorter than a block is not lost.
TEST (NebulorArpeggiator, PlaysTheSameAtEveryBlockSize)
{
    struct Case
    {
        const char* name;
        bool synch;
        float speedMs;
    };
    // 145 ms is 6959.99... samples: a step and its gate end on a sample that rounding must find
    // the same way in a one-sample part as in a long one.
    const Case cases[] = { { "synchronised quarter beats", true, 0.0f },
                           { "free, 23 ms steps", false, 23.0f },
                           { "free, 145 ms steps", false, 145.0f } };
    for (const auto& c : cases)
    {
        auto play = [&c] (int block)
        {
            ArpRig rig;
            rig.set ("m_uARPMode", 3.0f);
            if (! c.synch)
            {
                rig.set ("m_bARPSynch", 0.0f);
                rig.set ("m_fARPSpeed", c.speedMs);
            }
            setPattern (rig.settings().arpData, { { 0, 0, 100, 2 }, { 1, 0, 90, 1 }, { 0, 7, 80, 3 } });
            // What falls inside the first 30000 samples (the last block may run past them).
            auto events = rig.run ({ 60, 64, 67 }, 30000, block, 1237);
            events.erase (std::remove_if (events.begin(), events.end(), [] (const NoteEvent& e) { return e.time >= 30000; }),
                          events.end());
            return events;
        };
        const auto reference = play (512);
        ASSERT_GE (reference.size(), 8u) << c.name;
        EXPECT_EQ (reference.front().time, 1237) << c.name << ": the first note comes with the keys";
        for (int block : { 1, 7, 64, 100, 4096 })
        {
            const auto events = play (block);
            ASSERT_EQ (events.size(), reference.size()) << c.name << ", block " << block;
            for (size_t i = 0; i < events.size(); ++i)
            {
                EXPECT_EQ (events[i].time, reference[i].time) << c.name << ", block " << block << ", event " << i;
                EXPECT_EQ (events[i].note, reference[i].note) << c.name << ", block " << block << ", event " << i;
                EXPECT_EQ (events[i].on, reference[i].on) << c.name << ", block " << block << ", event " << i;
            }
        }
    }
}

TEST (NebulorArpeggiator, IntakeKeepsKeysAndPassesForeignNoteOffs)
{
    ArpRig rig;
    setPattern (rig.settings().arpData, { { 0, 0, 100, 3 } });

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 72), 20);          // never held: passes on
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 30); // passes on
    rig.pool().prepareForBlock (512, true);
    rig.poly().processArpeggiator (rig.pool(), midi);

    // They pass on at their own samples.
    std::vector<juce::MidiMessage> passed;
    std::vector<int> positions;
    for (const auto m : midi)
    {
        const auto msg = m.getMessage();
        if (! (msg.isNoteOn() && msg.getNoteNumber() == 60))
        {
            positions.push_back (m.samplePosition);
            passed.push_back (msg);
        }
    }
    EXPECT_EQ (positions, (std::vector<int> { 20, 30 }));
    ASSERT_EQ (passed.size(), 2u);
    EXPECT_TRUE (passed[0].isNoteOff() && passed[0].getNoteNumber() == 72);
    EXPECT_TRUE (passed[1].isController());
    EXPECT_TRUE (rig.poly().heldNotes.contains (60));

    // Releasing the held key is swallowed; the gate then ends and the next chord starts at step 0.
    juce::MidiBuffer release;
    release.addEvent (juce::MidiMessage::noteOff (1, 60), 5);
    rig.pool().prepareForBlock (512, true);
    rig.poly().processArpeggiator (rig.pool(), release);
    EXPECT_TRUE (rig.poly().heldNotes.isEmpty());
    for (const auto m : release)
        EXPECT_FALSE (m.getMessage().isNoteOff() && m.samplePosition == 5);
}

TEST (NebulorArpeggiator, ResetEndsSoundingNotesUnlessRestruck)
{
    ArpRig rig;
    rig.poly().arpSoundingNotes.add (60);
    rig.poly().arpSoundingNotes.add (64);
    rig.poly().heldNotes.add (60);
    rig.poly().arpStep = 3;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 7);
    rig.poly().resetArpeggiator (midi);

    std::vector<NoteEvent> events;
    collectNotes (midi, 0, events);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_FALSE (events[0].on);
    EXPECT_EQ (events[0].note, 60);
    EXPECT_EQ (events[0].time, 0);
    EXPECT_TRUE (rig.poly().heldNotes.isEmpty());
    EXPECT_TRUE (rig.poly().arpSoundingNotes.isEmpty());
    EXPECT_EQ (rig.poly().arpStep, 0);
    EXPECT_FALSE (rig.poly().arpResetRequested.load());
}

TEST (NebulorArpeggiator, HoldTakesNoteOffsOutOfTheBlock)
{
    for (bool hold : { false, true })
    {
        ArpRig rig;
        setPattern (rig.settings().arpData, { { 0, 0, 100, 3 } });
        rig.poly().hold.store (hold);
        rig.poly().arpResetRequested.store (false);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
        rig.pool().prepareForBlock (512, true);
        rig.poly().processBuffer (rig.pool(), midi);
        EXPECT_EQ (rig.poly().heldNotes.contains (60), hold) << "hold " << hold;
    }
}

TEST (NebulorArpeggiator, ZeroLengthStepDoesNotHang)
{
    ArpRig rig;
    setPattern (rig.settings().arpData, { { 0, 0, 100, 3 }, { 0, 0, 100, 3 } });
    // Division 19 has no length: each step then lasts one sample.
    rig.processor->getParameterTree().getRawParameterValue ("m_uARPTimeBeats")->store (19.0f);
    const auto events = rig.run ({ 60 }, 1024);
    EXPECT_FALSE (events.empty());
}
