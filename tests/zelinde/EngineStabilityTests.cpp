#include "ZelindeEngineFixture.h"

#include "tools/plughost/TransportPlayHead.h"
#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"

#include <cmath>
#include <limits>
#include <vector>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
juce::File fixture (const char* name) { return juce::File (ZELINDE_TEST_SOURCE_DIR).getChildFile ("fixtures").getChildFile (name); }

struct Counts
{
    juce::int64 non_finite = 0, beyond_one = 0;
};

void count (const juce::AudioBuffer<float>& b, Counts& c)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float v = b.getSample (ch, i);
            if (! std::isfinite (v))
                ++c.non_finite;
            else if (std::abs (v) > 1.0f)
                ++c.beyond_one;
        }
}

class ZelindeStability : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        processor->setPlayHead (&head);
        head.playing = true;
    }
    void TearDown() override { processor.reset(); }

    void prepare (double rate, int block)
    {
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
    }

    // Sixteenth notes of a bass line at 120 bpm, all at full velocity.
    Counts render_bass_line (double rate, int block, double seconds)
    {
        prepare (rate, block);
        static const int notes[] = { 36, 36, 48, 36, 43, 36, 46, 48, 31, 31, 43, 31, 38, 41, 43, 36 };
        const int step = (int) (rate * 0.125);
        const int total = (int) (rate * seconds);
        juce::AudioBuffer<float> out (2, block);
        Counts c;
        for (int t = 0; t < total; t += block)
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < block; ++i)
                if ((t + i) % step == 0)
                {
                    const int n = notes[((t + i) / step) % 16];
                    midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 127), i);
                    midi.addEvent (juce::MidiMessage::noteOff (1, n), juce::jmin (block - 1, i + step / 2));
                }
            out.clear();
            processor->processBlock (out, midi);
            head.time_in_samples += block;
            count (out, c);
        }
        return c;
    }

    zelindetest::TestPlayHead head;
    std::unique_ptr<ZelindeAudioProcessor> processor;
};
} // namespace

// Random host automation over every entry, random block sizes and rates, notes, controllers
// and state round trips: the output stays finite and inside the output clip's range.
TEST_F (ZelindeStability, RandomAutomationAtEveryRateStaysFinite)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    for (int seed = 1; seed <= 4; ++seed)
    {
        juce::Random random (seed);
        auto& p = *processor;
        const int entries = p.getNumParameters();
        juce::AudioBuffer<float> out (2, 4096);
        Counts c;
        for (int round = 0; round < 6; ++round)
        {
            const double rate = rates[(round + seed) % 6]; // every rate in every seed
            prepare (rate, 4096);
            const int blocks = 150;
            for (int b = 0; b < blocks; ++b)
            {
                const int n = 1 + random.nextInt (random.nextBool() ? 64 : 4096);
                for (int k = random.nextInt (6); --k >= 0;)
                    p.setParameter (random.nextInt (entries), random.nextFloat());
                juce::MidiBuffer midi;
                const int pos = random.nextInt (n);
                switch (random.nextInt (6))
                {
                    case 0:
                    case 1: midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (72), (juce::uint8) (1 + random.nextInt (127))), pos); break;
                    case 2: midi.addEvent (juce::MidiMessage::noteOff (1, 24 + random.nextInt (72)), pos); break;
                    case 3: midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), pos); break;
                    default: break;
                }
                if (random.nextInt (40) == 0)
                {
                    juce::MemoryBlock state;
                    p.getStateInformation (state);
                    p.setStateInformation (state.getData(), (int) state.getSize());
                }
                juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, 0, n);
                view.clear();
                p.processBlock (view, midi);
                head.time_in_samples += n;
                count (view, c);
            }
        }
        EXPECT_EQ (c.non_finite, 0) << "seed " << seed;
        EXPECT_EQ (c.beyond_one, 0) << "seed " << seed;
    }
}

// A saved sound that once drove the equalizer's top band and the ladders to infinity with a
// bass line at full velocity, at each rate it can be played at.
TEST_F (ZelindeStability, SavedStateThatOverflowedRendersFinite)
{
    juce::MemoryBlock state;
    ASSERT_TRUE (fixture ("overflowing_bass.state").loadFileAsData (state));
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        processor->setStateInformation (state.getData(), (int) state.getSize());
        const auto c = render_bass_line (rate, 512, 6.0);
        EXPECT_EQ (c.non_finite, 0) << rate;
        EXPECT_EQ (c.beyond_one, 0) << rate;
    }
}

