// The Vornax editor in-process: bindings to parameters, the step rows and keyboard editing the
// sequencer's pattern, and the timer showing the sequencer.
#include <gtest/gtest.h>

#include "vornax/editor/VornaxEditor.h"
#include "vornax/processor/Vornax.h"

#include "EditorResources.h"
#include "EditorTestSupport.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <cmath>
#include <thread>

using vornaxeditortest::click;
using vornaxeditortest::mouseAt;

namespace
{
// Turns the host notifications for parameters into strings such as "begin cutoff", in order of
// arrival, so a test can check how a gesture is bracketed. General processor changes are ignored
// and add no entry. The list has no lock, so the notifications have to arrive on the thread that
// reads it.
struct GestureRecorder : public juce::AudioProcessorListener
{
    juce::StringArray events;
    // Not owned. It must be set before the recorder is registered, because record() dereferences
    // it without a check.
    juce::AudioProcessor* owner = nullptr;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { record ("value", index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { record ("begin", index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { record ("end", index); }

    void record (const char* what, int index)
    {
        // A parameter without an ID is recorded by its index instead.
        const auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (owner->getParameters()[index]);
        events.add (juce::String (what) + " " + (p != nullptr ? p->paramID : juce::String (index)));
    }
};

// The editor refers to the processor and its parameters, so it has to go first: TearDown resets
// it, and the member order would give the same result.
struct EditorFixture : public ::testing::Test
{
    Vornax processor;
    std::unique_ptr<VornaxEditor> editor;

    void SetUp() override { editor = std::make_unique<VornaxEditor> (processor, processor.parameters); }
    void TearDown() override { editor.reset(); }

    Acid303Sequencer& seq() { return processor.sequencer; }
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    // Takes the value in the parameter's own units, so 4.0f for "seqLength" means four steps; the
    // host interface wants it mapped to 0..1.
    void setParam (const char* id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }
};

// Runs the processor on the calling thread. Commands stored in pendingCommand are carried out by
// processBlock, so tests store one, render a block and only then look at the sequencer. Call
// prepareToPlay first.
void renderBlocks (Vornax& p, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        // The buffers are reused, so what the previous block left in them must not become input to
        // the next.
        buffer.clear();
        midi.clear();
        p.processBlock (buffer, midi);
    }
}
} // namespace

TEST_F (EditorFixture, OpensAtItsFixedSizeOnTheModPage)
{
    EXPECT_EQ (editor->getWidth(), 930);
    EXPECT_EQ (editor->getHeight(), 540);
    EXPECT_FALSE (editor->isResizable());
    // Page and button share an index; page 2 is "Modifications", the one holding the two LFO items
    // shown on the assignable knobs.
    EXPECT_EQ (editor->menuPage->currentPage, 2);
    EXPECT_EQ (editor->menuPageButtons[2]->litState, 1);
    EXPECT_EQ (editor->menuPageButtons[0]->litState, 0);
    EXPECT_EQ (editor->assignableLabels[0]->getText(), "LFO rate");
    EXPECT_EQ (editor->assignableLabels[1]->getText(), "LFO depth");
    // Kept from before the rebinding, to compare with the width of the longer caption further
    // down.
    const int depthCaptionWidth = editor->assignableLabels[1]->getWidth();
    EXPECT_TRUE (editor->menuValueKnob->isVisible());

    // Captions sit below main knobs and above small ones; row labels end left of the first column.
    EXPECT_EQ (editor->rowLabels[2]->getRight(), 42);
    for (auto* c : editor->getChildren())
    {
        auto* label = dynamic_cast<juce::Label*> (c);
        if (label != nullptr && label->getText() == "CUTOFF FREQ")
        {
            EXPECT_EQ (label->getY(), 146);
        }
        if (label != nullptr && label->getText() == "FILL")
        {
            EXPECT_EQ (label->getBottom(), 352);
        }
    }

    // A longer caption after rebinding is laid out again, still centred under its knob.
    editor->menuPage->setSliderParameter (1, "feedbackFilter");
    const auto* caption = editor->assignableLabels[1];
    EXPECT_EQ (caption->getText(), "Filter Feedback");
    EXPECT_GT (caption->getWidth(), depthCaptionWidth);
    // Bounds are whole pixels, so two centres can differ by one through rounding alone.
    EXPECT_NEAR (caption->getBounds().getCentreX(), editor->assignableSliders[1]->getBounds().getCentreX(), 1);

    // A host asking for a larger scale gets none.
    for (float scale : { 1.5f, 2.0f })
    {
        // The JUCE base class answers this call by putting a scaling transform on the editor, so
        // an identity transform shows that the request was ignored.
        editor->setScaleFactor (scale);
        EXPECT_TRUE (editor->getTransform().isIdentity());
        EXPECT_EQ (editor->getWidth(), 930);
    }
}

TEST_F (EditorFixture, SnapshotShowsThePanelWithoutADisplay)
{
    // The snapshot paints the component tree into an image, which needs no window on a desktop.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    ASSERT_EQ (image.getWidth(), 930);
    // The top bar is dark, the knob plate light.
    EXPECT_LT (image.getPixelAt (5, 5).getBrightness(), 0.25f);
    EXPECT_GT (image.getPixelAt (20, 170).getBrightness(), 0.6f);

    // Only with this variable set are two pictures written to the folder it names: the fresh
    // panel, and the panel after 100 blocks of 256 samples, a little over half a second at 48 kHz,
    // with the sequencer switched on.
    if (auto dir = juce::SystemStats::getEnvironmentVariable ("VORNAX_EDITOR_SNAPSHOT_DIR", {}); dir.isNotEmpty())
    {
        setParam ("seqPlayState", 1.0f);
        processor.prepareToPlay (48000.0, 256);
        renderBlocks (processor, 100);
        // No message loop runs in this test, so the tick that brings the sequencer's state onto
        // the panel is made by hand.
        editor->timerCallback();
        for (auto [img, name] : { std::pair { image, "vornax-editor-default.png" },
                                  std::pair { editor->createComponentSnapshot (editor->getLocalBounds()), "vornax-editor-running.png" } })
        {
            juce::File file = juce::File (dir).getChildFile (name);
            // FileOutputStream opens an existing file at its end, so without the deletion a second
            // run would append its picture to the old one.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (img, out);
        }
    }
}

TEST_F (EditorFixture, KnobDragReachesTheHostAsOneGesture)
{
    GestureRecorder recorder;
    recorder.owner = &processor;
    processor.addListener (&recorder);

    auto& knob = *editor->cutoffKnob;
    const float before = param ("cutoff").getValue();
    const juce::Point<float> start (30.0f, 30.0f);
    knob.mouseDown (mouseAt (knob, start, start));
    // Eight moves upwards, from 5 to 40 pixels, all with the same press position, as a real drag
    // delivers them. Upwards raises the value.
    for (int dy = 5; dy <= 40; dy += 5)
        knob.mouseDrag (mouseAt (knob, start.translated (0.0f, (float) -dy), start, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
    knob.mouseUp (mouseAt (knob, start.translated (0.0f, -40.0f), start, juce::ModifierKeys(), true));
    // The recorder is a local object, while the processor belongs to the fixture and lives on, so
    // it must not keep a pointer to it.
    processor.removeListener (&recorder);

    EXPECT_GT (param ("cutoff").getValue(), before);
    // The least a drag can produce is a begin, one value and an end. How many values lie between
    // is left open, but nothing else may appear among them.
    ASSERT_GE (recorder.events.size(), 3);
    EXPECT_EQ (recorder.events[0], "begin cutoff");
    EXPECT_EQ (recorder.events[recorder.events.size() - 1], "end cutoff");
    for (int i = 1; i < recorder.events.size() - 1; ++i)
        EXPECT_EQ (recorder.events[i], "value cutoff");
}

// The controls follow on the editor's timers, whichever thread moved the parameter.
TEST_F (EditorFixture, HostAutomationMovesTheControls)
{
    param ("resonance").setValueNotifyingHost (0.37f);
    // The knob changes only while messages are dispatched, so the test has to run the loop until
    // it has moved. The expectation that follows repeats the condition to report the value
    // reached.
    testsupport::dispatchUntil ([&] { return std::abs (editor->resonanceKnob->getValue() - 0.37) < 0.006; });
    EXPECT_NEAR (editor->resonanceKnob->getValue(), 0.37, 0.006);
    // This knob works in note numbers, not in 0..1, so it is compared with 64 itself.
    setParam ("lowerNote", 64.0f);
    testsupport::dispatchUntil ([&] { return std::abs (editor->lowNoteKnob->getValue() - 64.0) < 0.01; });
    EXPECT_NEAR (editor->lowNoteKnob->getValue(), 64.0, 0.01);
    // From another thread, as a host's audio thread delivers automation.
    std::thread ([&] { param ("switchOverdriveState").setValueNotifyingHost (1.0f); }).join();
    // The join above means the parameter is already set; what is waited for is the control
    // catching up on the message thread.
    testsupport::dispatchUntil ([&] { return editor->overdriveSwitch->getToggleState(); });
    EXPECT_TRUE (editor->overdriveSwitch->getToggleState());
    // The value knob follows the menu item's parameter: LFO rate is item 9 of "Modifications".
    editor->menuPage->currentItem = 9;
    std::thread ([&] { param ("lfoRate").setValueNotifyingHost (0.6f); }).join();
    // The value knob and its text run from 0 to 100, so the normalised 0.6 appears as 60.
    testsupport::dispatchUntil ([&] { return editor->menuPage->valueLabel.getText() == "60"; });
    EXPECT_NEAR (editor->menuValueKnob->getValue(), 60.0, 0.01);
    EXPECT_EQ (editor->menuPage->valueLabel.getText(), "60");
}

TEST_F (EditorFixture, StepEditsChangeTheStateChunksPattern)
{
    editor->timerCallback(); // the rest buttons light for playing steps
    click (*editor->stepAccentSelectors[3]);
    click (*editor->stepSlideSelectors[4]);
    click (*editor->stepTieSelectors[5]);
    click (*editor->stepRestButtons[6]); // a lit (playing) step becomes a rest
    EXPECT_TRUE (seq().getStep (3).accent);
    EXPECT_TRUE (seq().getStep (6).rest);

    // The pattern must survive the way a host saves it: out of one processor as a state block and
    // into a second, fresh one.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    Vornax restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (restored.sequencer.getStep (i), seq().getStep (i)) << i;
    // The comparison above would also pass for two patterns that both lacked the edits, so the
    // edited flags are checked one by one.
    EXPECT_TRUE (restored.sequencer.getStep (3).accent);
    EXPECT_TRUE (restored.sequencer.getStep (4).slide);
    EXPECT_TRUE (restored.sequencer.getStep (5).tie);
    EXPECT_TRUE (restored.sequencer.getStep (6).rest);

    // The timer shows the edits.
    editor->timerCallback();
    EXPECT_EQ (editor->stepAccentSelectors[3]->litState, 1);
    // The rest buttons work the other way round from the accent lamps: on means that the step
    // plays. Step 6 is now a rest and goes dark, while the untouched step 7 stays lit.
    EXPECT_FALSE (editor->stepRestButtons[6]->getToggleState());
    EXPECT_TRUE (editor->stepRestButtons[7]->getToggleState());
}

TEST_F (EditorFixture, KeyboardEntersThePressedNoteAtTheSelectedStep)
{
    click (*editor->stepLeds[5]);
    EXPECT_EQ (editor->selectedStep, 5);
    // The step is made a rest beforehand to show that entering a note leaves the flag alone when
    // recording is off; step recording clears it.
    seq().setStepRest (5, true);
    editor->keyboard->keyboardState.noteOn (1, 62, 1.0f); // what a key press does
    EXPECT_EQ (seq().getStep (5).note, 62);
    EXPECT_TRUE (seq().getStep (5).rest); // record off: only the note changes
    for (int i = 0; i < 16; ++i)
    {
        if (i != 5)
        {
            // 36 is the note of a step nobody has edited.
            EXPECT_EQ (seq().getStep (i).note, 36) << i;
        }
    }

    seq().setStepRest (5, false);
    editor->timerCallback();
    // The keyboard shows one octave and moves to the one that contains the step's note: 62 is two
    // above 60, so the range starts at 60.
    EXPECT_EQ (editor->keyboard->getLowestNote(), 60);
    EXPECT_EQ (editor->keyboard->getShownNote(), 62);
}

TEST_F (EditorFixture, StepRecordingEntersNotesAndRestsAtTheRecordPosition)
{
    // With four steps, step 3 is the last one, so the first recorded note already has to wrap the
    // position.
    setParam ("seqLength", 4.0f);
    click (*editor->stepLeds[3]);
    // Accent and rest are both set, to tell apart what a recorded note changes: it clears the rest
    // and keeps the accent.
    seq().setStepAccent (3, true);
    seq().setStepRest (3, true);
    click (*editor->recordButton);
    ASSERT_TRUE (seq().stepRecordEnabled.load());
    // Recording begins at the selected step, not at the start of the pattern.
    EXPECT_EQ (seq().recordPosition.load(), 3);

    editor->keyboard->keyboardState.noteOn (1, 60, 1.0f);
    const auto s3 = seq().getStep (3);
    EXPECT_EQ (s3.note, 60);
    EXPECT_FALSE (s3.rest);
    EXPECT_TRUE (s3.accent);
    // 3 + 1 reaches the length of 4 and wraps to 0.
    EXPECT_EQ (seq().recordPosition.load(), 0);

    editor->timerCallback();
    // The selection catches up with the record position on a tick.
    EXPECT_EQ (editor->selectedStep, 0);

    // A recorded rest clears the accent, unlike a recorded note, so there has to be an accent to
    // lose.
    seq().setStepAccent (0, true);
    // The cast reaches the mouse handlers through Component, where they are public.
    static_cast<juce::Component&> (*editor->restButton).mouseDown (mouseAt (*editor->restButton, { 2, 2 }, { 2, 2 }));
    static_cast<juce::Component&> (*editor->restButton).mouseUp (mouseAt (*editor->restButton, { 2, 2 }, { 2, 2 }, juce::ModifierKeys()));
    EXPECT_TRUE (seq().getStep (0).rest);
    EXPECT_FALSE (seq().getStep (0).accent);
    EXPECT_EQ (seq().recordPosition.load(), 1);

    click (*editor->recordButton);
    EXPECT_FALSE (seq().stepRecordEnabled.load());
}

TEST_F (EditorFixture, RestWithoutRecordingWrapsTheSelection)
{
    click (*editor->stepLeds[15]);
    seq().setStepAccent (15, true);
    // A note other than the default 36, so that the keyboard showing 43 proves it switched to step
    // 0.
    seq().setStepNote (0, 43);
    // The press alone does the work: neither a release nor a timer tick follows before the results
    // are checked.
    static_cast<juce::Component&> (*editor->restButton).mouseDown (mouseAt (*editor->restButton, { 2, 2 }, { 2, 2 }));
    const auto s15 = seq().getStep (15);
    EXPECT_TRUE (s15.rest);
    // Outside recording the rest button leaves the accent in place, and the selection still moves
    // on, from 15 round to 0.
    EXPECT_TRUE (s15.accent);
    EXPECT_EQ (editor->selectedStep, 0);
    EXPECT_EQ (editor->keyboard->getShownNote(), 43);
}

TEST_F (EditorFixture, ShortPatternDarkensAndWrapsTheTail)
{
    // The selection is put beyond the later end of the pattern before the pattern is shortened.
    click (*editor->stepLeds[12]);
    ASSERT_EQ (editor->selectedStep, 12);
    click (*editor->stepLeds[7], true); // right click: length 8
    EXPECT_EQ (dynamic_cast<juce::AudioParameterInt&> (param ("seqLength")).get(), 8);
    EXPECT_EQ (seq().getLength(), 8);
    // An accent stored past the end must stay dark on the panel, although the step keeps it.
    seq().setStepAccent (10, true);

    editor->timerCallback();
    // The stranded selection wraps by the new length: 12 - 8 = 4.
    EXPECT_EQ (editor->selectedStep, 4);
    for (int i = 8; i < 16; ++i)
    {
        EXPECT_EQ (editor->stepLeds[(size_t) i]->litState, 0) << i;
        EXPECT_FALSE (editor->stepRestButtons[(size_t) i]->getToggleState()) << i;
        EXPECT_EQ (editor->stepAccentSelectors[(size_t) i]->litState, 0) << i;
    }
    click (*editor->stepLeds[12]);
    // A click past the end is clamped to the last step, giving 7, and not wrapped to 4 as the
    // selection was above.
    EXPECT_EQ (editor->selectedStep, 7);
}

TEST_F (EditorFixture, PlayingStepOutshinesTheBlinkAndButtonFollowsTheSequencer)
{
    processor.prepareToPlay (48000.0, 256);
    click (*editor->stepLeds[0]);
    processor.pendingCommand.store (Vornax::commandStart);
    // The stored command takes effect in this block; before it the sequencer is still at rest.
    renderBlocks (processor, 1);
    ASSERT_TRUE (seq().isRunning());
    editor->timerCallback();
    EXPECT_TRUE (editor->playStopButton->getToggleState());
    // The sequencer was started by a command and not through the parameter, which stays off. The
    // lit button therefore shows the sequencer's real state.
    EXPECT_FALSE (dynamic_cast<juce::AudioParameterBool&> (param ("seqPlayState")).get());
    // The position is read back from the sequencer, so the check does not depend on where playback
    // stands after one block. State 2 is the brightest lamp and must win over the selection blink.
    const int current = seq().currentStep.load();
    EXPECT_EQ (editor->stepLeds[(size_t) current]->litState, 2);
}

// Resting, the timer slows down; the first tick after the host starts the sequencer shows it
// and runs the timer fast again, and stopping slows it once more.
TEST_F (EditorFixture, TimerSlowsWhileTheSequencerRestsAndFollowsItsStartInOneTick)
{
    processor.prepareToPlay (48000.0, 256);
    editor->timerCallback();
    EXPECT_TRUE (editor->isTimerResting());
    EXPECT_LE (editor->getTimerInterval(), 63);

    processor.pendingCommand.store (Vornax::commandStart);
    renderBlocks (processor, 1);
    ASSERT_TRUE (seq().isRunning());
    // This single tick has to do everything: light the button, show the playing step and return to
    // the short interval.
    editor->timerCallback();
    EXPECT_TRUE (editor->playStopButton->getToggleState());
    EXPECT_EQ (editor->stepLeds[(size_t) seq().currentStep.load()]->litState, 2);
    EXPECT_FALSE (editor->isTimerResting());
    EXPECT_EQ (editor->getTimerInterval(), VornaxEditor::activeIntervalMs);

    processor.pendingCommand.store (Vornax::commandStop);
    renderBlocks (processor, 1);
    ASSERT_FALSE (seq().isRunning());
    editor->timerCallback();
    EXPECT_FALSE (editor->playStopButton->getToggleState());
    EXPECT_TRUE (editor->isTimerResting());
    EXPECT_LE (editor->getTimerInterval(), 63);

    // Step recording shows its moving position at the active rate.
    click (*editor->recordButton);
    // The sequencer is stopped here, so recording alone must be enough to keep the timer fast.
    ASSERT_TRUE (seq().stepRecordEnabled.load());
    editor->timerCallback();
    EXPECT_FALSE (editor->isTimerResting());
    EXPECT_EQ (editor->getTimerInterval(), VornaxEditor::activeIntervalMs);
}

// The resting interval lands each tick just past a quarter of the blink's half-period, so every
// blink edge is shown within a millisecond and no two ticks are more than 63 ms apart.
TEST (VornaxEditorTimer, RestingTicksLandOnEveryBlinkEdge)
{
    // Tries every millisecond of one full blink cycle, which is two half-periods, as the moment at
    // which a tick might ask for its next interval.
    for (juce::uint32 now = 1000; now < 1000 + 2 * VornaxEditor::blinkHalfPeriodMs; ++now)
    {
        const int interval = VornaxEditor::nextTimerInterval (false, now);
        ASSERT_GE (interval, 1) << now;
        ASSERT_LE (interval, 63) << now;
        // The first blink edge strictly after now; if now is itself an edge, this is the following
        // one.
        const auto edge = (now / VornaxEditor::blinkHalfPeriodMs + 1) * VornaxEditor::blinkHalfPeriodMs;
        // A tick may fall short of the edge or on it, but one that passes it has to land exactly
        // one millisecond behind it. A larger overshoot would show the blink late.
        if (now + (juce::uint32) interval > edge)
        {
            ASSERT_EQ (now + (juce::uint32) interval, edge + 1) << now;
        }
    }
    EXPECT_EQ (VornaxEditor::nextTimerInterval (true, 1234), VornaxEditor::activeIntervalMs);
}

TEST_F (EditorFixture, OctaveShiftStopsAtTheTopNote)
{
    seq().setStepNote (0, 120);
    // Calls the handler that the keyboard's wheel would call. 120 + 12 = 132 lies above the MIDI
    // range, so the note is held at 127.
    editor->keyboard->onOctaveShift (12);
    EXPECT_EQ (seq().getStep (0).note, 127);
}

TEST_F (EditorFixture, MenuButtonsAndValueKnobDriveTheItemsParameter)
{
    editor->selectMenuPage (3); // Sequencer: Length
    auto& length = dynamic_cast<juce::AudioParameterInt&> (param ("seqLength"));
    setParam ("seqLength", 15.0f);
    click (*editor->menuPlusButton);
    EXPECT_EQ (length.get(), 16);
    // Already at the upper end of the range, so this click must change nothing: neither 17 nor a
    // wrap back to the shortest length.
    click (*editor->menuPlusButton);
    EXPECT_EQ (length.get(), 16);
    click (*editor->menuMinusButton);
    EXPECT_EQ (length.get(), 15);

    editor->selectMenuPage (2);
    EXPECT_EQ (editor->menuPageButtons[3]->litState, 0);
    editor->menuPage->moveSelection (1); // Filter Drive, no step of its own: 1 % of the range
    const float drive = param ("filterDrive").getValue();
    click (*editor->menuPlusButton);
    EXPECT_NEAR (param ("filterDrive").getValue(), drive + 0.01f, 1.0e-5f);

    // A synchronous notification runs the knob's listeners before setValue returns, so the
    // parameter can be checked at once. 100 on the knob is the top of the range, 1.0 normalised.
    editor->menuValueKnob->setValue (100.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (param ("filterDrive").getValue(), 1.0f);

    editor->selectMenuPage (3); // back on Length, remembered
    EXPECT_EQ (editor->menuPage->currentItem, 0);
    editor->selectMenuPage (0); // Presets: no parameter
    // An item without a parameter hides the controls that would have nothing to edit.
    EXPECT_FALSE (editor->menuValueKnob->isVisible());
    EXPECT_FALSE (editor->menuPlusButton->isVisible());
}

TEST_F (EditorFixture, GenerateAndClearGoThroughThePendingCommand)
{
    static_cast<juce::Component&> (*editor->generateButton).mouseDown (mouseAt (*editor->generateButton, { 2, 2 }, { 2, 2 }));
    EXPECT_EQ (processor.pendingCommand.load(), (int) Vornax::commandGenerate);
    // The pending command is a single slot and no block is rendered here to empty it, so the
    // second press replaces the first command.
    static_cast<juce::Component&> (*editor->clearButton).mouseDown (mouseAt (*editor->clearButton, { 2, 2 }, { 2, 2 }));
    EXPECT_EQ (processor.pendingCommand.load(), (int) Vornax::commandClear);
}

TEST (VornaxEditorLifecycle, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    Vornax processor;
    processor.prepareToPlay (48000.0, 256);
    // Picked up by the first block that the audio thread renders, so the sequencer is running
    // while windows open and close.
    processor.pendingCommand.store (Vornax::commandStart);

    std::atomic<bool> stop { false };
    // The buffers belong to this thread; the processor and the stop flag are what it shares with
    // the loop below.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto* rate = processor.parameters.getParameter ("lfoRate");
        int n = 0;
        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            // Automation from the audio thread reaches the menu page's listener.
            rate->setValueNotifyingHost ((float) (n++ % 100) * 0.01f);
        }
    });

    for (int round = 0; round < 25; ++round)
    {
        // JUCE returns the active editor if the processor still has one, so a new window is built
        // here only because the previous round reported its own as closed.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto* vornaxEditor = dynamic_cast<VornaxEditor*> (editor.get());
        ASSERT_NE (vornaxEditor, nullptr);
        for (int tick = 0; tick < 4; ++tick)
            vornaxEditor->timerCallback();
        // 25 rounds cover all sixteen steps and then the first nine again, each editing the
        // pattern while the audio thread plays it.
        click (*vornaxEditor->stepAccentSelectors[(size_t) (round % 16)]);
        // JUCE asserts in the editor's destructor that it is no longer the active editor, hence
        // this order.
        processor.editorBeingDeleted (editor.get()); // as the host wrapper does before deleting it
        editor.reset();
    }

    stop.store (true);
    // The thread uses the processor, so it must have ended before the processor is destroyed.
    audio.join();
    EXPECT_TRUE (processor.sequencer.isRunning());
}

// The bitmaps decode once: a window opened again, even after JUCE's cache dropped what nobody
// used, shares the same pixels while its instance lives; they go with the last instance.
TEST (VornaxEditorImages, DecodedOnceAndKeptWhileAnInstanceLives)
{
    // ImageCache::getFromMemory files an image under the address of its data, so the same cast
    // finds it again without decoding anything.
    const auto overlayKey = (juce::int64) (juce::pointer_sized_int) EditorResources::vornaxgui_png;
    // Earlier tests may have left images in the cache. Without an empty start, the lookups below
    // could not show who loaded them.
    juce::ImageCache::releaseUnusedImages();
    ASSERT_FALSE (juce::ImageCache::getFromHashCode (overlayKey).isValid());
    {
        Vornax processor;
        // A plain pointer adds no reference, so the test itself does not keep the pixels alive. It
        // serves only for comparing addresses.
        juce::ImagePixelData* firstPixels = nullptr;
        {
            std::unique_ptr<VornaxEditor> editor (dynamic_cast<VornaxEditor*> (processor.createEditor()));
            ASSERT_NE (editor, nullptr);
            ASSERT_TRUE (editor->getOverlayImage().isValid());
            EXPECT_EQ (editor->getOverlayImage().getWidth(), 1800);
            EXPECT_EQ (editor->getOverlayImage().getHeight(), 1080);
            firstPixels = editor->getOverlayImage().getPixelData();
        }
        // The first editor is gone but the processor still lives. The release drops images that
        // only the cache refers to, so the bitmap must have another owner to survive it.
        juce::ImageCache::releaseUnusedImages();
        std::unique_ptr<VornaxEditor> again (dynamic_cast<VornaxEditor*> (processor.createEditor()));
        EXPECT_EQ (again->getOverlayImage().getPixelData(), firstPixels);
        EXPECT_EQ (juce::ImageCache::getFromHashCode (overlayKey).getPixelData(), firstPixels);
        // Every control's bitmap came from the shared set too: all of them decoded.
        for (const auto* data : { EditorResources::vornaxguibackground_png, EditorResources::knob_large_silver_png,
                                  EditorResources::vornaxmodknob_png, EditorResources::sequencer_step_selector_png,
                                  EditorResources::switch_png, EditorResources::sequencerbutton1_png,
                                  EditorResources::sequencerbutton2_png })
            EXPECT_TRUE (juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data).isValid());
    }
    // Editor and processor are both destroyed by now, which leaves the cache as the only owner,
    // and the release may drop the bitmap.
    juce::ImageCache::releaseUnusedImages();
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (overlayKey).isValid());
}
