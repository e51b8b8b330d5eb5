// The commands of the WT EDITOR header as a user gives them: bank switches, snap, stretch and
// solo, maximize, renaming the table, the transform knobs' snapshots, next and previous file.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "nebulor/editor/ZIRKConcertinaPanel.h"
#include "nebulor/editor/ZIRKDrawableButton.h"
#include "nebulor/editor/ZIRKOscilloscope.h"
#include "nebulor/editor/ZIRKSlider.h"
#include "nebulor/editor/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using controltest::pump;
using tabtest::click;

namespace
{
struct Rig : tabtest::ShownEditor
{
    ZIRKWaveTableEditorComponent& wt() { return *nebulor().getWaveTableEditor(); }
    ZIRKWaveTableEditorViewHeader& header() { return *wt().getEditorHeader(); }
    CZIRKOscillatorBank& bank (int i) { return processor->getEngine().getPoly().getOscillatorBank (i); }

    // A knob turned by the mouse, upwards by the given pixels.
    void turn (ZIRKSlider& knob, float pixels)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        controltest::drag (knob, centre, { centre.translated (0, -pixels) });
    }
};
} // namespace

TEST (NebulorWTEditorCommands, BankSwitchesSelectTheBankResetTheKnobsAndRefreshTheName)
{
    Rig rig;
    auto& wt = rig.wt();
    auto& h = rig.header();
    for (int i = 0; i < 4; ++i)
        rig.bank (i).getWavetable()->setWaveTableName ("table " + juce::String (i));
    // Bank A keeps a selection of its own while another bank is chosen.
    auto tableA = rig.bank (0).getWavetable();
    tableA->addPositions (3);
    tableA->selectSinglePosition (1);
    tableA->extendSelectionTo (2);

    struct Case
    {
        juce::Button* button;
        int bank;
    };
    for (const auto& c : { Case { h.c_oscC.get(), 2 }, Case { h.c_oscB.get(), 1 }, Case { h.c_oscD.get(), 3 } })
    {
        SCOPED_TRACE (c.bank);
        h.c_Phase->setValue (30.0, juce::dontSendNotification);
        click (*c.button);
        EXPECT_TRUE (c.button->getToggleState());
        EXPECT_EQ (wt.getEditedBank(), c.bank);
        EXPECT_EQ (h.c_Phase->getValue(), 0.0) << "the knobs are reset";
        EXPECT_TRUE (wt.isRefreshPending());
        pump (120);
        EXPECT_EQ (h.c_wtName->getText(), "table " + juce::String (c.bank));
    }
    EXPECT_TRUE (tableA->isMultiSelect()) << "the switch turned off did not select its bank";
}

TEST (NebulorWTEditorCommands, SnapStretchAndSoloSwitchesSetTheirFlags)
{
    Rig rig;
    auto& wt = rig.wt();
    auto& h = rig.header();
    click (*h.c_snap);
    click (*h.c_stretch);
    EXPECT_TRUE (wt.snap);
    EXPECT_TRUE (wt.stretch);
    click (*h.c_stretch);
    EXPECT_FALSE (wt.stretch);

    wt.selectOscBank (1);
    rig.bank (1).takeOscilloscopeChanged();
    click (*h.c_soloSelection);
    EXPECT_TRUE (rig.bank (1).getDisplayFlag());
    EXPECT_TRUE (rig.bank (1).takeOscilloscopeChanged());
    EXPECT_FALSE (rig.bank (0).getDisplayFlag());

    // Choosing another bank switches solo off and clears it for the bank now edited.
    rig.bank (2).setDisplayFlag (true);
    click (*h.c_oscC);
    EXPECT_FALSE (h.c_soloSelection->getToggleState());
    EXPECT_FALSE (rig.bank (2).getDisplayFlag());

    // The editor's reset switches snap and solo off.
    click (*h.c_soloSelection);
    wt.resetEditorState();
    EXPECT_FALSE (h.c_snap->getToggleState());
    EXPECT_FALSE (wt.snap);
    EXPECT_FALSE (rig.bank (2).getDisplayFlag());
}

TEST (NebulorWTEditorCommands, MaximizeGivesTheEditorViewTheWholeTabAreaAndBack)
{
    Rig rig;
    auto& main = rig.nebulor();
    auto& concertina = rig.wt().getConcertina();
    ASSERT_FALSE (main.isTabAreaMaximized());
    click (*rig.header().c_iconMaximizeEditor);
    EXPECT_TRUE (main.isTabAreaMaximized());
    EXPECT_TRUE (concertina.isPanelMaximized (false)) << "the editor view fills the concertina";
    click (*rig.header().c_iconMaximizeEditor);
    EXPECT_FALSE (main.isTabAreaMaximized());
    EXPECT_EQ (concertina.mode, ZIRKConcertinaPanel::split);
}

