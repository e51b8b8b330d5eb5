/*
 * Plays notes on the voice directly and checks pitch, accent, glide, key handling, filter models
 * and LFO on its fields and on the rendered samples. noteOn serves for both press and release, a
 * velocity of 0 being the release, and the keys still held decide whether a note starts afresh or
 * glides. Time passes only through renderSamples, which takes a start and an exclusive end. Tests
 * that compare renderings build a new voice for each one, so no state is carried over.
 */
#include <gtest/gtest.h>

#include "vornax/engine/Acid303Voice.h"

#include <cmath>

namespace
{
constexpr double rate = 44100.0;

struct VoiceFixture : ::testing::Test
{
    VoiceFixture()
    {
        voice.setSampleRate (rate);
        buffer.clear();
    }

    // Each round writes from the start of the buffer again, so afterwards it holds only the latest
    // chunk; when that is shorter than 512 samples, older audio remains behind it.
    void render (int samples)
    {
        while (samples > 0)
        {
            const int n = std::min (samples, buffer.getNumSamples());
            voice.renderSamples (buffer, 0, n);
            samples -= n;
        }
    }

    Acid303Voice voice;
    juce::AudioBuffer<float> buffer { 1, 512 };
};
} // namespace

TEST_F (VoiceFixture, SilentUntilTheFirstNote)
{
    buffer.applyGain (0.0f);
    // Starting from ones shows that an idle voice writes zeros over the range and does not just
    // leave it or add to it.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 1.0f);
    voice.renderSamples (buffer, 0, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f);
    EXPECT_TRUE (voice.isIdle());

    voice.noteOn (48, 90);
    EXPECT_FALSE (voice.isIdle());
    // 2048 samples are four full chunks, so the peak is taken from samples 1536 to 2047 of the
    // note.
    render (2048);
    float peak = 0.0f;
    for (int i = 0; i < 512; ++i)
        peak = std::max (peak, std::abs (buffer.getSample (0, i)));
    EXPECT_GT (peak, 0.01f);
}

TEST_F (VoiceFixture, PitchFollowsTheTuning)
{
    struct Case
    {
        double tuning;
        int note;
        double hz;
    };
    // The pitch is tuning * 2^((note - 69) / 12): note 81 at 400 is one octave up, 800, and note
    // 36 at 440 is 33 semitones down, 65.41.
    for (const auto& c : { Case { 440.0, 69, 440.0 }, Case { 440.0, 57, 220.0 }, Case { 480.0, 69, 480.0 },
                           Case { 400.0, 81, 800.0 }, Case { 440.0, 36, 65.40639132514966 } })
    {
        Acid303Voice v;
        v.setSampleRate (rate);
        v.tuning = c.tuning;
        EXPECT_NEAR (v.pitchOfNote (c.note), c.hz, 1e-9 * c.hz);

        v.noteOn ((unsigned) c.note, 80);
        juce::AudioBuffer<float> b (1, 64);
        v.renderSamples (b, 0, 64);
        EXPECT_NEAR (v.getOscillatorFrequency(), c.hz, 1e-9 * c.hz) << c.tuning << " " << c.note;
    }
}

TEST_F (VoiceFixture, ReturningToAHeldKeyUsesThe440Scale)
{
    voice.tuning = 480.0;
    voice.noteOn (69, 80);
    EXPECT_NEAR (voice.targetFrequency, 480.0, 1e-9);
    voice.noteOn (72, 80);
    EXPECT_NEAR (voice.targetFrequency, voice.pitchOfNote (72), 1e-9);
    voice.noteOn (72, 0);
    EXPECT_NEAR (voice.targetFrequency, 440.0, 1e-9);
    // The envelope stays on because 69 is still held; releasing 72 only moves the target.
    EXPECT_TRUE (voice.ampEnvelope.isNoteOn());
}

TEST_F (VoiceFixture, AccentStartsAtVelocity100)
{
    voice.accent = 0.7;
    voice.accentDecay = 300.0;
    voice.filterDecay = 900.0;

    // Velocity 99 is the last normal one: no accent gain, the normal filter decay and the normal
    // release. At 100 all three change together.
    voice.noteOn (40, 99);
    EXPECT_EQ (voice.accentGain, 0.0);
    EXPECT_EQ (voice.filterEnvelope.getTimeConstant(), 900.0);
    EXPECT_EQ (voice.ampEnvelope.getRelease(), voice.normalRelease);
    // Without this release the key would still be held, and the next note would be a legato one
    // instead of a new attack.
    voice.noteOn (40, 0);

    voice.noteOn (40, 100);
    EXPECT_EQ (voice.accentGain, 0.7);
    EXPECT_EQ (voice.filterEnvelope.getTimeConstant(), 300.0);
    EXPECT_EQ (voice.ampEnvelope.getRelease(), voice.accentRelease);
}

