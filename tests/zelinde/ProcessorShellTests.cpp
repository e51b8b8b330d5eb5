#include <gtest/gtest.h>

#include "ZelindeEngineFixture.h"
#include "ZelindeTestHome.h"
#include "platform/Clock.h"
#include "support/ProcessorChecks.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/ZelindeAudioProcessor.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using ZelindeProcessor = zelindetest::WithHome;

TEST_F (ZelindeProcessor, AnswersTheHostQueries)
{
    ZelindeAudioProcessor p;
    EXPECT_EQ (p.getName(), "Zelinde");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
    // The 143 factory programs and the scratch sound, which a fresh instance plays.
    EXPECT_EQ (p.getNumPrograms(), 144);
    EXPECT_EQ (p.getProgramName (143), "FACTORY DEFAULT (SCRATCH)");
    EXPECT_EQ (p.getCurrentProgram(), 143);
    EXPECT_EQ (p.getProgramName (p.getNumPrograms()), "ERROR");

    testsupport::expectOutputOnlyLayouts (p);
}

TEST_F (ZelindeProcessor, StateAndBlocks)
{
    ZelindeAudioProcessor p;
    testsupport::expectStateRoundTrip (p);
    testsupport::expectFiniteBlocks (p, 44100.0, 256);
}

TEST_F (ZelindeProcessor, StateNamesTheProgramAndBadStateShowsTheError)
{
    ZelindeAudioProcessor p;
    auto* data = p.get_synth_data();
    EXPECT_EQ (data->program_display_name, "FACTORY DEFAULT (SCRATCH)");
    data->find_parameter ("FLT_0_cutoff")->set_value (0.33f);

    juce::MemoryBlock state;
    p.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROJECT-1.0");
    EXPECT_EQ (xml->getStringAttribute ("MODDED_PROGRAM"), "FACTORY DEFAULT (SCRATCH)");

    ZelindeAudioProcessor q;
    q.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (q.get_synth_data()->find_parameter ("FLT_0_cutoff")->value, 0.33f);
    EXPECT_EQ (q.get_synth_data()->program_display_name, "0RIGINAL WAS: FACTORY DEFAULT (SCRATCH)");

    const char junk[] = "VC2!\xff\xff\xff\x7fnot xml at all";
    q.setStateInformation (junk, (int) sizeof (junk));
    EXPECT_EQ (q.get_synth_data()->program_display_name, "ERROR: Could not load patch!");
    EXPECT_FLOAT_EQ (q.get_synth_data()->find_parameter ("FLT_0_cutoff")->value, 0.33f);

    juce::MemoryBlock other_root;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("THEME-1.0"), other_root);
    q.setStateInformation (other_root.getData(), (int) other_root.getSize());
    EXPECT_FLOAT_EQ (q.get_synth_data()->find_parameter ("FLT_0_cutoff")->value, 0.33f);
}

TEST_F (ZelindeProcessor, HostProgramChangesWaitAfterARestore)
{
    platform::Clock::setManualTime (1'000'000);
    ZelindeAudioProcessor p;
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());

    p.setCurrentProgram (5);
    EXPECT_EQ (p.get_synth_data()->get_current_program(), -1);
    platform::Clock::advanceManualTime (1500);
    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (p.get_synth_data()->program_display_name, p.getProgramName (5));
    platform::Clock::useRealTime();
}

TEST_F (ZelindeProcessor, EveryProgramIsSelectableFromAFreshInstance)
{
    ZelindeAudioProcessor p;
    struct Changes : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { programs += d.programChanged ? 1 : 0; }
        int programs = 0;
    } changes;
    static_cast<juce::AudioProcessor&> (p).addListener (&changes);
    for (int index : { 0, 1, 142, 143, 0 })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), index);
        EXPECT_EQ (p.get_synth_data()->program_display_name, p.getProgramName (index));
    }
    EXPECT_EQ (changes.programs, 5);
    static_cast<juce::AudioProcessor&> (p).removeListener (&changes);
}

