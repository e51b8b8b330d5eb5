// The commands of the WT EDITOR header as a user gives them: bank switches, snap, stretch and
// solo, maximize, renaming the table, the transform knobs' snapshots, next and previous file.
#include <gtest/gtest.h>

#include <map>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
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
    ZIRKWaveTableEditorView& view() { return *wt().getWaveTableEditorView(); }
    CZIRKOscillatorBank& bank (int i) { return processor->getEngine().getPoly().getOscillatorBank (i); }

    // Until the editor's 50 ms refresh has run (late on a loaded machine).
    void settle()
    {
        for (int i = 0; i < 300 && wt().isRefreshPending(); ++i)
            pump (10);
        EXPECT_FALSE (wt().isRefreshPending());
    }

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
        rig.settle();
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
    rig.settle();

    field.setText ("Bell", false);
    field.moveCaretToEnd();
    field.keyPressed (juce::KeyPress ('s', juce::ModifierKeys(), 's'));
    // The field reports the key later; a refresh in between keeps what was typed.
    wt.updateAll (false);
    EXPECT_EQ (field.getText(), "Bells");
    for (int i = 0; i < 100 && bank.getWavetable()->getWaveTableName() != "Bells"; ++i)
        pump (10);
    EXPECT_EQ (bank.getWavetable()->getWaveTableName(), "Bells");
    EXPECT_EQ (wt.getGeneratorBaseWavetable()->getWaveTableName(), "Bells");
    bank.timerCallback();
    bank.timerCallback();
    EXPECT_FALSE (undo.canUndo());

    // With an edit waiting for the audio thread, the refresh shows that table: it carries the
    // new name too, so the field keeps what was typed and the engine takes the name over.
    wt.changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPosition(); });
    ASSERT_NE (bank.getChangedWavetable(), nullptr);
    rig.settle();
    field.moveCaretToEnd();
    field.keyPressed (juce::KeyPress ('!', juce::ModifierKeys(), '!'));
    wt.updateAll (false);
    for (int i = 0; i < 100 && bank.getChangedWavetable()->getWaveTableName() != "Bells!"; ++i)
        pump (10);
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
    // transform starts from it instead of overwriting it. The knob's transform runs on a job
    // thread and hands its table over when done: the edit comes after it, as a later click would.
    for (int i = 0; i < 500 && wt.getPendingEditJobs() > 0; ++i)
        pump (10);
    ASSERT_EQ (wt.getPendingEditJobs(), 0);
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

TEST (NebulorWTEditorCommands, SaveAndLoadGoThroughTheDialogsAndNextLoadsTheFollowingFile)
{
    nebulortest::ignoreXErrors();
    Rig rig;
    auto& wt = rig.wt();
    auto& h = rig.header();
    auto folder = juce::File::createTempFile ("tables");
    ASSERT_TRUE (folder.createDirectory());
    rig.processor->setRootFolders ({}, folder.getFullPathName(), {});

    std::vector<ZIRKFileChooser::Request> asked;
    juce::File answer;
    ZIRKFileChooser::ScopedAnswerer answerer ([&] (const ZIRKFileChooser::Request& r)
    {
        asked.push_back (r);
        return answer == juce::File() ? ZIRKFileChooser::Answer() : ZIRKFileChooser::Answer { answer };
    });
    // Timer 1 hands a read table to the bank.
    auto waitForName = [&] (const juce::String& name)
    {
        for (int i = 0; i < 300 && wt.getNewestEditedWavetable()->getWaveTableName() != name; ++i)
            pump (10);
    };
    auto waitForFiles = [&]
    {
        for (int i = 0; i < 400 && wt.getRunningFileJobs() > 0; ++i)
            pump (5);
        pump (20);
    };

    // Three tables saved as a.wav, b.wav, c.wav, each one position longer than the one before.
    std::map<juce::String, int> positions;
    for (auto name : { "a.wav", "b.wav", "c.wav" })
    {
        answer = folder.getChildFile (name);
        positions[name] = rig.bank (0).getWavetable()->getNumPositions();
        click (*h.c_iconSave);
        pump (30);
        waitForFiles();
        EXPECT_TRUE (answer.existsAsFile()) << name;
        rig.bank (0).getWavetable()->addPosition();
    }
    ASSERT_FALSE (asked.empty());
    EXPECT_EQ (asked[0].title, "Please specify name and location of the WAV wavetable file you want to save ...");
    EXPECT_EQ (asked[0].patterns, "*.wav");
    EXPECT_TRUE ((asked[0].flags & juce::FileBrowserComponent::saveMode) != 0);
    EXPECT_TRUE ((asked[0].flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0);
    EXPECT_EQ (asked[0].initialLocation, folder);

    // A cancelled save writes nothing.
    answer = juce::File();
    click (*h.c_iconSave);
    pump (30);
    waitForFiles();
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);

    // Load b.wav through the dialog: the bank gets its two positions and its name.
    answer = folder.getChildFile ("b.wav");
    asked.clear();
    click (*h.c_iconLoadWT);
    pump (30);
    waitForFiles();
    waitForName ("b.wav");
    ASSERT_FALSE (asked.empty());
    EXPECT_EQ (asked[0].title, "Please select the WAV / AIFF file you want to load as wavetable ...");
    EXPECT_EQ (asked[0].patterns, "*.wav;*.aiff");
    auto loaded = wt.getNewestEditedWavetable();
    EXPECT_EQ (loaded->getWaveTableName(), "b.wav");
    EXPECT_EQ (loaded->getNumPositions(), positions["b.wav"]);

    // Next from b.wav is c.wav, then round to a.wav; previous from a.wav is c.wav.
    struct Step
    {
        juce::Button* button;
        const char* name;
    };
    for (const auto& step : { Step { h.c_WTableNext.get(), "c.wav" }, Step { h.c_WTableNext.get(), "a.wav" },
                              Step { h.c_WTablePrevious.get(), "c.wav" } })
    {
        SCOPED_TRACE (step.name);
        click (*step.button);
        pump (30);
        waitForFiles();
        waitForName (step.name);
        EXPECT_EQ (wt.getNewestEditedWavetable()->getWaveTableName(), step.name);
        EXPECT_EQ (wt.getNewestEditedWavetable()->getNumPositions(), positions[step.name]);
    }

    // An empty folder: nothing happens, not even the knob reset.
    auto empty = folder.getChildFile ("empty");
    empty.createDirectory();
    rig.processor->setRootFolders ({}, empty.getFullPathName(), {});
    h.c_Phase->setValue (20.0, juce::dontSendNotification);
    rig.settle();
    click (*h.c_WTableNext);
    EXPECT_EQ (h.c_Phase->getValue(), 20.0);
    EXPECT_FALSE (wt.isRefreshPending());
    folder.deleteRecursively();
}