TEST (NebulorWTEditorCommands, TypingANameRenamesTheTableAtOnceWithoutAnUndoStep)
{
    Rig rig;
    auto& wt = rig.wt();
    auto& field = *rig.header().c_wtName;
    auto& bank = rig.bank (0);
    auto& undo = rig.processor->getUndoManager();
    undo.clearUndoHistory();
    pump (120);

    field.setText ("Bell", false);
    field.moveCaretToEnd();
    field.keyPressed (juce::KeyPress ('s', juce::ModifierKeys(), 's'));
    pump (30);
    EXPECT_EQ (bank.getWavetable()->getWaveTableName(), "Bells");
    EXPECT_EQ (wt.getGeneratorBaseWavetable()->getWaveTableName(), "Bells");
    bank.timerCallback();
    bank.timerCallback();
    EXPECT_FALSE (undo.canUndo());

    // With an edit waiting for the audio thread, the refresh shows that table: it carries the
    // new name too, so the field keeps what was typed and the engine takes the name over.
    wt.changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPosition(); });
    ASSERT_NE (bank.getChangedWavetable(), nullptr);
    field.keyPressed (juce::KeyPress ('!', juce::ModifierKeys(), '!'));
    pump (30);
    wt.updateAll (false);
    pump (30);
    EXPECT_EQ (field.getText(), "Bells!");
    EXPECT_EQ (bank.getChangedWavetable()->getWaveTableName(), "Bells!");
}

TEST (NebulorWTEditorCommands, AKnobKeepsOneSnapshotWhileAnotherKnobTakesANewOne)
{
    Rig rig;
    auto& wt = rig.wt();
    auto& h = rig.header();
    auto& bank = rig.bank (0);

    rig.turn (*h.c_Phase, 10);
    const auto first = wt.getGeneratorBaseWavetable();
    EXPECT_EQ (wt.getActiveTransformKnob(), h.c_Phase.get());
    rig.turn (*h.c_Phase, 20);
    EXPECT_EQ (wt.getGeneratorBaseWavetable(), first) << "the same knob again: the same snapshot";

    // An edit still waiting for the audio thread is part of the next snapshot, so the next
    // transform starts from it instead of overwriting it.
    wt.changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPosition(); });
    const int pendingPositions = bank.getChangedWavetable()->getNumPositions();
    ASSERT_NE (pendingPositions, bank.getWavetable()->getNumPositions());
    rig.turn (*h.c_Freq, 10);
    const auto second = wt.getGeneratorBaseWavetable();
    EXPECT_NE (second, first);
    EXPECT_EQ (second->getNumPositions(), pendingPositions);
    EXPECT_EQ (wt.getActiveTransformKnob(), h.c_Freq.get());

    // Any button click forgets the knob: turning it again takes a fresh snapshot.
    click (*h.c_snap);
    EXPECT_EQ (wt.getActiveTransformKnob(), nullptr);
    rig.turn (*h.c_Freq, 5);
    EXPECT_NE (wt.getGeneratorBaseWavetable(), second);
}

TEST (NebulorWTEditorCommands, NextAndPreviousFileStepThroughTheTableFolder)
{
    auto root = juce::File::createTempFile ("tables");
    ASSERT_TRUE (root.createDirectory());
    const auto none = ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (root, "a.wav", true);
    EXPECT_EQ (none, juce::File()) << "an empty folder gives nothing";

    // Upper case extensions, a file in a sub folder and a file of another type.
    for (auto name : { "b.wav", "A.WAV", "sub/c.aiff", "notes.txt" })
    {
        auto f = root.getChildFile (name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("x");
    }
    struct Case
    {
        const char* table;
        bool next;
        const char* expected;
    };
    const Case cases[] = {
        { "b.wav", true, "sub/c.aiff" },  { "c.aiff", true, "A.WAV" },  { "a.wav", false, "sub/c.aiff" },
        { "unrelated", true, "b.wav" },   { "unrelated", false, "sub/c.aiff" }, { "B.WAV", false, "A.WAV" },
        { "c.aiff", false, "b.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.table) + (c.next ? " next" : " previous"));
        EXPECT_EQ (ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (root, c.table, c.next),
                   root.getChildFile (c.expected));
    }

    // One file: both ways lead to it.
    auto single = root.getChildFile ("single");
    single.createDirectory();
    single.getChildFile ("only.wav").replaceWithText ("x");
    for (bool next : { true, false })
        EXPECT_EQ (ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (single, "only.wav", next),
                   single.getChildFile ("only.wav"));
    root.deleteRecursively();
}