TEST_F (VoiceFixture, AccentedNotesAreLouder)
{
    auto peakOf = [] (int velocity)
    {
        Acid303Voice v;
        v.setSampleRate (rate);
        v.accent = 1.0;
        v.noteOn (36, velocity);
        juce::AudioBuffer<float> b (1, 4410);
        v.renderSamples (b, 0, 4410);
        return b.getMagnitude (0, 0, 4410);
    };
    EXPECT_GT (peakOf (127), 1.5f * peakOf (70));
}

TEST_F (VoiceFixture, SlideGlidesWithAFifthOfTheSlideTime)
{
    voice.setSlideTime (100.0);
    EXPECT_DOUBLE_EQ (voice.pitchSmoother.getTimeConstant(), 20.0);

    voice.noteOn (48, 80);
    render (256);
    const double from = voice.pitchOfNote (48);
    const double to = voice.pitchOfNote (60);
    EXPECT_NEAR (voice.getOscillatorFrequency(), from, 1e-9);

    voice.noteOn (60, 80); // legato: second key while the first is held
    EXPECT_EQ (voice.getNumHeldNotes(), 2);
    // One time constant is 0.020 * 44100 = 882 samples. The glide is exponential in Hz, so on its
    // way from 130.81 to 261.63 it has reached about 213.5 by then.
    const int tau = (int) std::lround (0.020 * rate);
    render (tau);
    const double moved = (voice.getOscillatorFrequency() - from) / (to - from);
    EXPECT_NEAR (moved, 1.0 - std::exp (-1.0), 2e-3);
    EXPECT_TRUE (voice.ampEnvelope.isNoteOn());

    // A negative slide time is ignored.
    voice.setSlideTime (-5.0);
    EXPECT_EQ (voice.getSlideTime(), 100.0);
}

TEST_F (VoiceFixture, SameKeyTwiceIsReleasedByOneNoteOff)
{
    voice.noteOn (50, 80);
    voice.noteOn (50, 80);
    EXPECT_EQ (voice.getNumHeldNotes(), 2);
    // One release removes both entries for the key. A leftover entry would make the next note
    // glide from a key that is no longer down.
    voice.noteOn (50, 0);
    EXPECT_EQ (voice.getNumHeldNotes(), 0);
    EXPECT_FALSE (voice.ampEnvelope.isNoteOn());

    // The next key is a new attack, not a glide.
    voice.noteOn (62, 80);
    EXPECT_TRUE (voice.ampEnvelope.isNoteOn());
    EXPECT_NEAR (voice.pitchSmoother.getState(), voice.pitchOfNote (62), 1e-9);
}

TEST_F (VoiceFixture, EveryFilterModelGivesFiniteSound)
{
    for (int model : { 0, 1, 2 })
    {
        Acid303Voice v;
        v.setSampleRate (96000.0);
        v.setFilterModel (model);
        v.teeBeeFilter.setResonance (1.0);
        v.diodeFilter.setResonance (1.0);
        v.envMod = 100.0;
        // envMod is written as a plain field, so the values derived from it have to be brought up
        // to date by this call.
        v.updateEnvModScalerAndOffset();
        juce::AudioBuffer<float> b (1, 9600);
        for (int note : { 24, 60, 96, 127 })
        {
            v.noteOn ((unsigned) note, 127);
            v.renderSamples (b, 0, 9600);
            for (int i = 0; i < 9600; ++i)
                ASSERT_TRUE (std::isfinite (b.getSample (0, i))) << model << " " << note;
            v.noteOn ((unsigned) note, 0);
        }
        // The buffer now holds the last note, 127, and its first 100 samples must not be silent.
        EXPECT_GT (b.getMagnitude (0, 0, 100), 0.0f) << model;
    }
}

TEST (VoiceLfo, HalfDepthOnCutoffOrPitchIsNeutralAndVolumeSquareFlipsTheSign)
{
    auto renderWith = [] (bool enabled, int destination, double depth, int shape)
    {
        Acid303Voice v;
        v.setSampleRate (rate);
        v.lfoEnabled = enabled;
        v.lfoDestination = destination;
        v.lfoDepth = depth;
        v.lfo.setShape (shape);
        v.lfo.setRate (50.0);
        v.noteOn (40, 100);
        juce::AudioBuffer<float> b (1, 4410);
        v.renderSamples (b, 0, 4410);
        return b;
    };

    const auto plain = renderWith (false, 0, 0.0, 0);
    // A depth of 0.5 is the zero point for these two targets: the triangle runs but has no effect
    // on the sound.
    for (int destination : { Acid303Voice::lfoToCutoff, Acid303Voice::lfoToPitch })
    {
        const auto neutral = renderWith (true, destination, 0.5, Acid303Lfo::triangle);
        for (int i = 0; i < 4410; ++i)
            ASSERT_NEAR (neutral.getSample (0, i), plain.getSample (0, i), 1e-6f) << destination << " " << i;
    }

    // Square at full depth on the volume: +1 for the first half of each cycle, -1 after.
    const auto flipped = renderWith (true, Acid303Voice::lfoToVolume, 1.0, Acid303Lfo::square);
    const int halfCycle = (int) (rate / 50.0 / 2.0);
    // Ten samples on either side of each flip are left out, so the exact flip position is not
    // tested.
    for (int i = 10; i < halfCycle - 10; ++i)
        ASSERT_NEAR (flipped.getSample (0, i), plain.getSample (0, i), 1e-6f) << i;
    for (int i = halfCycle + 10; i < 2 * halfCycle - 10; ++i)
        ASSERT_NEAR (flipped.getSample (0, i), -plain.getSample (0, i), 1e-6f) << i;
}