// However a filter's state went non-finite, the voice starts its filters afresh and plays on,
// and the host never sees a non-finite sample.
TEST_F (ZelindeStability, NonFiniteFilterStateResetsItselfAndTheNotePlaysOn)
{
    prepare (44100.0, 512);
    auto& voice = *processor->get_voice();
    juce::AudioBuffer<float> out (2, 512);
    auto play = [&] (juce::MidiBuffer midi, int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            out.clear();
            processor->processBlock (out, midi);
            midi.clear();
            head.time_in_samples += 512;
            Counts c;
            count (out, c);
            EXPECT_EQ (c.non_finite, 0);
            peak = juce::jmax (peak, out.getMagnitude (0, 512));
        }
        return peak;
    };
    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 127), 0);
    ASSERT_GT (play (on, 20), 0.05f);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (int poke = 0; poke < 3; ++poke)
    {
        if (poke == 0)
            for (auto& f : voice.filters)
                f->rows[0]->a.y4 = f->rows[0]->b.y3 = nan;
        if (poke == 1)
            voice.eq->left->ladders.y2[6] = inf;
        if (poke == 2)
            voice.filters[2]->rows[0]->a.y1 = -inf;
        play ({}, 2);
        EXPECT_GT (play ({}, 10), 0.05f) << poke; // the held note sounds again
        for (auto& f : voice.filters)
            EXPECT_TRUE (std::isfinite (f->rows[0]->a.y4) && std::isfinite (f->rows[0]->b.y3)) << poke;
    }
}

// Searches random sounds for one that renders non-finite samples with the bass line; run
// by hand (--gtest_also_run_disabled_tests) to make a new fixture.
TEST_F (ZelindeStability, DISABLED_FindOverflowingState)
{
    auto& p = *processor;
    for (int seed = 1; seed <= 400; ++seed)
    {
        juce::Random random (seed);
        for (int i = 0; i < p.getNumParameters(); ++i)
            if (p.isParameterAutomatable (i))
                p.setParameter (i, random.nextFloat());
        juce::MemoryBlock state;
        p.getStateInformation (state);
        const auto c = render_bass_line (44100.0, 512, 4.0);
        if (c.non_finite > 0)
        {
            const auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("overflowing_bass.state");
            out.replaceWithData (state.getData(), state.getSize());
            printf ("seed %d: %lld non-finite samples, state in %s\n", seed, (long long) c.non_finite, out.getFullPathName().toRawUTF8());
            return;
        }
    }
    FAIL() << "no overflowing state found";
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
// The first loud sample of each sound that follows at least 100 samples of silence.
std::vector<int> onsets (const std::vector<float>& x)
{
    std::vector<int> found;
    int quiet = 0;
    bool armed = false;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float a = std::abs (x[i]);
        quiet = a <= 1e-6f ? quiet + 1 : 0;
        armed = armed || quiet >= 100;
        if (armed && a > 1e-6f)
        {
            found.push_back ((int) i);
            armed = false;
        }
    }
    return found;
}

// Two seconds of the step sequencer on a held note at 120 bpm, every other step on, with a
// sharp output envelope and no effects, rendered in blocks of the given size.
std::vector<float> render_arpeggio (int block)
{
    ZelindeAudioProcessor processor;
    plughost::TransportPlayHead head (44100.0);
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (44100.0, block);
    processor.prepareToPlay (44100.0, block);
    auto& data = *processor.get_synth_data();
    data.slot->sync->set_value (1.0f);
    data.arp->is_on->set_value (1.0f);
    data.arp->is_sequencer->set_value (1.0f);
    data.arp->connect->set_value (0.0f);
    data.arp->speed_multi->set_value (0.0f);
    for (int i = 0; i < 16; ++i)
        data.arp->steps[i]->set_value (i % 2 == 0 ? 1.0f : 0.0f);
    data.main_env->attack->set_value (0.0f);
    data.main_env->decay->set_value (0.0f);
    data.main_env->sustain->set_value (1.0f);
    data.main_env->release->set_value (0.0f);
    data.slot->delay->set_value (0.0f);
    data.reverb->dry_wet->set_value (0.0f);
    data.chorus->modulation->set_value (0.0f);

    const int total = 2 * 44100;
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int pos = 0; pos < total; pos += block)
    {
        juce::MidiBuffer midi;
        if (pos <= 1000 && 1000 < pos + block)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 1000 - pos);
        buffer.clear();
        head.samplePosition = pos;
        processor.processBlock (buffer, midi);
        for (int i = 0; i < block; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    processor.setPlayHead (nullptr);
    return out;
}
} // namespace