// Without blocks the host echo slows down; a program change from the host's thread is served
// by the next tick, which runs it at full pace again, and so does a block.
TEST_F (ZelindeProcessor, HostEchoRestsWithoutBlocksAndServesTheNextChangeInOneTick)
{
    ZelindeAudioProcessor p;
    auto rest = [&] {
        for (int i = 0; i < ZelindeAudioProcessor::host_echo_idle_ticks; ++i)
            p.run_host_echo_tick();
    };
    rest();
    EXPECT_EQ (p.host_echo_interval(), ZelindeAudioProcessor::host_echo_resting_ms);

    std::thread host ([&] { p.setCurrentProgram (3); });
    host.join();
    p.run_host_echo_tick();
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.host_echo_interval(), ZelindeAudioProcessor::host_echo_active_ms);

    rest();
    ASSERT_EQ (p.host_echo_interval(), ZelindeAudioProcessor::host_echo_resting_ms);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    p.run_host_echo_tick();
    EXPECT_EQ (p.host_echo_interval(), ZelindeAudioProcessor::host_echo_active_ms);
    p.releaseResources();
}

namespace
{
// Runs ask() over and over on a host's thread of its own while this thread makes the given
// number of changes (change (i) makes the i-th one), letting the host's thread in between the
// changes too; how often ask() ran.
int askWhileChanging (const std::function<void()>& ask, const std::function<void (int)>& change, int changes)
{
    std::atomic<bool> done { false };
    std::atomic<int> asks { 0 };
    std::thread host ([&] {
        while (! done)
        {
            ask();
            ++asks;
        }
    });
    for (int i = 0; i < changes; ++i)
    {
        change (i);
        const int seen = asks;
        for (int spins = 0; asks == seen && spins < 100000; ++spins)
            std::this_thread::yield();
    }
    done = true;
    host.join();
    return asks;
}

// The same while the processor selects each of the programs in turn.
int askWhileProgramsChange (ZelindeAudioProcessor& p, const std::function<void()>& ask, std::initializer_list<int> programs,
                            int changes)
{
    return askWhileChanging (ask, [&] (int i) { p.setCurrentProgram (*(programs.begin() + i % (int) programs.size())); },
                             changes);
}
} // namespace

// A host may save on its own thread while a program loads on the message thread.
TEST_F (ZelindeProcessor, AStateSavedWhileProgramsLoadHoldsOneWholeProgram)
{
    ZelindeAudioProcessor p;
    const auto save = [&p] {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    };
    p.setCurrentProgram (0);
    const auto first = save();
    p.setCurrentProgram (1);
    const auto second = save();
    ASSERT_NE (first, second);
    ASSERT_EQ (save(), second);

    std::atomic<int> torn { 0 };
    const int saves = askWhileProgramsChange (p, [&] {
        const auto state = save();
        torn += state != first && state != second ? 1 : 0;
    }, { 0, 1 }, 40);
    EXPECT_GE (saves, 40);
    EXPECT_EQ (torn, 0) << "of " << saves << " saves";
}

// A host may ask which program plays on its own thread while programs change on the message thread.
TEST_F (ZelindeProcessor, TheCurrentProgramAskedWhileProgramsChangeIsOneOfThem)
{
    ZelindeAudioProcessor p;
    const int scratch = p.getNumPrograms() - 1;
    const int chosen[] = { 0, scratch - 1, scratch };
    std::atomic<int> strays { 0 };
    const int asks = askWhileProgramsChange (p, [&] {
        const int answer = p.getCurrentProgram();
        strays += std::find (std::begin (chosen), std::end (chosen), answer) == std::end (chosen) ? 1 : 0;
    }, { chosen[0], chosen[1], chosen[2] }, 60);
    EXPECT_GE (asks, 60);
    EXPECT_EQ (strays, 0) << "of " << asks << " answers";
    EXPECT_EQ (p.getCurrentProgram(), scratch);
}

