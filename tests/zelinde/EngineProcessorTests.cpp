/*
 * Plays a whole processor through its host interface and checks the sound, the host parameters,
 * the state chunks, morphing, the behaviour across threads and the crash log. Many tests send MIDI
 * through the fixture's render(), others call processBlock themselves, and both then look into the
 * voice, the parameters or the buffer for the result. Processor, play head and buffer come from
 * the fixture, and some tests that call processBlock directly also move the head's time on by
 * hand. The threaded tests join their threads before they judge what was counted.
 */
#include "ZelindeEngineFixture.h"

#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>
#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/params/HostNameTable.h"
#include "zelinde/core/params/MorphGroup.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/files/ZelindeCrashLog.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/core/dsp/ZelindeSynthesizer.h"

// The tests use index-based parameter calls such as setParameter, which JUCE marks as deprecated;
// the matching END line closes the region at the bottom.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// JUCE's Linux message loop step (what runDispatchLoopUntil runs), to let timers fire here.
namespace juce
{
// The signature has to match JUCE's own definition, or the link fails. Given true, it returns
// false on an empty queue instead of blocking.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using ZelindePlaying = zelindetest::PlayingProcessor;
} // namespace

TEST_F (ZelindePlaying, SoundsAndRendersWithoutAllocating)
{
    head.playing = true;
    // The factory default at full sustain: well above a whisper.
    EXPECT_GT (render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 20), 0.3f);
    {
        // Counting starts once the note has sounded for 20 blocks, so allocations that happen just
        // once at the start of a note are not covered here.
        testsupport::ScopedAllocationCounter counter;
        render ({}, 50);
        EXPECT_EQ (counter.allocations(), 0u);
    }
    for (int i = 0; i < 512; ++i)
        ASSERT_LE (std::abs (buffer.getSample (0, i)), 1.0f);
}

// Nothing sounds in a fresh instance, so its voice chain does not run until a note comes; it
// stops again once the note and its echoes have died away.
TEST_F (ZelindePlaying, AFreshInstanceIsIdleUntilANoteArrives)
{
    head.playing = true;
    EXPECT_EQ (render ({}, 1), 0.0f);
    // The flag serves as the sign that the voice chain rests: set before the first note, clear
    // while it sounds, set again after the tail.
    EXPECT_TRUE (voice().idle_reset_done);
    EXPECT_GT (render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 10), 0.1f);
    EXPECT_FALSE (voice().idle_reset_done);
    render (event (juce::MidiMessage::noteOff (1, 60)), 1);
    int blocks = 0;
    // The limit turns a voice that never comes to rest into a failed check instead of an endless
    // loop. At 512 samples and 44100 Hz, 2000 blocks are about 23 seconds.
    while (! voice().idle_reset_done && blocks < 2000)
        render ({}, 1), ++blocks;
    EXPECT_TRUE (voice().idle_reset_done);
    // A chain that stopped right at the note-off would cut off the release and the echoes, so it
    // has to run on for more than 10 blocks.
    EXPECT_GT (blocks, 10);
}

TEST_F (ZelindePlaying, LastNotePriorityReturnsToTheHeldKeyWithoutRetrigger)
{
    // Long enough for the output envelope still to be in its release one block after the last key
    // goes up, as checked below.
    processor->get_synth_data()->main_env->release->set_value (0.5f);
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 4);
    EXPECT_EQ (voice().current_note, 60);
    render (event (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100)), 40);
    EXPECT_EQ (voice().current_note, 64);
    // The envelope must have reached its hold before the key is let go: only then would a
    // retrigger show as a change of state.
    const int state_before = voice().fx->output_env.state;
    EXPECT_EQ (state_before, ENV::hold_running);

    render (event (juce::MidiMessage::noteOff (1, 64)), 1);
    EXPECT_EQ (voice().current_note, 60);
    EXPECT_EQ (voice().fx->output_env.state, ENV::hold_running); // no new attack

    render (event (juce::MidiMessage::noteOff (1, 60)), 1);
    EXPECT_EQ (voice().current_note, -1);
    EXPECT_EQ (voice().fx->output_env.state, ENV::release_running);

    // Hold A then B, release A: B keeps sounding.
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 2);
    render (event (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100)), 2);
    render (event (juce::MidiMessage::noteOff (1, 60)), 1);
    EXPECT_EQ (voice().current_note, 67);
    // Key 60 leaves the tracker although it was not the sounding note, so a later release of 67
    // cannot fall back to a key that is already up.
    EXPECT_EQ (processor->get_synthesizer()->note_tracker.num_held(), 1);
}