// Each step's note starts on the step's own sample, whatever the block size.
TEST_F (ZelindeStability, ArpeggiatorStepsLandOnTheirSampleAtEveryBlockSize)
{
    const auto reference = onsets (render_arpeggio (1));

    ASSERT_GE (reference.size(), 6u);
    for (size_t i = 1; i < reference.size(); ++i)
        EXPECT_NEAR (reference[i] - reference[i - 1], 2 * 5512.5, 2.0) << i;
    for (int block : { 64, 512, 2048 })
    {
        const auto found = onsets (render_arpeggio (block));

        ASSERT_EQ (found.size(), reference.size()) << block;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ (found[i], reference[i]) << "block " << block << ", onset " << i;
    }
}

namespace
{
// The arpeggiator started by a key at sample 44100, all sixteen steps on, 120 bpm: each step a
// short blip (no attack, a quick decay to silence), rendered in blocks of the given size with
// the host's transport playing or stopped.
std::vector<float> render_key_arpeggio (int block, bool playing, int fine_offset)
{
    ZelindeAudioProcessor processor;
    zelindetest::TestPlayHead head;
    head.playing = playing;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (44100.0, block);
    processor.prepareToPlay (44100.0, block);
    auto& data = *processor.get_synth_data();
    data.slot->sync->set_value (1.0f);
    data.arp->is_on->set_value (1.0f);
    data.arp->is_sequencer->set_value (0.0f);
    data.arp->connect->set_value (0.0f);
    data.arp->speed_multi->set_value (0.0f);
    data.arp->fine_offset->set_value ((float) fine_offset);
    for (int i = 0; i < 16; ++i)
        data.arp->steps[i]->set_value (1.0f);
    data.main_env->attack->set_value (0.0f);
    data.main_env->decay->set_value (0.05f);
    data.main_env->sustain->set_value (0.0f);
    data.main_env->release->set_value (0.0f);
    data.slot->delay->set_value (0.0f);
    data.reverb->dry_wet->set_value (0.0f);
    data.chorus->modulation->set_value (0.0f);

    const int key = 44100, total = key + 8 * 5513;
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int pos = 0; pos < total; pos += block)
    {
        juce::MidiBuffer midi;
        if (pos <= key && key < pos + block)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), key - pos);
        buffer.clear();
        head.time_in_samples = playing ? pos : 0;
        processor.processBlock (buffer, midi);
        for (int i = 0; i < block; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    processor.setPlayHead (nullptr);
    out.resize ((size_t) total);
    return out;
}
} // namespace

// The steps a key starts follow the key, not the blocks: the first one on the key's own sample,
// the later ones a step apart, at the same samples whatever the block size, the transport
// playing or not.
TEST_F (ZelindeStability, KeyStartedArpeggioStartsOnItsKeyAtEveryBlockSize)
{
    const int key = 44100;
    struct Case
    {
        bool playing;
        int fine_offset, first_after_key; // where the first step lies after the key
    };
    // A negative fine offset makes every step later by a fraction of a step (1/8 here), the
    // first one too; a positive one moves the later steps earlier but never before the key.
    for (const auto c : { Case { true, 0, 0 }, Case { false, 0, 0 }, Case { false, -1, 689 }, Case { true, 1, 0 } })
    {
        const auto reference = onsets (render_key_arpeggio (1, c.playing, c.fine_offset));
        ASSERT_GE (reference.size(), 8u) << c.playing << c.fine_offset;
        EXPECT_GE (reference[0], key + c.first_after_key) << "the first step sounds before its key";
        // The threshold finds the first sample of the blip a few samples in (its wave starts at 0).
        EXPECT_LE (reference[0], key + c.first_after_key + 16) << c.playing << c.fine_offset;
        const int shift = c.fine_offset > 0 ? 689 : 0;
        for (size_t k = 1; k < reference.size(); ++k)
            EXPECT_NEAR (reference[k] - key - c.first_after_key, k * 5512.5 - (double) shift, 2.0) << k;

        for (int block : { 64, 512, 2048 })
        {
            const auto found = onsets (render_key_arpeggio (block, c.playing, c.fine_offset));
            ASSERT_EQ (found.size(), reference.size()) << block;
            for (size_t i = 0; i < found.size(); ++i)
                EXPECT_EQ (found[i], reference[i]) << "block " << block << ", playing " << c.playing << ", fine offset "
                                                    << c.fine_offset << ", onset " << i;
        }
    }
}