// A host may count and name the programs on its own thread while the editor saves the sound as a
// new program and renames it on the message thread.
TEST_F (ZelindeProcessor, ProgramsCountedAndNamedWhileSavedAsNewAndRenamed)
{
    ZelindeAudioProcessor p;
    auto& data = *p.get_synth_data();
    const int before = p.getNumPrograms();
    constexpr int saves = 12;
    std::atomic<int> strays { 0 }, nameless { 0 };
    int last = before; // the host's thread's own
    const int asks = askWhileChanging (
        [&] {
            // Saving adds one program, renaming keeps the count: every count is one the
            // programs have had, and every program counted has a name.
            const int count = p.getNumPrograms();
            strays += count < last || count > before + saves ? 1 : 0;
            last = count;
            nameless += p.getProgramName (count - 2) == "ERROR" ? 1 : 0;
        },
        [&] (int i) {
            const ZelindeAudioProcessor::HeldState held (p);
            EXPECT_TRUE (data.create_program ("SAVED")) << i;
            EXPECT_TRUE (data.rename_program ("RENAMED")) << i;
        },
        saves);
    EXPECT_GE (asks, saves);
    EXPECT_EQ (strays, 0) << "of " << asks << " counts";
    EXPECT_EQ (nameless, 0) << "of " << asks << " names";
    EXPECT_EQ (p.getNumPrograms(), before + saves);
    EXPECT_EQ (p.getProgramName (p.getCurrentProgram()), "RENAMED - " + juce::String (saves - 1));
}

// Stepping to the next or previous program in the editor is what the host then reads.
TEST_F (ZelindeProcessor, SteppedProgramsAreTheOnesTheHostReads)
{
    ZelindeAudioProcessor p;
    p.setCurrentProgram (5);
    auto& data = *p.get_synth_data();
    {
        const ZelindeAudioProcessor::HeldState held (p);
        data.load_next_program();
    }
    EXPECT_EQ (p.getCurrentProgram(), 6);
    EXPECT_EQ (p.getProgramName (6), data.get_current_program_name());
    {
        const ZelindeAudioProcessor::HeldState held (p);
        data.load_prev_program();
        data.load_prev_program();
    }
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (p.getProgramName (4), data.get_current_program_name());
}

// A host may hold its own locks while it asks for the state: the instrument tells the host of
// changes only once it has left the state lock, which the host's save waits for.
TEST_F (ZelindeProcessor, TheHostHearsOfLoadsOutsideTheStateLock)
{
    ZelindeAudioProcessor p;
    juce::MemoryBlock program_five;
    p.setCurrentProgram (5);
    p.getStateInformation (program_five);

    struct Changes : juce::AudioProcessorListener
    {
        explicit Changes (ZelindeSynthData& d) : data (d) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { note(); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { note(); }
        void note()
        {
            ++calls;
            inside += data.is_state_locked_here() ? 1 : 0;
        }
        ZelindeSynthData& data;
        int calls = 0, inside = 0;
    };
    const std::function<void()> actions[] = {
        [&p] { p.setCurrentProgram (0); },
        [&p] { p.setCurrentProgram (p.getNumPrograms() - 1); },
        [&p, &program_five] { p.setStateInformation (program_five.getData(), (int) program_five.getSize()); },
    };
    for (size_t k = 0; k < std::size (actions); ++k)
    {
        Changes changes (*p.get_synth_data());
        static_cast<juce::AudioProcessor&> (p).addListener (&changes);
        actions[k]();
        static_cast<juce::AudioProcessor&> (p).removeListener (&changes);
        EXPECT_GT (changes.calls, 1) << k;
        EXPECT_EQ (changes.inside, 0) << k;
    }
}

TEST_F (ZelindeProcessor, ClosingSavesTheMapAndSettings)
{
    {
        ZelindeAudioProcessor p;
        p.get_synth_data()->find_parameter ("SD_2_volume")->midi_control->set_controller (7, {}, &p);
        p.get_synth_data()->find_parameter ("SD_2_smooth_motor_time")->set_value (400.0f);
    }
    ZelindeAudioProcessor again;
    EXPECT_EQ (again.get_synth_data()->find_parameter ("SD_2_volume")->midi_control->controller, 7);
    EXPECT_EQ (again.get_synth_data()->find_parameter ("SD_2_smooth_motor_time")->value, 400.0f);
}

TEST_F (ZelindeProcessor, ControllersInTheBlockAreLearnedAndAnsweredWithFeedback)
{
    ZelindeAudioProcessor p;
    zelindetest::TestPlayHead head; // blocks without a transport handle no MIDI
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 256);
    auto& volume = *p.get_synth_data()->find_parameter ("SD_2_volume");
    p.get_midi_learn_handler()->set_learning_parameter (&volume, nullptr);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 10), 0);
    p.processBlock (buffer, midi);
    EXPECT_EQ (volume.midi_control->controller, 21);

    p.get_midi_learn_handler()->toggle_learning();
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 127), 3);
    p.processBlock (buffer, midi);
    EXPECT_EQ (volume.value, 1.0f);

    // The answer goes out on channel 1, the learned controller with the new position.
    bool answered = false;
    for (const auto e : midi)
        answered |= e.getMessage().isControllerOfType (21) && e.getMessage().getControllerValue() == 127
                    && e.getMessage().getChannel() == 1;
    EXPECT_TRUE (answered);
}

