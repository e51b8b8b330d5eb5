/*
 * Clocks the sequencer directly, without the processor, and checks the notes it sends, its pattern
 * generator and step recording. Harness calls tick with rising tick numbers and stamps each event
 * from the sink with the current one, so gates can be measured in ticks. A step is 24 ticks and
 * the step played follows from the tick number. Untouched steps play note 36 at velocity 70.
 */
#include <gtest/gtest.h>

#include "vornax/engine/Acid303Sequencer.h"

#include <vector>

namespace
{
struct Played
{
    bool off;
    int note, velocity;
    uint32_t tick;
};

// A sequencer clocked tick by tick as the processor does after preparing it.
struct Harness
{
    Harness()
    {
        seq.gateTicks = 12;
        seq.slideTicks = 20;
        // The callbacks hold the address of this Harness, so it must not be copied or moved. The
        // sink reads currentTick, which has to be set before tick is called.
        seq.eventSink = [this] (const Acid303Event& e) { events.push_back ({ e.isNoteOff, e.note, e.velocity, currentTick }); };
        seq.noteReset = [this] { ++resets; };
        seq.seedRandom (1234);
    }

    // Counts from tick 0 on each call, so a second run plays the pattern from its start again;
    // events from earlier runs are kept.
    void run (uint32_t ticks)
    {
        for (uint32_t t = 0; t < ticks; ++t)
        {
            currentTick = t;
            seq.tick (t, 0);
        }
    }

    std::vector<Played> noteOns() const
    {
        std::vector<Played> r;
        for (auto& e : events)
            if (! e.off)
                r.push_back (e);
        return r;
    }

    // Ticks from the first note-on of `note` to its note-off.
    int gateOf (int note) const
    {
        for (size_t i = 0; i < events.size(); ++i)
            if (! events[i].off && events[i].note == note)
                for (size_t j = i + 1; j < events.size(); ++j)
                    if (events[j].off && events[j].note == note)
                        return (int) (events[j].tick - events[i].tick);
        return -1;
    }

    void setStep (int i, int note, bool rest, bool accent = false, bool slide = false, bool tie = false)
    {
        seq.setStepNote (i, (uint8_t) note);
        seq.setStepRest (i, rest);
        seq.setStepAccent (i, accent);
        seq.setStepSlide (i, slide);
        seq.setStepTie (i, tie);
    }

    Acid303Sequencer seq;
    std::vector<Played> events;
    uint32_t currentTick = 0;
    int resets = 0;
};

// Gives each TEST_F a fresh Harness whose members can be used directly.
struct SequencerFixture : ::testing::Test, Harness
{
};
} // namespace

TEST_F (SequencerFixture, DefaultPatternPlaysSixteenthsWithHalfStepGates)
{
    run (24 * 16);
    const auto ons = noteOns();
    ASSERT_EQ (ons.size(), 16u);
    for (size_t i = 0; i < ons.size(); ++i)
    {
        EXPECT_EQ (ons[i].tick, 24u * i);
        EXPECT_EQ (ons[i].note, 36);
        EXPECT_EQ (ons[i].velocity, 70);
    }
    // gateTicks of 12 counts the tick of the note-on, so the note-off comes 11 ticks later.
    EXPECT_EQ (gateOf (36), 11);
    EXPECT_EQ (seq.currentStep.load(), 15);
}

TEST_F (SequencerFixture, GateRules)
{
    struct Case
    {
        const char* what;
        void (*setup) (Harness&);
        int expectedGate;
    };
    // A slide adds slideTicks: 12 + 20 - 1 = 31, which is 7 ticks into the next step. A tied rest
    // adds a whole step of 24 instead, so three of them give 72 + 11 = 83.
    const Case cases[] = {
        { "slide into a note", [] (Harness& f) { f.setStep (0, 50, false, false, true); }, 31 },
        { "three tied rests",
          [] (Harness& f)
          {
              for (int i = 1; i <= 3; ++i)
                  f.setStep (i, 36, true, false, false, true);
          },
          24 * 3 + 11 },
        { "tie on a played step changes nothing", [] (Harness& f) { f.setStep (1, 36, false, false, false, true); }, 11 },
        { "slide before a tied rest follows the tie",
          [] (Harness& f)
          {
              f.setStep (0, 50, false, false, true);
              f.setStep (1, 36, true, false, false, true);
          },
          24 + 11 },
        { "slide before a plain rest is a plain note",
          [] (Harness& f)
          {
              f.setStep (0, 50, false, false, true);
              f.setStep (1, 36, true);
          },
          11 },
    };

    for (const auto& c : cases)
    {
        // A new Harness per case keeps step changes from leaking into the next one. Note 50 is on
        // step 0 alone, and six steps never come back to it.
        Harness f;
        f.setStep (0, 50, false);
        c.setup (f);
        f.run (24 * 6);
        EXPECT_EQ (f.gateOf (50), c.expectedGate) << c.what;
    }
}

TEST_F (SequencerFixture, SlideOverlapsTheNextNote)
{
    setStep (3, 40, false, true, true);
    setStep (4, 41, false);
    run (24 * 6);
    uint32_t on41 = 0, off40 = 0;
    for (auto& e : events)
    {
        if (! e.off && e.note == 41)
            on41 = e.tick;
        if (e.off && e.note == 40)
            off40 = e.tick;
    }
    EXPECT_EQ (off40, on41 + 7);
    EXPECT_EQ (noteOns()[3].velocity, 127);
}