// The editor's step lights: the step that plays glows with the output envelope, the others
// stay dark, and the glow dies with the note.
TEST_F (ZelindePlaying, TheStepThatPlaysIsLitByTheOutputEnvelope)
{
    head.playing = true;
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 20);
    const int step = voice().current_arp_step();
    const float level = voice().fx->output_env.level;
    ASSERT_GT (level, 0.3f);
    // The level is squeezed into the range 0.01 to 1: a level of 0.5 would give 0.5 * 0.99 + 0.01
    // = 0.505.
    EXPECT_FLOAT_EQ (voice().get_arp_step_light (step), level * 0.99f + 0.01f);
    // The modulo makes step 0 the neighbour of step 15. A dark step gives exactly 0, without the
    // floor of 0.01.
    EXPECT_EQ (voice().get_arp_step_light ((step + 1) % 16), 0.0f);

    render (event (juce::MidiMessage::noteOff (1, 60)), 400);
    ASSERT_FALSE (voice().fx->output_env.is_active());
    // The step is asked for again because the sequence may have moved on during the 400 blocks.
    // With the level at 0 just the floor is left.
    EXPECT_FLOAT_EQ (voice().get_arp_step_light (voice().current_arp_step()), 0.01f);
}

TEST_F (ZelindePlaying, BypassFadesToSilenceOverThirtyMilliseconds)
{
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127)), 20);
    EXPECT_FLOAT_EQ (voice().fade.output, 1.0f);
    juce::MidiBuffer none;
    // This is 1323 samples. The loop runs at 0, 512 and 1024, so three whole blocks, 1536 samples,
    // pass before the fade has to be complete.
    const int fade = (int) (44100.0f * 0.03f);
    for (int done = 0; done < fade; done += 512)
    {
        buffer.clear();
        processor->processBlockBypassed (buffer, none);
    }
    EXPECT_FLOAT_EQ (voice().fade.output, 0.0f);
    // The fade ends inside the third block, which may therefore still hold sound; the block after
    // it has to be silent to the last sample.
    buffer.clear();
    processor->processBlockBypassed (buffer, none);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

TEST_F (ZelindePlaying, WithoutAPlayHeadTheBlockIsSilentAndTheMidiPassesBack)
{
    processor->setPlayHead (nullptr);
    auto midi = event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    buffer.clear();
    processor->processBlock (buffer, midi);
    // The event is still in the buffer and the voice did not take it: a current note of -1 means
    // that none sounds.
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (voice().current_note, -1);
}

