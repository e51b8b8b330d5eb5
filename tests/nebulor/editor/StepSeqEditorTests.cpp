// The step-sequencer pages of the ARP tab: bar heights drawn with the mouse reach the engine's
// sound; the grid and length text follow the sequencer's own timing; the templates, steps knob
// and invert switch rewrite the sequence; the modulation displays repaint while 32 voices play
// without the audio thread allocating.
#include "ModulationEditorSupport.h"

#include "support/AllocationCounter.h"
#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/controls/ZIRKButton.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/modulation/ZIRKLFOEditor.h"
#include "nebulor/editor/modulation/ZIRKLFOEditorPane.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/modulation/ZIRKStepSeqEditor.h"
#include "nebulor/editor/modulation/ZIRKStepSeqEditorPane.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"

namespace
{
// Opens the ARP page in a shown editor and gives the tests short ways to work its sequencers. The
// index k picks the sequencer, with the first as the default. The pane stays null if the page did
// not open, so each test asserts on it before using the other helpers.
struct StepRig : tabtest::ShownEditor
{
    StepRig()
    {
        page = dynamic_cast<ZIRKArpComponent*> (openPage (ZIRKTabbedComponent::arpPage));
        if (page != nullptr)
            pane = paneOf (0);
    }

    ZIRKStepSeqEditorPane* paneOf (int k) { return dynamic_cast<ZIRKStepSeqEditorPane*> (page->getPane (0, k)); }
    ZIRKStepSeqEditor& editorOf (int k = 0) { return paneOf (k)->getStepEditor(); }
    // The settings hold two copies of each sequence. The editor writes this one, and the one from
    // audioData follows when the processor next runs a block. A test that reads the audio copy
    // must therefore play a block after an edit.
    ZIRKMSEGData& data (int k = 0) { return processor->getEngine().getSettings().stepSeqEditor[(size_t) k]; }
    ZIRKMSEGData& audioData (int k = 0) { return processor->getEngine().getSettings().stepSeq[(size_t) k]; }