// After a restore the current program is the one the state names, in whichever bank holds it,
// or none: SAVE then has no program's file to write the restored sound over.
TEST_F (ZelindeProcessor, ARestoreMakesTheProgramItNamesCurrentOrNone)
{
    platform::Clock::setManualTime (1'000'000);
    ZelindeAudioProcessor p;
    auto& sd = *p.get_synth_data();
    const int scratch = p.getNumPrograms() - 1;
    auto state_of = [&p] (int index) {
        p.setCurrentProgram (index);
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    };
    // A program far into the banks, one early in them, the scratch sound.
    const int late = scratch - 1, early = 3;
    const auto late_state = state_of (late), early_state = state_of (early), scratch_state = state_of (scratch);
    auto gone_state = [&] {
        auto xml = juce::AudioProcessor::getXmlFromBinary (early_state.getData(), (int) early_state.getSize());
        xml->setAttribute ("MODDED_PROGRAM", "A PROGRAM NO BANK HOLDS");
        juce::MemoryBlock m;
        juce::AudioProcessor::copyXmlToBinary (*xml, m);
        return m;
    }();
    struct Row
    {
        const char* what;
        int selected_before;
        const juce::MemoryBlock* state;
        int current_after; // the host's index; the scratch index means no program
    };
    const Row rows[] = { { "the same bank", early + 1, &early_state, early },
                         { "another bank", early, &late_state, late },
                         { "the scratch sound", early, &scratch_state, scratch },
                         { "a program no bank holds", late, &gone_state, scratch } };
    for (const auto& row : rows)
    {
        platform::Clock::advanceManualTime (2000); // past the window in which host program changes wait
        p.setCurrentProgram (row.selected_before);
        ASSERT_EQ (p.getCurrentProgram(), row.selected_before) << row.what;
        p.setStateInformation (row.state->getData(), (int) row.state->getSize());
        EXPECT_EQ (p.getCurrentProgram(), row.current_after) << row.what;
        EXPECT_EQ (sd.get_current_program() == -1, row.current_after == scratch) << row.what;
        if (row.current_after != scratch)
            EXPECT_EQ (sd.get_current_program_name(), p.getProgramName (row.current_after)) << row.what;
        EXPECT_FALSE (sd.replace_program() && row.current_after == scratch) << row.what << ": SAVE wrote over a program";
    }
    platform::Clock::useRealTime();
}