TEST (NebulorWTEditorCommands, TheSampleHeaderNormalizesRenamesClearsAndZooms)
{
    Rig rig;
    auto& wt = rig.wt();
    auto* sampleHeader = wt.getSampleEditorHeader();
    auto* view = wt.getSamplerViewport();
    ASSERT_NE (sampleHeader, nullptr);
    ASSERT_NE (view, nullptr);
    auto& poly = rig.processor->getEngine().getPoly();

    // A stereo sample at half scale.
    juce::AudioBuffer<float> audio (2, 1000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            audio.setSample (c, i, (c == 0 ? 0.5f : -0.25f) * (float) std::sin (i * 0.05));
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    auto* synthSound = poly.getSynthSound();
    ASSERT_NE (synthSound, nullptr);
    synthSound->addSamplerSoundChanged (new ZIRKSamplerSound ("half", audio, 1000, 48000, notes, 60));
    auto sound = wt.getCurSamplerSound();
    ASSERT_NE (sound, nullptr);
    const auto before = *sound->getAudioDataPending();
    const float peak = juce::jmax (before.getMagnitude (0, 200, 300), before.getMagnitude (1, 200, 300));

    // The selection 200..500 (end exclusive) grows to a peak of 1; the rest stays.
    view->setSelection (200, 500);
    click (*sampleHeader->iconNormalizeWav);
    const auto& after = *sound->getAudioDataPending();
    EXPECT_NEAR (after.getSample (0, 300), before.getSample (0, 300) / peak, 1e-5f);
    EXPECT_NEAR (after.getSample (1, 300), before.getSample (1, 300) / peak, 1e-5f);
    EXPECT_EQ (after.getSample (0, 100), before.getSample (0, 100));
    EXPECT_EQ (after.getSample (0, 500), before.getSample (0, 500));
    EXPECT_TRUE (sound->isChanged());

    // Renaming in the field names the pending sound (after the click's refresh has run).
    rig.settle();
    sampleHeader->wavName->setText ("renamed", true);
    // A refresh before the field reports the change keeps the new name.
    wt.updateAll (false);
    EXPECT_EQ (sampleHeader->wavName->getText(), "renamed");
    for (int i = 0; i < 100 && sound->getName() != "renamed"; ++i)
        pump (10);
    EXPECT_EQ (sound->getName(), "renamed");

    // The scale number box zooms the sample view.
    sampleHeader->wavScaleSlider->setValue (4.0, juce::sendNotificationSync);
    auto* viewport = dynamic_cast<ZIRKSamplerEditorComponent&> (wt.getSampleEditor()).getViewport();
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (view->getZoomFactor(), 4);
    EXPECT_EQ (view->getWidth(), 4 * viewport->getWidth());

    // Clear drops the pending sound.
    click (*sampleHeader->iconClearWav);
    EXPECT_EQ (wt.getCurSamplerSound(), nullptr);

    // Maximize gives the sample editor the whole tab area.
    click (*sampleHeader->iconMaximizeSampler);
    EXPECT_TRUE (rig.nebulor().isTabAreaMaximized());
    EXPECT_TRUE (wt.getConcertina().isPanelMaximized (true));
}

TEST (NebulorWTEditorCommands, TheZoomSetsTheFrequencyViewsZoom)
{
    Rig rig;
    auto* freq = rig.wt().getFreqDomainViewport();
    ASSERT_NE (freq, nullptr);
    EXPECT_EQ (rig.view().viewportFreqDomain->getViewedComponent(), freq);
    for (int zoom : { 3, 12 })
    {
        rig.header().m_iWTEditorZoom->setValue (zoom, juce::sendNotificationSync);
        EXPECT_EQ (freq->getZoom(), zoom);
    }
}

TEST (NebulorWTEditorCommands, ATableEditKeyKeepsAnEditNotYetTakenOver)
{
    Rig rig;
    auto& bank = rig.bank (0);
    const int playing = bank.getWavetable()->getNumPositions();
    // An edit waiting for the audio thread: two more positions.
    rig.wt().changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPositions (2); });
    ASSERT_EQ (bank.getChangedWavetable()->getNumPositions(), playing + 2);

    // The End key selects the last position of that table, on a fresh copy of it.
    const auto pending = bank.getChangedWavetable();
    rig.nebulor().keyPressed (juce::KeyPress (juce::KeyPress::endKey), nullptr);
    auto after = bank.getChangedWavetable();
    ASSERT_NE (after, nullptr);
    EXPECT_NE (after, pending);
    EXPECT_EQ (after->getNumPositions(), playing + 2);
    EXPECT_EQ (after->getSelectedPosition(), playing + 1);
}