TEST_F (ZelindePlaying, HostParametersFollowTheTableInOrderAndName)
{
    auto& p = *processor;
    const int n = p.getNumParameters();
    ASSERT_GT (n, 300);

    // Value entries in host order, against the table with the ids that the program has.
    juce::StringArray expected;
    // A table id that is no host parameter of the program is left out of the expected list, so the
    // name comparison alone would miss it; the size check below catches it.
    for (int i = 0; i < HostNameTable::size(); ++i)
        if (p.get_synth_data()->get_host_parameters().contains (p.get_synth_data()->find_parameter (HostNameTable::begin()[i].id)))
            expected.add (HostNameTable::begin()[i].host_name);
    juce::StringArray names;
    // Values and modulation amounts share one index space, and here just the ending of the name
    // tells them apart.
    for (int i = 0; i < n; ++i)
        if (! p.getParameterName (i).endsWith ("_MOD"))
            names.add (p.getParameterName (i));
    EXPECT_EQ (names, expected);
    EXPECT_EQ (names.size(), HostNameTable::size()); // every id of the table is a parameter of the program
    EXPECT_EQ (p.getParameterName (0), "CFG SHIFT");
    EXPECT_FALSE (p.isParameterAutomatable (0));

    // A modulatable parameter is followed by its modulation entry.
    const int cutoff = p.get_synth_data()->find_parameter ("FLT_0_cutoff")->info->host_index;
    ASSERT_GE (cutoff, 0);
    EXPECT_EQ (p.getParameterName (cutoff), "F1 Cutoff");
    EXPECT_EQ (p.getParameterName (cutoff + 1), "F1 Cutoff_MOD");
    EXPECT_EQ (p.getParameterLabel (cutoff + 1), "%");
    // The 2000 steps span -100 to 100 percent, so one step is 0.1.
    EXPECT_EQ (p.getParameterNumSteps (cutoff + 1), 2000);
    EXPECT_TRUE (p.isParameterAutomatable (cutoff + 1));
    // The host's 0 to 1 maps onto -100 to 100: 0.25 gives (2 * 0.25 - 1) * 100 = -50, and 0.5625
    // gives 12.5.
    p.setParameter (cutoff + 1, 0.25f);
    EXPECT_EQ (p.getParameterText (cutoff + 1), "-50");
    p.setParameter (cutoff + 1, 0.5625f);
    EXPECT_EQ (p.getParameterText (cutoff + 1), "12.5");
    EXPECT_EQ (p.getParameterDefaultValue (cutoff), 0.0f); // init strictly inside the range

    // A host change is not echoed; a change from inside the instrument is.
    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { last = index, ++count; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0, last = -1;
    } counter;
    static_cast<juce::AudioProcessor&> (p).addListener (&counter);
    p.setParameter (cutoff, 0.7f);
    EXPECT_FLOAT_EQ (p.get_synth_data()->find_parameter ("FLT_0_cutoff")->value, 0.7f);
    EXPECT_EQ (counter.count, 0);
    p.get_synth_data()->find_parameter ("FLT_0_cutoff")->set_value (0.4f);
    // The call has already been made when set_value returns, because this test runs on the message
    // thread. Changes from other threads arrive later, through the message queue.
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (counter.last, cutoff);
    // The listener lives on the stack, so it has to be taken off before the test returns, or the
    // processor would keep a dangling pointer.
    static_cast<juce::AudioProcessor&> (p).removeListener (&counter);
}