TEST_F (SequencerFixture, LengthOneWithSlideOverlapsItselfWithoutLosingNotes)
{
    seq.setLength (1);
    setStep (0, 45, false, false, true);
    run (24 * 8);
    // The same pitch starts again at tick 24 while the first note lasts until 31; the new note
    // neither cuts the old one short nor gets dropped.
    EXPECT_EQ (noteOns().size(), 8u);
    EXPECT_EQ (gateOf (45), 31);

    // Lengths are limited to 1 to 16.
    seq.setLength (0);
    EXPECT_EQ (seq.getLength(), 1);
    seq.setLength (200);
    EXPECT_EQ (seq.getLength(), 16);
}

TEST_F (SequencerFixture, TransposedNoteOutsideMidiRangeIsSilent)
{
    setStep (0, 120, false);
    {
        // setTransposeLocked expects the caller to hold the lock; the braces release it before the
        // sequencer is clocked.
        const juce::SpinLock::ScopedLockType sl (seq.lock);
        seq.setTransposeLocked (12);
    }
    run (24);
    // 120 + 12 = 132 is above 127, the highest MIDI note, so the step is skipped and not clamped.
    EXPECT_TRUE (noteOns().empty());
    run (48);
    EXPECT_EQ (noteOns().back().note, 48); // step 1: 36 + 12
}

TEST_F (SequencerFixture, StopAndClearEndSoundingNotes)
{
    seq.start();
    setStep (0, 36, false, false, false);
    currentTick = 0;
    seq.tick (0, 0);
    ASSERT_EQ (events.size(), 1u);
    seq.stop();
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[1].off);
    EXPECT_EQ (resets, 1);

    // Plays step 0 again so that clear has a sounding note to end.
    seq.tick (0, 0);
    seq.clear();
    EXPECT_TRUE (events.back().off);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (seq.getStep (i).rest);
    EXPECT_EQ (seq.getLength(), 16);
}

TEST_F (SequencerFixture, GeneratorKeepsToItsConstraints)
{
    for (uint32_t seed : { 1u, 7u, 99u, 2024u })
    {
        seq.seedRandom (seed);
        // The arguments are fill, accent, slide and tie percentages, then number of tones, lowest
        // note and range.
        seq.generatePattern (100, 0, 0, 0, 4, 20, 48);
        for (int i = 0; i < 16; ++i)
        {
            const auto s = seq.getStep (i);
            EXPECT_FALSE (s.rest);
            EXPECT_FALSE (s.accent || s.slide || s.tie);
            // Four tones divide the octave into steps of 12 / 4 = 3 semitones. Moving onto that
            // grid may go below the lower note, from 20 to 18, hence the limits 18 and 66.
            EXPECT_EQ (s.note % 3, 0) << (int) s.note;
            EXPECT_GE (s.note, 18);
            EXPECT_LE (s.note, 66);
        }

        seq.generatePattern (0, 100, 100, 100, 4, 20, 48);
        for (int i = 0; i < 16; ++i)
        {
            const auto s = seq.getStep (i);
            EXPECT_TRUE (s.rest);
            EXPECT_FALSE (s.tie) << "rests after plain rests draw no tie";
        }

        seq.generatePattern (100, 100, 100, 0, 3, 60, 0);
        for (int i = 0; i < 16; ++i)
        {
            const auto s = seq.getStep (i);
            EXPECT_TRUE (s.accent && s.slide);
            EXPECT_EQ (s.note, 60); // empty range: the lower note, already on class 0 of three tones
        }

        // Half filled with tie probability 100: a rest after a note is always tied.
        seq.generatePattern (50, 0, 0, 100, 12, 30, 24);
        // Starts at 1 because the tie rule depends on the previous step.
        for (int i = 1; i < 16; ++i)
        {
            const auto prev = seq.getStep (i - 1), s = seq.getStep (i);
            if (s.rest && ! prev.rest)
            {
                EXPECT_TRUE (s.tie) << i;
            }
            if (! s.rest)
            {
                // Twelve tones make every semitone legal, so notes stay within 30 to 53 unmoved.
                EXPECT_GE (s.note, 30);
                EXPECT_LT (s.note, 54);
            }
        }
    }
}

TEST_F (SequencerFixture, GeneratorIsRepeatableForASeed)
{
    auto pattern = [this] (uint32_t seed)
    {
        // Seeding before each pattern is needed, as drawing one moves the random sequence on.
        seq.seedRandom (seed);
        seq.generatePattern (80, 50, 30, 100, 4, 20, 48);
        std::vector<Acid303Step> r;
        for (int i = 0; i < 16; ++i)
            r.push_back (seq.getStep (i));
        return r;
    };
    EXPECT_EQ (pattern (5), pattern (5));
    EXPECT_NE (pattern (5), pattern (6));
}

TEST_F (SequencerFixture, StepRecordingWritesAndWraps)
{
    seq.setLength (4);
    // The last step of four, so the recording below must wrap the position to 0.
    seq.recordPosition = 3;
    seq.recordStepNote (50, 100, true);
    const auto s = seq.getStep (3);
    EXPECT_EQ (s.note, 50);
    EXPECT_FALSE (s.rest);
    EXPECT_TRUE (s.accent);
    EXPECT_TRUE (s.slide);
    EXPECT_EQ (seq.recordPosition.load(), 0);

    seq.recordStepNote (52, 99, false);
    // Velocity 99 is just under the accent limit; 100 above was enough.
    EXPECT_FALSE (seq.getStep (0).accent);
    seq.insertRestAndAdvance();
    EXPECT_TRUE (seq.getStep (1).rest);
    // Inserting a rest leaves the step's stored note as it was.
    EXPECT_EQ (seq.getStep (1).note, 36);
    EXPECT_EQ (seq.recordPosition.load(), 2);
}