TEST (VoiceLfo, PinkNoiseStaysInItsRange)
{
    Acid303Lfo lfo;
    lfo.setShape (Acid303Lfo::pinkNoise);
    double lo = 1.0, hi = 0.0;
    for (int i = 0; i < 100000; ++i)
    {
        const double b = lfo.next();
        lo = std::min (lo, b);
        hi = std::max (hi, b);
    }
    EXPECT_GE (lo, 0.0);
    EXPECT_LT (hi, 1.0);
    // A stuck or barely moving generator would pass the range checks; the spread catches it.
    EXPECT_GT (hi - lo, 0.5);
}

TEST (VoiceRendering, HowARangeIsSplitDoesNotChangeTheSamples)
{
    // The same notes and model changes at the same samples, rendered once in the ranges between
    // events and once in small irregular pieces; at 2 kHz the high notes step the oscillator by
    // more than a table length per oversampled sample.
    struct Event
    {
        // A negative model or note leaves that part out. Where both are given, the model is
        // changed first.
        int at, note, velocity, model;
    };
    struct Case
    {
        double rate, resonance, envMod;
        std::vector<Event> events;
    };
    const std::vector<Case> cases {
        { 44100.0, 0.9, 80.0, { { 0, 36, 127, 0 }, { 1500, 36, 0, -1 }, { 1500, 48, 90, -1 }, { 2100, 51, 100, 1 }, { 2700, 48, 0, -1 },
                     { 3300, 51, 0, 2 }, { 3301, 40, 127, -1 }, { 4000, -1, 0, 0 } } },
        { 2000.0, 0.0, 25.0, { { 0, 127, 127, 0 }, { 300, 40, 90, -1 }, { 310, 127, 0, 1 }, { 700, 120, 100, 2 }, { 900, 40, 0, 0 },
                    { 905, 120, 0, -1 }, { 906, 30, 127, -1 } } },
    };
    constexpr int length = 6000;

    for (const auto& c : cases)
    {
        auto render = [&] (bool smallPieces)
        {
            Acid303Voice v;
            v.setSampleRate (c.rate);
            v.teeBeeFilter.setResonance (c.resonance);
            v.diodeFilter.setResonance (v.teeBeeFilter.getResonanceSkewed());
            v.envMod = c.envMod;
            v.updateEnvModScalerAndOffset();
            juce::AudioBuffer<float> b (1, length);
            const int pieces[] = { 1, 2, 31, 32, 33, 5, 64, 100, 3, 257 };
            int pos = 0, piece = 0;
            // There is one pass more than there are events: the extra one renders the tail up to
            // length.
            for (size_t e = 0; e <= c.events.size(); ++e)
            {
                const int until = e < c.events.size() ? c.events[e].at : length;
                while (pos < until)
                {
                    // Pieces are cut at the next event, so events fall on the same sample in both
                    // renderings. The sizes add up to 528 before they repeat and lie on both sides
                    // of 32.
                    const int next = smallPieces ? std::min (until, pos + pieces[piece++ % 10]) : until;
                    v.renderSamples (b, pos, next);
                    pos = next;
                }
                if (e < c.events.size())
                {
                    const auto& ev = c.events[e];
                    if (ev.model >= 0)
                        v.setFilterModel (ev.model);
                    if (ev.note >= 0)
                        v.noteOn ((unsigned) ev.note, ev.velocity);
                }
            }
            return b;
        };

        const auto whole = render (false);
        const auto pieces = render (true);
        for (int i = 0; i < length; ++i)
        {
            const float x = whole.getSample (0, i);
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 16.0f) << c.rate << " " << i << " " << x;
            // The match is exact, with no tolerance, so anything the voice advanced per call
            // instead of per sample would show.
            ASSERT_EQ (pieces.getSample (0, i), x) << c.rate << " " << i;
        }
        // Both cases end with a key still held, 40 and 30, so the tail has sound and the
        // comparison was not made on silence.
        EXPECT_GT (whole.getMagnitude (0, length - 1000, 1000), 0.01f) << c.rate;
    }
}