// Each entry is a parameter object with its index as text id, and its texts agree with what
// the parameter holds: the text of a value reads back as that value, a typed value is taken.
TEST_F (ZelindePlaying, HostEntriesAreParameterObjectsWhoseTextsRoundTrip)
{
    auto& p = *processor;
    const auto& entries = p.getParameters();
    ASSERT_EQ (entries.size(), p.getNumParameters());
    for (int i = 0; i < entries.size(); ++i)
    {
        auto* entry = dynamic_cast<juce::AudioProcessorParameterWithID*> (entries[i]);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->paramID, juce::String (i));
        EXPECT_EQ (entry->getName (100), p.getParameterName (i));
        for (float v : { 0.0f, 0.1f, 1.0f / 3.0f, 0.7f, 1.0f })
        {
            // Texts are compared, not values, because a text may round: 1/3 can come back as a
            // slightly different number, but that number has to print the same.
            const auto text = entry->getText (v, 100);
            entry->setValue (entry->getValueForText (text));
            EXPECT_EQ (entry->getCurrentValueAsText(), text) << p.getParameterName (i) << " at " << v;
            EXPECT_EQ (entry->getText (entry->getValue(), 100), text) << p.getParameterName (i) << " at " << v;
        }
    }

    // The loop wrote into the live program and left each entry at what the text of 1.0 stands for,
    // so the checks below set a value before they read it.
    auto& data = *p.get_synth_data();
    auto* type = entries[data.find_parameter ("FLT_1_filter_type")->info->host_index];
    type->setValue (type->getValueForText ("2"));
    EXPECT_EQ (data.find_parameter ("FLT_1_filter_type")->get_int_value(), 2);
    EXPECT_EQ (type->getCurrentValueAsText(), "2");
    // The seven types lie 1/6 apart on the host's scale: type 1 at 0, type 4 at 0.5, type 7 at 1.
    for (int t = 1; t <= 7; ++t)
    {
        type->setValue ((float) (t - 1) / 6.0f);
        EXPECT_EQ (data.find_parameter ("FLT_1_filter_type")->get_int_value(), t);
    }
    auto* wave = entries[data.find_parameter ("OSC_2_wave")->info->host_index];
    wave->setValue (wave->getValueForText ("0.7"));
    EXPECT_NEAR (data.find_parameter ("OSC_2_wave")->value, 0.7f, 1e-5f);
    EXPECT_EQ (wave->getCurrentValueAsText(), "0.7");
    // The modulation entry sits one index after its value. Its text is in percent while the
    // parameter holds a fraction, so "-50" is stored as -0.5.
    auto* amount = entries[data.find_parameter ("FLT_0_cutoff")->info->host_index + 1];
    amount->setValue (amount->getValueForText ("-50"));
    EXPECT_FLOAT_EQ (data.find_parameter ("FLT_0_cutoff")->modulation, -0.5f);
    EXPECT_EQ (amount->getText (0.5625f, 100), "12.5");
}