    // Searches below pane k only, because both sequencers' panes use the same child names. A
    // missing child or one of another type fails the test.
    template <typename T>
    T& child (const char* name, int k = 0)
    {
        auto* c = dynamic_cast<T*> (ZIRKAudioProcessorEditor::findDescendantByName (paneOf (k), name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    // The synchronous notification runs the listeners before the call returns, so a test can read
    // the changed sequence on its next line.
    void setSteps (int n, int k = 0) { child<ZIRKSlider> ("c_numSteps", k).setValue (n, juce::sendNotificationSync); }
    void chooseTemplate (int id, int k = 0) { child<ZIRKComboBox> ("c_loadEnv", k).setSelectedId (id, juce::sendNotificationSync); }

    // Component position of a height within step i's column, centred in the column.
    juce::Point<float> at (int step, float height, int k = 0)
    {
        auto& e = editorOf (k);
        const auto& m = e.getMetrics();
        const float column = m.drawWidth / (float) data (k).getNumSteps();
        // The metrics are in drawing units, and dividing by the scale turns them into component
        // coordinates. With 8 steps, step 2 lies at 2.5 / 8 of the drawing width. Height 1 is the
        // top edge and 0 the bottom, so a height outside that range lands in a margin.
        return { (m.marginLeft + ((float) step + 0.5f) * column) / m.scaleW,
                 (m.marginTop + (1.0f - height) * m.drawHeight) / m.scaleH };
    }

    // Presses and releases on one spot with no drag between; the modifiers apply to the press, and
    // the release carries none.
    void press (juce::Point<float> p, juce::ModifierKeys mods = controltest::left, int k = 0)
    {
        auto& e = editorOf (k);
        e.mouseDown (controltest::event (e, p, p, mods));
        e.mouseUp (controltest::event (e, p, p, juce::ModifierKeys()));
    }

    ZIRKArpComponent* page = nullptr;
    ZIRKStepSeqEditorPane* pane = nullptr;
};

// Reads the bars up to the current step count, so heights hidden by a smaller count are left out.
std::vector<float> heights (ZIRKMSEGData& d)
{
    std::vector<float> h;
    for (int i = 0; i < d.getNumSteps(); ++i)
        h.push_back (d.getBarHeight (i));
    return h;
}
} // namespace

TEST (StepSeqEditor, ClicksAndDragsSetTheBarsUnderThePointer)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.chooseTemplate (3); // Stairs: 8 steps of 1/8 .. 8/8
    // Brings the metrics up to date with the eight steps, since the positions below are computed
    // from them.
    rig.editorOf().updateContent (true);
    const auto& m = rig.editorOf().getMetrics();
    const float pixel = m.scaleH / m.drawHeight; // one component pixel as a height

    struct Case
    {
        const char* what;
        int step;
        float height;   // where the press lands, as a height (beyond 0..1 in the margins)
        float expected; // the bar afterwards
    };
    const Case cases[] = {
        { "top of the drawing area", 1, 1.0f, 1.0f },
        { "bottom of the drawing area", 2, 0.0f, 0.0f },
        { "bottom margin clamps to 0", 3, -0.05f, 0.0f },
        { "top margin clamps to 1", 4, 1.05f, 1.0f },
        { "half way", 5, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case uses a step of its own, so an earlier press cannot make a later one pass.
        rig.press (rig.at (c.step, c.height));
        EXPECT_NEAR (rig.data().getBarHeight (c.step), c.expected, pixel);
        EXPECT_TRUE (rig.data().isChanged());
    }

    // A right press only arms; a press in the side margins hits nothing and arms nothing.
    const auto before = heights (rig.data());
    // Judged at once: an open menu closes itself on its next timer tick when another test's
    // window on the same display has taken the keyboard focus.
    rig.press (rig.at (6, 0.2f), controltest::right);
    // dismissAllActiveMenus returns true only if a menu was open, so it proves the menu appeared
    // and closes it in the same call.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), true) << "the right press opened the menu";
    controltest::pump (20);
    auto& e = rig.editorOf();
    const juce::Point<float> margin (m.marginLeft * 0.5f / m.scaleW, rig.at (0, 0.5f).y);
    e.mouseDown (controltest::event (e, margin, margin, controltest::left));
    // Moves over step 0 at a height of 0.9. Since the press hit no step, the drag must not change
    // that bar.
    e.mouseDrag (controltest::event (e, rig.at (0, 0.9f), margin, controltest::left, 1, true));
    e.mouseUp (controltest::event (e, rig.at (0, 0.9f), margin, {}));
    EXPECT_EQ (heights (rig.data()), before);

    // A drag from step 0 sets each column a drag position falls in; far-apart positions skip columns.
    const auto start = rig.at (0, 0.25f);
    e.mouseDown (controltest::event (e, start, start, controltest::left));
    for (auto p : { rig.at (1, 0.75f), rig.at (4, 0.1f), rig.at (7, 0.6f) })
        e.mouseDrag (controltest::event (e, p, start, controltest::left, 1, true));
    e.mouseUp (controltest::event (e, rig.at (7, 0.6f), start, {}));
    // Steps 0, 1, 4 and 7 take the heights of the press and the drag positions. Steps 2, 3, 5 and
    // 6 lie between those positions and keep what they had.
    const std::vector<float> expected { 0.25f, 0.75f, before[2], before[3], 0.1f, before[5], before[6], 0.6f };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (rig.data().getBarHeight ((int) i), expected[i], pixel) << i;

    // The menu: one entry over a step, none off the steps.
    const auto items = controltest::itemsOf (e.buildContextMenu (3));
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Type in y value");
    EXPECT_TRUE (items[0].enabled);
    // The -1 passed here is what stepAt returns for a point off the steps, as the next check
    // shows.
    EXPECT_EQ (e.buildContextMenu (-1).getNumItems(), 0);
    EXPECT_EQ (e.stepAt (margin.roundToInt()), -1);
    EXPECT_EQ (e.getTooltip(), "Left mouse drag up/down: choose step height / velocity. Right click: enter value manually.");
}

TEST (StepSeqEditor, TypedBarHeightsAreClampedAndCancelKeepsTheBar)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.chooseTemplate (3); // Stairs
    auto& e = rig.editorOf();
    e.updateContent (true);
    struct Case
    {
        const char* text;
        bool ok;
        float expected;
    };
    // The cases run on one bar in turn, taking it from 0.375 to 0.5, 1, 0 and 0. Values beyond the
    // range are clamped, and text that is no number counts as 0. Escape must leave the bar as it
    // was, so the last case is compared with the height read before and not with its expected
    // field.
    const Case cases[] = {
        { "0.5", true, 0.5f }, { "2", true, 1.0f }, { "-1", true, 0.0f }, { "abc", true, 0.0f }, { "0.3", false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + (c.ok ? " OK" : " Escape"));
        const float before = rig.data().getBarHeight (2);
        e.openValueEditor (2, rig.at (2, 0.5f).roundToInt());
        controltest::pump (50);
        auto* field = dynamic_cast<juce::TextEditor*> (ZIRKAudioProcessorEditor::findDescendantByName (&e, "c_textEditor"));
        ASSERT_NE (field, nullptr);
        // The box opens with the bar's current height, written the way juce::String writes a
        // float.
        EXPECT_EQ (field->getText(), juce::String (before));
        field->setText (c.text);
        field->keyPressed (juce::KeyPress (c.ok ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        // Runs the message loop before looking for the box, so that closing may happen after the
        // key handler has returned.
        controltest::pump (60);
        EXPECT_EQ (ZIRKAudioProcessorEditor::findDescendantByName (&e, "c_textEditor"), nullptr) << "the box closes";
        EXPECT_FLOAT_EQ (rig.data().getBarHeight (2), c.ok ? c.expected : before);
    }
}

TEST (StepSeqEditor, GridAndLengthFollowTheSequencersOwnTiming)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    struct Case
    {
        const char* what;
        int steps;
        bool synch;
        int division; // 4 is 1/16, 7 is 1/4
        float speed;  // ms per step
        const char* text;
        double length; // beats or seconds
        std::vector<int> alphas; // of the grid lines, left to right
    };
    // Unsynced, the length is steps times speed: 8 * 300 ms = 2400 ms. Synced, it is steps times
    // division: 16 * 1/4 = 4 beats, and 3 * 1/16 = 0.1875, which the text shows as 0. A line
    // stands at 0 and at each whole beat or second up to the length, so 4 beats give five lines
    // and 2.4 s gives three. Synced lines are stronger at beats 0 and 4; unsynced ones are all
    // alike.
    const Case cases[] = {
        { "16 steps of 1/4 synced: 4 beats", 16, true, 7, 250.0f, "4 beats", 4.0, { 255, 102, 102, 102, 255 } },
        { "4 steps of 250 ms: 1 s", 4, false, 7, 250.0f, "1000 ms", 1.0, { 153, 153 } },
        { "3 steps of 1/16 synced: under a beat", 3, true, 4, 250.0f, "0 beats", 0.1875, { 255 } },
        { "8 steps of 300 ms: 2.4 s", 8, false, 7, 300.0f, "2400 ms", 2.4, { 153, 153, 153 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // STEPSEQ2 draws from its own parameters; STEPSEQ1 is set the other way each time.
        tabtest::click (*rig.page->getUpperTabs().getTabbedButtonBar().getTabButton (1));
        rig.setSteps (c.steps, 1);
        // The first sequencer gets a different step count, and further down the opposite sync
        // setting, so an editor that read the wrong sequencer would show another length.
        rig.setSteps (c.steps == 16 ? 5 : 16, 0);
        modtest::setPlain (*rig.processor, "m_bStepSeqSynch_STEPSEQ2", c.synch ? 1.0f : 0.0f);
        modtest::setPlain (*rig.processor, "m_uStepSeqTimeBeats_STEPSEQ2", (float) c.division);
        modtest::setPlain (*rig.processor, "m_fStepSeqSpeed_STEPSEQ2", c.speed);
        modtest::setPlain (*rig.processor, "m_bStepSeqSynch_STEPSEQ1", c.synch ? 0.0f : 1.0f);
        modtest::setPlain (*rig.processor, "m_uStepSeqTimeBeats_STEPSEQ1", 12.0f);
        auto& e = rig.editorOf (1);
        e.updateContent (true);
        EXPECT_EQ (e.getLengthText(), c.text);
        const auto& lines = e.getGridLines();
        ASSERT_EQ (lines.size(), c.alphas.size());
        const auto& m = e.getMetrics();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_EQ (lines[i].second, c.alphas[i]) << i;
            // Line i belongs at i / length of the drawing width: with 2.4 s the line for the first
            // second is at 1 / 2.4, about 0.417.
            EXPECT_NEAR (lines[i].first, m.marginLeft + m.drawWidth * (float) ((double) i / c.length), 0.01f) << i;
        }
    }
}

TEST (StepSeqEditor, TemplatesRewriteTheSequenceAndMoveGlideAndGate)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    auto& steps = rig.child<ZIRKSlider> ("c_numSteps");
    auto& invert = rig.child<ZIRKButton> ("c_StepSeqInvert");
    // A new editor starts with the four steps of the default pattern, before a template has been
    // chosen.
    EXPECT_EQ (steps.getValue(), 4.0);
    EXPECT_EQ (rig.child<ZIRKComboBox> ("c_loadEnv").getText(), "Default pattern");
    EXPECT_EQ (steps.getTooltip(), "Number of steps in step sequencer");

    struct Case
    {
        int id;
        const char* name;
        std::vector<float> bars;
        bool inverted;
        float glide, gate;
    };
    // The order makes every choice change something: the step count goes 8, 1, 4, and invert is
    // switched on by the second template and must be cleared again by the third. Bar i of the
    // stairs is (i + 1) / 8.
    const Case cases[] = {
        { 3, "Stairs", { 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f }, false, 50.0f, 100.0f },
        { 2, "Sidechain", { 1.0f }, true, 20.0f, 45.0f },
        { 1, "Default pattern", { 1.0f, 0.8f, 0.6f, 0.4f }, false, 25.0f, 65.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.chooseTemplate (c.id);
        ASSERT_EQ (heights (rig.data()).size(), c.bars.size());
        for (size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_NEAR (rig.data().getBarHeight ((int) i), c.bars[i], 1e-6f) << i;
        EXPECT_EQ (rig.data().getPatternName(), c.name);
        EXPECT_EQ (rig.data().getInvert(), c.inverted);
        EXPECT_EQ (invert.getToggleState(), c.inverted);
        EXPECT_EQ (steps.getValue(), (double) c.bars.size());
        // The parameter holds a normalised value, so it is converted to plain units first. Glide
        // and gate are checked both here and in the sequence data below, because a template has to
        // move the two together.
        EXPECT_NEAR (rig.parameter ("m_fGlide_STEPSEQ1").convertFrom0to1 (rig.parameter ("m_fGlide_STEPSEQ1").getValue()), c.glide, 1e-3);
        EXPECT_NEAR (rig.parameter ("m_fGate_STEPSEQ1").convertFrom0to1 (rig.parameter ("m_fGate_STEPSEQ1").getValue()), c.gate, 1e-3);
        EXPECT_FLOAT_EQ (rig.data().getStepSeqGlide(), c.glide);
        EXPECT_FLOAT_EQ (rig.data().getStepSeqGate(), c.gate);
    }

    // Sidechain, then 4 steps: three full bars join.
    rig.chooseTemplate (2);
    // Sidechain has a single bar, so steps 1 to 3 are added by the new count and come in at full
    // height.
    rig.setSteps (4);
    EXPECT_EQ (heights (rig.data()), (std::vector<float> { 1.0f, 1.0f, 1.0f, 1.0f }));

    // Stairs down to 2 steps and back to 8: the hidden heights return.
    rig.chooseTemplate (3);
    rig.setSteps (2);
    EXPECT_EQ (rig.data().getNumSteps(), 2);
    rig.setSteps (8);
    // Steps 7 and 2 were both beyond the count of 2. Getting 1.0 and 0.375 back shows that
    // lowering the count hides bars without erasing them.
    EXPECT_NEAR (rig.data().getBarHeight (7), 1.0f, 1e-6f);
    EXPECT_NEAR (rig.data().getBarHeight (2), 0.375f, 1e-6f);
}

TEST (StepSeqEditor, InvertShowsOnceTheEngineHasTakenItOver)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.chooseTemplate (3);
    rig.processor->prepareToPlay (48000.0, 256);
    auto& e = rig.editorOf();
    e.stopAutoUpdate(); // its ticks are the test's own here
    // These blocks let the audio side take over the template and the tick draws it, so the render
    // count read next is a settled baseline.
    modtest::playBlocks (*rig.processor, 2);
    e.timerCallback();
    const int renders = e.getRenderCount();

    // The click changes the editor's copy at once and marks it as changed. The display waits for
    // the audio copy, so a tick before the next block must not render again.
    tabtest::click (rig.child<ZIRKButton> ("c_StepSeqInvert"));
    EXPECT_TRUE (rig.data().getInvert());
    EXPECT_TRUE (rig.data().isChanged());
    e.timerCallback();
    EXPECT_EQ (e.getRenderCount(), renders) << "nothing new reached the audio side yet";
    EXPECT_FALSE (rig.audioData().getInvert());

    // One block is enough to take the change over and clear the mark, and the tick after it
    // renders exactly once.
    modtest::playBlocks (*rig.processor, 1);
    EXPECT_TRUE (rig.audioData().getInvert());
    EXPECT_FALSE (rig.data().isChanged());
    e.timerCallback();
    EXPECT_EQ (e.getRenderCount(), renders + 1);

    // After a preset load or undo the switch follows the data.
    rig.data().setStepSeqInvert (false);
    rig.nebulor().updateAll();
    EXPECT_FALSE (rig.child<ZIRKButton> ("c_StepSeqInvert").getToggleState());
}

TEST (StepSeqEditor, DrawnBarsChangeWhatTheEngineRenders)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    // StepSeq1 (source 14) onto the voice gain (destination 2), fully.
    modtest::setPlain (*rig.processor, "m_uModMatSrce1", 14.0f);
    modtest::setPlain (*rig.processor, "m_uModMatDest1", 2.0f);
    modtest::setPlain (*rig.processor, "m_fModMatVal1", 100.0f);
    rig.chooseTemplate (3);
    // With a single step the same bar holds all the time, so the measured level does not depend on
    // which step is playing.
    rig.setSteps (1);
    rig.editorOf().updateContent (true);
    rig.processor->prepareToPlay (48000.0, 256);

    // Draws the bar, plays one note and returns its mean RMS on the left channel. The note runs
    // for 40 blocks of 256 samples, about 213 ms at 48 kHz, and only the last 20 are averaged,
    // which leaves out its start.
    auto level = [&rig] (float bar)
    {
        rig.press (rig.at (0, bar));
        modtest::playBlocks (*rig.processor, 1); // the take-over
        EXPECT_NEAR (rig.audioData().getBarHeight (0), bar, 0.01f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        juce::AudioBuffer<float> buffer (2, 256);
        double sum = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            // The note-on goes in with the first block only; without this, every block would start
            // the note again.
            midi.clear();
            if (block >= 20)
                sum += buffer.getRMSLevel (0, 0, 256);
        }
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        // 200 blocks are a little over a second, giving the note time to fade before the next call
        // measures.
        modtest::playBlocks (*rig.processor, 200, midi);
        return sum / 20.0;
    };
    const double full = level (1.0f);
    const double empty = level (0.0f);
    // Drawing the bar up again has to bring the level back, so the drop cannot come from the
    // engine merely getting quieter from call to call.
    const double fullAgain = level (1.0f);
    // Rules out silence, for which the comparisons below would say nothing.
    EXPECT_GT (full, 1e-3);
    EXPECT_LT (empty, full * 0.5) << "a drawn-down bar takes the voice gain down";
    EXPECT_NEAR (fullAgain, full, full * 0.1);
}

TEST (StepSeqEditor, ModulationDisplaysRepaintWhile32VoicesPlayWithoutAudioThreadAllocations)
{
    StepRig rig;
    ASSERT_NE (rig.pane, nullptr);
    // The LFO page is opened to get hold of its pane, then the ARP page is brought back to the
    // front. The LFO display is thus ticked and painted later while its page is not the one in
    // front.
    auto* lfoPage = dynamic_cast<ZIRKLFOMsegComponent*> (rig.openPage (ZIRKTabbedComponent::modulationPage));
    ASSERT_NE (lfoPage, nullptr);
    auto* lfoPane = dynamic_cast<ZIRKLFOEditorPane*> (lfoPage->getPane (1, 0));
    ASSERT_NE (lfoPane, nullptr);
    rig.openPage (ZIRKTabbedComponent::arpPage);

    modtest::setPlain (*rig.processor, "m_uPolyMode", 3.0f);
    modtest::setPlain (*rig.processor, "m_uModMatSrce1", 9.0f); // LFO1 per voice onto the pitch
    modtest::setPlain (*rig.processor, "m_uModMatDest1", 1.0f);
    modtest::setPlain (*rig.processor, "m_fModMatVal1", 10.0f);
    modtest::setPlain (*rig.processor, "m_bLFOPerVoice_LFO1", 1.0f);
    modtest::setPlain (*rig.processor, "m_uModMatSrce2", 14.0f); // StepSeq1 onto the voice gain
    modtest::setPlain (*rig.processor, "m_uModMatDest2", 2.0f);
    modtest::setPlain (*rig.processor, "m_fModMatVal2", 50.0f);
    rig.processor->prepareToPlay (48000.0, 256);
    rig.chooseTemplate (1);
    rig.editorOf().updateContent (true);

    // The audio thread raises counting once it has warmed up, and the message thread clears
    // running to end it. The three totals need no atomics, because they are read only after the
    // join.
    std::atomic<bool> running { true }, counting { false };
    std::atomic<int> blocks { 0 };
    size_t allocations = 0, frees = 0, waits = 0;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        // 32 different notes, from 36 up to 98 in steps of two and one sample apart. No note-off
        // follows, so they stay held for the whole run.
        for (int k = 0; k < 32; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * k, (juce::uint8) 100), k);
        // The notes start and the engine settles in these blocks, so whatever is allocated for
        // that falls before the counter exists.
        for (int warm = 0; warm < 20; ++warm)
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            midi.clear();
        }
        counting = true;
        testsupport::ScopedAllocationCounter counter;
        while (running.load())
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            ++blocks;
            // A block of 256 samples stands for about 5.3 ms, so this short pause lets blocks come
            // quickly while still giving up the processor between them.
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
        // The totals are copied out while the counter is still in scope.
        allocations = counter.allocations();
        frees = counter.frees();
        waits = counter.lockWaits();
    });
    while (! counting.load())
        std::this_thread::yield();

    // The message thread meanwhile: bars drawn, templates and step counts changed, both displays
    // ticking and painting.
    auto& stepEditor = rig.editorOf();
    auto& lfo = lfoPane->getDisplay();
    int round = 0;
    // At least 1.5 s, and on a loaded machine on until both threads have done their share.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto elapsed = [start] { return juce::Time::getMillisecondCounterHiRes() - start; };
    // Runs for at least 1.5 seconds and until both counts are past what the checks below ask for.
    // The limit of 60 seconds ends it even if one thread makes no progress.
    while ((elapsed() < 1500.0 || round <= 20 || blocks.load() <= 50) && elapsed() < 60000.0)
    {
        // The step count keeps changing, so the step is wrapped to the current one. The heights go
        // from 0 to 0.9 in tenths.
        const int step = round % rig.data().getNumSteps();
        rig.press (rig.at (step, (float) (round % 10) / 10.0f));
        // Rounds 0, 7 and 14 choose templates 1, 2 and 3, then it starts over.
        if (round % 7 == 0)
            rig.chooseTemplate (1 + (round / 7) % 3);
        if (round % 11 == 0)
            rig.setSteps (1 + round % 64);
        stepEditor.timerCallback();
        lfo.timerCallback();
        // A snapshot runs the paint code at once, whether or not the component is visible on
        // screen.
        stepEditor.createComponentSnapshot (stepEditor.getLocalBounds());
        lfo.updateContent (round % 5 == 0);
        lfo.createComponentSnapshot (lfo.getLocalBounds());
        ++round;
        controltest::pump (2);
    }
    // The join has to come before the totals are read, since the audio thread writes them as it
    // ends.
    running = false;
    audio.join();

    // Without enough blocks and rounds side by side, totals of zero would prove little.
    EXPECT_GT (blocks.load(), 50);
    EXPECT_GT (round, 20);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_EQ (waits, 0u);
    // The voices showed on the LFO display.
    int shown = 0;
    // Counts the voices that have a value on the display; with all the notes held, each of the 32
    // must have one.
    for (int v = 0; v < 32; ++v)
        shown += lfo.isValueShown (v) ? 1 : 0;
    EXPECT_EQ (shown, 32);
}