TEST_F (ZelindePlaying, StateChunksRoundTripAndBadOnesChangeNothing)
{
    auto& p = *processor;
    auto* cutoff = p.get_synth_data()->find_parameter ("FLT_1_cutoff");
    cutoff->set_value (0.61f);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    // Moved away after the save, so that 0.61 can come back only out of the chunk.
    cutoff->set_value (0.1f);
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (cutoff->value, 0.61f);
    const auto restored_name = p.get_synth_data()->program_display_name;
    EXPECT_TRUE (restored_name.startsWith ("0RIGINAL WAS: "));

    // Saving a restored sound again does not pile up prefixes.
    juce::MemoryBlock again;
    p.getStateInformation (again);
    p.setStateInformation (again.getData(), (int) again.getSize());
    EXPECT_EQ (p.get_synth_data()->program_display_name, restored_name);

    // A third value: a bad chunk that still restored the sound would bring back 0.61 and be
    // noticed.
    cutoff->set_value (0.2f);
    // JUCE's layout is four magic bytes, a little-endian length, the text and a closing zero. The
    // text "<a/>" is 4 bytes long, so each array breaks one thing: no text at all, a length of 0,
    // a wrong first magic byte with the right length, and a length of -1.
    const juce::uint8 short_chunk[] = { 'V', 'C', '2', '!', 0, 0, 0, 0 };
    const juce::uint8 zero_length[] = { 'V', 'C', '2', '!', 0, 0, 0, 0, '<', 'a', '/', '>', 0 };
    const juce::uint8 wrong_magic[] = { 'X', 'C', '2', '!', 4, 0, 0, 0, '<', 'a', '/', '>', 0 };
    const juce::uint8 negative[] = { 'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0xff, '<', 'a', '/', '>', 0 };
    // The last entry is the real chunk cut to 40 bytes, so its header announces more text than is
    // handed over.
    for (auto [data, size] : { std::pair<const void*, int> { short_chunk, 8 }, { zero_length, 13 }, { wrong_magic, 13 },
                               { negative, 13 }, { state.getData(), 40 } })
    {
        // Reset before each attempt, so the error text has to come from this chunk and not from
        // the one before.
        p.get_synth_data()->program_display_name = "x";
        p.setStateInformation (data, size);
        EXPECT_EQ (p.get_synth_data()->program_display_name, "ERROR: Could not load patch!") << size;
        EXPECT_FLOAT_EQ (cutoff->value, 0.2f);
    }

    // The legacy root name is read like the current one.
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // Just the root tag changes. The cutoff still stands at 0.2 from the failed chunks, so reading
    // 0.61 proves that the contents were taken.
    xml->setTagName ("VELDRina");
    juce::MemoryBlock legacy;
    juce::AudioProcessor::copyXmlToBinary (*xml, legacy);
    p.setStateInformation (legacy.getData(), (int) legacy.getSize());
    EXPECT_FLOAT_EQ (cutoff->value, 0.61f);
}

TEST_F (ZelindePlaying, StaysFiniteAndBoundedThroughEveryKindOfEvent)
{
    auto& data = *processor->get_synth_data();
    // The fixed seed gives the same events on each run, so a failure can be repeated.
    juce::Random random (1234);
    struct Setup
    {
        double rate;
        int block;
        bool arp, seq, connect, mono_output;
    };
    // The rates run from 22050 to 96000 Hz. Blocks of 7 and 1000 samples are no powers of two, and
    // the third setup hands over a single output channel.
    const Setup setups[] = { { 44100.0, 512, false, false, false, false }, { 96000.0, 64, true, false, true, false },
                             { 22050.0, 1000, true, true, false, true }, { 48000.0, 7, true, true, true, false } };
    for (const auto& s : setups)
    {
        // The same processor is prepared anew for each setup, so a change of rate and block size
        // on an instance that has already played is covered too.
        processor->setRateAndBufferSizeDetails (s.rate, s.block);
        processor->prepareToPlay (s.rate, s.block);
        data.arp->is_on->set_value (s.arp ? 1.0f : 0.0f);
        data.arp->is_sequencer->set_value (s.seq ? 1.0f : 0.0f);
        data.arp->connect->set_value (s.connect ? 1.0f : 0.0f);
        data.arp->speed_multi->set_value (15.0f);
        for (int i = 0; i < 16; i += 3)
            data.arp->steps[i]->set_value (1.0f);
        data.slot->octave_offset->set_value (2.0f);
        data.slot->record->set_value (1.0f);
        head.playing = true;

        juce::AudioBuffer<float> out (s.mono_output ? 1 : 2, s.block);
        for (int b = 0; b < 300; ++b)
        {
            juce::MidiBuffer midi;
            const int pos = random.nextInt (s.block);
            // Values 6 and 7 fall to the default, so about a quarter of the blocks carry no event.
            switch (random.nextInt (8))
            {
                // The velocity runs from 1 to 127, because a note-on with velocity 0 counts as a
                // note-off in MIDI.
                case 0: midi.addEvent (juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))), pos); break;
                case 1: midi.addEvent (juce::MidiMessage::noteOff (1, random.nextInt (128)), pos); break;
                case 2: midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), pos); break;
                case 3: midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (2), random.nextInt (128), random.nextInt (128)), pos); break;
                case 4: midi.addEvent (juce::MidiMessage::allNotesOff (1), pos); break;
                case 5: midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), pos); break;
                default: break;
            }
            out.clear();
            processor->processBlock (out, midi);
            // Nothing else moves the play head here; without this line each block would claim the
            // same song position.
            head.time_in_samples += s.block;
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                for (int i = 0; i < s.block; ++i)
                {
                    const float v = out.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << s.rate << " " << b;
                }
        }
    }
}

TEST_F (ZelindePlaying, MorphModulationSweepsBetweenTheSourcesWithTheMorphLfo)
{
    auto& data = *processor->get_synth_data();
    const int group = 1; // the filter section group
    data.get_left_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.1f);
    data.get_right_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.9f);
    data.mfos[group]->speed->set_value (16.0f); // 1/64 bar: 1378 samples at 120 BPM
    data.slot->is_morph_modulated[group]->set_value (1.0f);
    head.playing = true;

    auto* cutoff = data.find_parameter ("FLT_0_cutoff")->get_runtime_info()->smoothed_parameter;
    ASSERT_NE (cutoff, nullptr);
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 20); // past the fade-in
    float lowest = 1.0f, highest = 0.0f;
    // Eight blocks are 4096 samples, nearly three cycles of 1378, so the sweep passes both ends.
    // With sources at 0.1 and 0.9, the limits of 0.15 and 0.85 ask it to come close to each.
    for (int b = 0; b < 8; ++b)
    {
        render();
        for (int i = 0; i < 512; ++i)
        {
            lowest = juce::jmin (lowest, cutoff->read_values()[i]);
            highest = juce::jmax (highest, cutoff->read_values()[i]);
        }
    }
    EXPECT_LT (lowest, 0.15f);
    EXPECT_GT (highest, 0.85f);
}

// Under its morph LFO a group's blend is written only when something reads it: read one
// sample at a time or as the whole block, each parameter holds the blend of its sources at the
// LFO's position (those without modulation, which would move it on).
TEST_F (ZelindePlaying, MorphBlendReadsTheSameBySampleAndAsABlock)
{
    auto& data = *processor->get_synth_data();
    const int group = 1; // the filter section group
    auto* morph = data.get_morph_group (group);
    ASSERT_NE (morph, nullptr);
    auto unmodulated = [] (Parameter* p) { return ! p->is_modulatable() || p->modulation.load() == 0.0f; };
    // The sources of the unmodulated ones lie at the ends of their ranges.
    for (int k = 0; k < morph->float_parameters.size(); ++k)
        if (zel::smoother_of (morph->float_parameters[k]) != nullptr && unmodulated (morph->float_parameters[k]))
        {
            const auto& info = morph->float_parameters[k]->info;
            // With the sources at opposite ends the blend has to move with the LFO; equal sources
            // would pass at any position.
            morph->left_source->float_parameters[k]->set_value (info->min_value);
            morph->right_source->float_parameters[k]->set_value (info->max_value);
        }
    data.mfos[group]->speed->set_value (16.0f);
    data.slot->is_morph_modulated[group]->set_value (1.0f);
    head.playing = true;
    render (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 20); // past the fade-in
    render();

    // One position for each sample of the block just rendered: 0 is the left source, 1 the right
    // one.
    const float* position = voice().data_buffer->mfo_outputs.getReadPointer (group);
    int checked = 0, blended = 0;
    for (int k = 0; k < morph->float_parameters.size(); ++k)
    {
        auto* p = morph->float_parameters[k];
        auto* s = zel::smoother_of (p);
        if (s == nullptr || ! unmodulated (p))
            continue;
        const float l = morph->left_source->float_parameters[k]->value;
        const float r = morph->right_source->float_parameters[k]->value;
        // With sources 0 and 1, a position of 0.25 gives 0.75 * 0 + 0.25 * 1 = 0.25. The results
        // are compared for exact equality, so even a regrouping of this sum could fail the test
        // through rounding.
        auto expected = [&] (int i) { return juce::jlimit (s->min_value, s->max_value, (1.0f - position[i]) * l + position[i] * r); };
        // Single samples come before the whole block: the blend is written on demand, and a block
        // read first could leave the one-sample path nothing to work out.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (s->value_at_sample (i), expected (i)) << p->get_name() << " sample " << i;
        EXPECT_EQ (p->get_runtime_info()->last_block_value, expected (511)) << p->get_name();
        const float* v = s->read_values();
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (v[i], expected (i)) << p->get_name() << " sample " << i;
        ++checked;
        blended += l != r ? 1 : 0;
    }
    // Both counts keep the test from passing on a loop that skipped its parameters; the second
    // takes in just those whose sources differ.
    EXPECT_GT (checked, 10);
    EXPECT_GT (blended, 10); // the LFO moves them
}

TEST_F (ZelindePlaying, OverlappingNotesPedalsAndWheelsNeitherAllocateNorFree)
{
    head.playing = true;
    juce::Random random (9);
    for (int b = 0; b < 200; ++b)
    {
        juce::MidiBuffer midi;
        // Keys from 40 to 79 are never released one by one, so they pile up until the
        // all-notes-off in each third block.
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), (juce::uint8) 90), random.nextInt (512));
        if (b % 3 == 2)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 500);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), 100);
        // The pedal goes down in even blocks and up in odd ones, so the all-notes-off at sample
        // 500 meets it down in block 2 and up in block 5.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 2 == 0 ? 127 : 0), 200);
        buffer.clear();
        // Declared after the MIDI buffer, the counter starts once the events are in place and ends
        // before that buffer is freed, so the test's own memory stays out of the count.
        testsupport::ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << b;
        ASSERT_EQ (counter.frees(), 0u) << "block " << b;
    }
}

// Controller feedback queued on another thread (a MIDI-learned parameter the editor or the host
// moves) while blocks render: the audio thread takes what it can without ever waiting, and the
// last value still reaches the host.
TEST_F (ZelindePlaying, ControllerFeedbackFromAnotherThreadNeverHoldsUpTheAudioThread)
{
    constexpr int sent = 3000;
    std::atomic<bool> feeding { true };
    std::thread feeder ([&] {
        for (int i = 0; i < sent; ++i)
        {
            processor->send_controller (20, i % 100);
            std::this_thread::yield();
        }
        // The loop sends values from 0 to 99, so 111 can be told apart as the last one.
        processor->send_controller (20, 111);
        // Cleared after the last send, so once the audio loop sees it, the final value has already
        // been handed over.
        feeding = false;
    });

    size_t allocations = 0, waits = 0;
    int feedback = 0, last = -1;
    std::thread audio ([&] {
        juce::MidiBuffer midi;
        // Room reserved up front, so that the feedback added by processBlock does not make the
        // buffer grow while allocations are counted; clear() keeps the storage.
        midi.ensureSize (65536);
        auto block = [&] {
            buffer.clear();
            midi.clear();
            processor->processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.getMessage().isControllerOfType (20))
                {
                    ++feedback;
                    last = meta.getMessage().getControllerValue();
                }
            head.time_in_samples += 512;
        };
        // One block runs uncounted, so that first-time work on this thread does not show up as an
        // allocation.
        block();
        testsupport::ScopedAllocationCounter counter;
        while (feeding)
            block();
        // A block that cannot get at the queue leaves its contents for a later one, so blocks are
        // still needed after the feeder has finished.
        block();
        block();
        // The counter goes out of scope with the thread's function, so its figures are copied out
        // here and read after the join.
        allocations = counter.allocations();
        waits = counter.lockWaits();
    });
    audio.join();
    feeder.join();

    // Where lock waits are not counted, a 0 would prove nothing, so the check is left out.
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (waits, 0u);
    EXPECT_EQ (allocations, 0u);
    // The 3000 values of the loop and the final 111 make 3001.
    EXPECT_EQ (feedback, sent + 1) << "none lost";
    EXPECT_EQ (last, 111);
}

// The program reader holds the morph lock on the message thread; a morph change that the host
// automates on the audio thread meanwhile must not wait for it, and still takes effect.
TEST_F (ZelindePlaying, AutomatedMorphNeitherWaitsForTheProgramReaderNorGetsLost)
{
    auto& data = *processor->get_synth_data();
    const int group = 1;
    data.get_left_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.1f);
    data.get_right_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.9f);
    data.set_morph_amount (group, 0.0f, true);
    auto* cutoff = data.find_parameter ("FLT_0_cutoff");
    ASSERT_NEAR (cutoff->get_value(), 0.1f, 1.0e-4f);

    std::atomic<bool> done { false };
    {
        // The lock is held here and the change made on a second thread, because a JUCE critical
        // section is re-entrant: on one thread the two would never collide.
        const juce::ScopedLock reader (data.morph_lock);
        std::thread audio ([&] {
            data.slot->morph_state[group]->set_value (1.0f);
            done = true;
        });
        // Waits at most 200 times 10 ms, about two seconds, for the change to go through.
        for (int i = 0; i < 200 && ! done; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        // Noted while the lock is still held; once it is let go, the other thread finishes in
        // either case and the flag says nothing.
        const bool finished_while_held = done;
        if (! finished_while_held)
            data.morph_lock.exit(); // let it go, or the join below never returns
        audio.join();
        // The ScopedLock will release once more at the end of its scope, so the lock must be held
        // again by then.
        if (! finished_while_held)
            data.morph_lock.enter();
        ASSERT_TRUE (finished_while_held) << "the automation waited for the morph lock";
        // The change is taken but not yet carried out: the cutoff stays at the left source until
        // the next rendered block blends it over to the right one.
        EXPECT_NEAR (cutoff->get_value(), 0.1f, 1.0e-4f);
    }
    render();
    EXPECT_NEAR (cutoff->get_value(), 0.9f, 1.0e-4f);
}

// Changes made on other threads reach the host's listeners only on the message thread, so the
// audio thread never meets JUCE's listener lock held by a message-thread notification.
TEST_F (ZelindePlaying, HostHearsOfChangesFromOtherThreadsOnTheMessageThread)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            (juce::MessageManager::existsAndIsCurrentThread() ? on_message_thread : elsewhere)++;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Atomic, because a callback may come on another thread than the one that reads the
        // counts.
        std::atomic<int> on_message_thread { 0 }, elsewhere { 0 };
    } listener;
    static_cast<juce::AudioProcessor&> (*processor).addListener (&listener);

    auto& data = *processor->get_synth_data();
    const int group = 1;
    data.get_left_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.1f);
    data.get_right_copy (group)->find_parameter ("FLT_0_cutoff")->set_value (0.9f);
    const int morph_entry = data.slot->morph_state[group]->info->host_index;
    ASSERT_GE (morph_entry, 0);
    // Drops what the set-up above has reported, so that only the automated change can raise the
    // count.
    listener.on_message_thread = 0;

    std::thread audio ([&] { processor->setParameter (morph_entry, 0.75f); });
    audio.join();
    // No message has been dispatched since the change, so a call counted here would have come
    // straight from the other thread.
    EXPECT_EQ (listener.elsewhere.load(), 0);
    // Ends at the first notification. On a queue that stays empty it gives up after 500 waits of 2
    // ms, about a second.
    for (int i = 0; i < 500 && listener.on_message_thread == 0; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    // The blended cutoff changed, and the host heard of it.
    EXPECT_GT (listener.on_message_thread.load(), 0);
    EXPECT_EQ (listener.elsewhere.load(), 0);
    static_cast<juce::AudioProcessor&> (*processor).removeListener (&listener);
}

TEST_F (ZelindePlaying, CrashHandlerAppendsARecordWithWindowsLineBreaks)
{
    const auto log = ZelindeCrashLog::log_file();
    EXPECT_TRUE (log.getParentDirectory().isDirectory()); // prepared when the processor was built
    // An earlier log would stand in front of the new records, and the checks on the start of the
    // text would then read old contents.
    log.deleteFile();
    ZelindeCrashLog::crash_handler (nullptr);
    ZelindeCrashLog::crash_handler (nullptr);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (log.loadFileAsData (bytes));
    const juce::String text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("\r\n\r\n\r\n"));
    // The search starts at index 3, inside the six characters that open the first record, so what
    // it finds is the opening of the second.
    EXPECT_GT (text.indexOf (3, "\r\n\r\n\r\n"), 0); // appended, not replaced
    // Three line breaks of two characters fill the indices 0 to 5, so index 6 is where the
    // record's own text begins.
    EXPECT_TRUE (juce::CharacterFunctions::isDigit (text[6]));
    // No bare line feed anywhere.
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ (text[i - 1], '\r') << i;
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
