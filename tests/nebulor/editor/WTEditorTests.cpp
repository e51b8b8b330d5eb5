// The WT EDITOR page's controller: the bank it edits, its own tables, the selection read-out,
// refreshes held back while the page is hidden, and changes of a bank's wavetable that reach
// the table the engine plays only whole, at a block start, as one undo step.
#include <gtest/gtest.h>

#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/shell/ZIRKLogoComponent.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using namespace controltest;

namespace
{
ZIRKWaveTableEditorComponent& wtEditorOf (OpenEditor& e)
{
    return *e.editor->getMainComponent()->getWaveTableEditor();
}

CZIRKOscillatorBank& bankOf (OpenEditor& e, int bank)
{
    return e.processor->getEngine().getPoly().getOscillatorBank (bank);
}

void prepare (ZIRKAudioProcessor& p)
{
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
}

void settingsFileGone()
{
    bool fallback = false;
    juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback)).deleteFile();
}

bool settingsFileExists()
{
    bool fallback = false;
    return juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback)).existsAsFile();
}
} // namespace

TEST (NebulorWTEditor, StartsOnBankAWithASilentGeneratorBaseAndNoClipboard)
{
    OpenEditor e;
    auto& wt = wtEditorOf (e);
    EXPECT_EQ (e.editor->getMainComponent()->getTabbedComponent()->getTabContentComponent (0), &wt);
    EXPECT_EQ (wt.getComponentID(), "WTEditor");
    EXPECT_EQ (wt.getEditedBank(), 0);
    EXPECT_EQ (wt.getCopyPasteWavetable(), nullptr);
    EXPECT_TRUE (wt.isAutoUpdating());

    // The concertina fills the page: the editor view above the sample editor.
    auto& concertina = wt.getConcertina();
    EXPECT_EQ (concertina.getName(), "c_concertinaEditor");
    EXPECT_EQ (concertina.getPanel (0), &wt.getEditorView());
    EXPECT_EQ (concertina.getPanel (1), &wt.getSampleEditor());
    EXPECT_EQ (wt.getEditorView().getName(), "c_waveTableEditorView");
    EXPECT_EQ (wt.getSampleEditor().getName(), "c_samplerEditorComponent");
    EXPECT_EQ (concertina.getBounds(), wt.getLocalBounds());

    // A fresh component, alone: one silent position until a bank is chosen.
    ZIRKWaveTableEditorComponent alone (nullptr, nullptr);
    EXPECT_EQ (alone.getGeneratorBaseWavetable(), nullptr);
    EXPECT_EQ (alone.getBounds(), juce::Rectangle<int> (0, 0, 800, 575));

    // Selecting the bank took a copy of its table as the generator base.
    auto base = wt.getGeneratorBaseWavetable();
    auto current = bankOf (e, 0).getWavetable();
    ASSERT_NE (base, nullptr);
    EXPECT_NE (base, current);
    ASSERT_EQ (base->getNumPositions(), current->getNumPositions());
    EXPECT_EQ (base->getNaiveTable (0), current->getNaiveTable (0));
}

TEST (NebulorWTEditor, SelectingABankResetsItsSelectionAndTheReadOutFollows)
{
    OpenEditor e;
    auto& wt = wtEditorOf (e);
    struct Case
    {
        int bank, positions, first, last;
        juce::String readOut; // after selecting the bank and then selecting first..last
    };
    const Case cases[] = {
        { 1, 1, 0, 0, "1-1/1" },
        { 2, 10, 1, 3, "2-4/10" },
        { 3, 16, 2, 4, "3-5/16" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bank);
        // The bank's playing table with a selection left from earlier.
        auto table = bankOf (e, c.bank).getWavetable();
        table->clearPositions();
        table->addPositions (c.positions);
        table->setSelection (c.positions - 1, c.positions - 1);
        table->extendSelectionTo (0);

        wt.selectOscBank (c.bank);
        EXPECT_EQ (wt.getEditedBank(), c.bank);
        EXPECT_EQ (e.editor->getMainComponent()->getEditedBank(), c.bank) << "the shortcuts edit the same bank";
        EXPECT_FALSE (table->isMultiSelect());
        EXPECT_EQ (table->getSelectedPosition(), 0);
        EXPECT_EQ (wt.getWtPos(), 0);
        EXPECT_EQ (wt.getGeneratorBaseWavetable()->getNumPositions(), c.positions);
        wt.updateSelectionView();
        EXPECT_EQ (wt.getPositionLabelText(), "1-1/" + juce::String (c.positions));

        if (c.last > c.first)
        {
            table->selectSinglePosition (c.first);
            table->extendSelectionTo (c.last);
        }
        wt.updateSelectionView();
        EXPECT_EQ (wt.getPositionLabelText(), c.readOut);
    }

    // An empty table has no current position.
    auto empty = bankOf (e, 1).getWavetable();
    empty->clearPositions();
    wt.selectOscBank (1);
    EXPECT_EQ (empty->getSelectedPosition(), -1);
}

TEST (NebulorWTEditor, ChangesReachTheTablesTheEnginePlaysWholeAtABlockStartAsOneUndoStep)
{
    // The failed load's message box is a window.
    nebulortest::ignoreXErrors();
    OpenEditor e;
    auto& p = *e.processor;
    prepare (p);
    auto& wt = wtEditorOf (e);
    wt.selectOscBank (2);
    auto& bank = bankOf (e, 2);
    playBlock (p);
    const auto before = bank.getWavetable();
    const int positionsBefore = before->getNumPositions();
    p.getUndoManager().clearUndoHistory();
    bank.timerCallback(); // the first tick only keeps the table to undo to

    // While an edit is under way, blocks keep playing the old table.
    bank.beginBackgroundEdit();
    auto editable = bank.getEditableWavetable (false, true);
    editable->addPosition();
    bank.setWavetable (editable);
    playBlock (p);
    EXPECT_EQ (bank.getWavetable(), before) << "taken over while the edit still ran";
    bank.endBackgroundEdit();

    // The editor's own road: two edits in a row, each handed back whole.
    std::vector<float> ramp ((size_t) CZIRKWaveTable::cycleLength);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0f + 2.0f * (float) i / (float) ramp.size();
    wt.changeEditedWavetable ([&] (CZIRKWaveTable& table) { table.setNaiveTable (0, ramp, true, p.getWTmode()); });
    wt.changeEditedWavetable ([] (CZIRKWaveTable& table) { table.setWaveTableName ("Ramp"); });
    EXPECT_EQ (bank.getWavetable(), before) << "nothing changes between blocks";
    playBlock (p);
    playBlock (p);
    auto playing = bank.getWavetable();
    ASSERT_NE (playing, before);
    EXPECT_EQ (playing->getNumPositions(), positionsBefore + 1);
    EXPECT_EQ (playing->getWaveTableName(), "Ramp");
    EXPECT_EQ (playing->getNaiveTable (0), ramp);
    EXPECT_EQ (bank.getChangedWavetable(), nullptr);
    EXPECT_EQ (bank.getRunningEditCount(), 0);

    // The bank's once-a-second tick makes all of it one undo step.
    bank.timerCallback();
    EXPECT_TRUE (p.getUndoManager().canUndo());
    p.getUndoManager().undo();
    playBlock (p);
    playBlock (p);
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), positionsBefore);
    EXPECT_NE (bank.getWavetable()->getWaveTableName(), "Ramp");
    EXPECT_FALSE (p.getUndoManager().canUndo());

    // A table the file reader left goes to the bank edited when it is collected.
    auto loaded = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
    loaded->addPositions (5);
    loaded->setWaveTableName ("Loaded");
    wt.setLoadedWavetable (loaded);
    wt.selectOscBank (3);
    wt.startLoadCollection();
    EXPECT_TRUE (wt.isTimerRunning (ZIRKWaveTableEditorComponent::loadTimer));
    wt.timerCallback (ZIRKWaveTableEditorComponent::loadTimer);
    EXPECT_FALSE (wt.isTimerRunning (ZIRKWaveTableEditorComponent::loadTimer));
    EXPECT_EQ (bankOf (e, 3).getChangedWavetable(), loaded);
    EXPECT_NE (bank.getChangedWavetable(), loaded);
    EXPECT_TRUE (wt.isRefreshPending());
    playBlock (p);
    EXPECT_EQ (bankOf (e, 3).getWavetable(), loaded);

    // A file the reader rejected is reported and leaves the bank alone.
    wt.setLoadedWavetable (nullptr);
    wt.setLoadFailed();
    wt.startLoadCollection();
    wt.timerCallback (ZIRKWaveTableEditorComponent::loadTimer);
    EXPECT_FALSE (wt.isTimerRunning (ZIRKWaveTableEditorComponent::loadTimer));
    EXPECT_EQ (bankOf (e, 3).getChangedWavetable(), nullptr);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    p.releaseResources();
}

TEST (NebulorWTEditor, RefreshesWaitWhileThePageIsHiddenAndModesAreStoredOnlyWhenTheyChange)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    settingsFileGone();
    {
        OpenEditor e;
        e.show();
        auto& wt = wtEditorOf (e);
        auto& tabs = *e.editor->getMainComponent()->getTabbedComponent();
        ASSERT_TRUE (wt.isShowing());

        tabs.setCurrentTabIndex (ZIRKTabbedComponent::fxPage);
        EXPECT_FALSE (wt.isAutoUpdating());
        wt.requestRefresh();
        wt.timerCallback (ZIRKWaveTableEditorComponent::refreshTimer);
        EXPECT_TRUE (wt.isRefreshPending()) << "served while hidden";

        tabs.setCurrentTabIndex (ZIRKTabbedComponent::wtEditorPage);
        EXPECT_TRUE (wt.isAutoUpdating());
        wt.timerCallback (ZIRKWaveTableEditorComponent::refreshTimer);
        EXPECT_FALSE (wt.isRefreshPending());

        // A setter given the stored value writes no settings; a new value is written.
        settingsFileGone();
        ASSERT_TRUE (e.processor->isInitialised());
        wt.setDrawMode (e.processor->getWTEditorDrawMode());
        wt.setBinEditMode (e.processor->getWTEditorBinEditMode());
        pump (150);
        EXPECT_FALSE (settingsFileExists());
        struct Case
        {
            std::function<void()> set;
            std::function<int()> stored;
            int expected;
            bool written;
        };
        const Case cases[] = {
            // Clamped to the stored 0: nothing changed, nothing written.
            { [&] { wt.setBinEditMode (-3); }, [&] { return e.processor->getWTEditorBinEditMode(); }, 0, false },
            { [&] { wt.setDrawMode (2); }, [&] { return e.processor->getWTEditorDrawMode(); }, 2, true },
            { [&] { wt.setGridMode (4); }, [&] { return e.processor->getWTEditorGridMode(); }, 4, true },
            { [&] { wt.setBinMode (7); }, [&] { return e.processor->getWTEditorBinMode(); }, 1, true },
        };
        for (const auto& c : cases)
        {
            settingsFileGone();
            c.set();
            EXPECT_EQ (c.stored(), c.expected);
            pump (150);
            EXPECT_EQ (settingsFileExists(), c.written);
        }
        ZIRKAudioProcessor reread;
        ASSERT_TRUE (reread.readSettingsFromFile());
        EXPECT_EQ (reread.getWTEditorDrawMode(), 2);
        EXPECT_EQ (reread.getWTEditorGridMode(), 4);
        EXPECT_EQ (reread.getWTEditorBinMode(), 1);
    }
    settingsFileGone();
}

TEST (NebulorWTEditor, SidePanelAndLogoBuildPaintAndCloseWhileAudioRuns)
{
    ZIRKAudioProcessor p;
    prepare (p);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        int n = 0;
        while (running.load())
        {
            juce::MidiBuffer midi;
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, 0.8f), 0);
            if (n % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            p.processBlock (buffer, midi);
            ++n;
            blocks = n;
        }
    });

    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    for (int round = 0; round < 4; ++round)
    {
        p.setSkinIndex (round); // each theme once
        std::unique_ptr<ZIRKAudioProcessorEditor> editor (dynamic_cast<ZIRKAudioProcessorEditor*> (p.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        auto& main = *editor->getMainComponent();
        main.getSidePanel()->showOrHide (true);
        main.getWaveTableEditor()->changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPosition(); });
        main.getWaveTableEditor()->selectOscBank (round);
        pump (400); // the side panel slides in
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (picture.getWidth(), editor->getWidth());
        const auto logoCentre = main.getLogoComponent()->getBounds().getCentre();
        EXPECT_NE (picture.getPixelAt (logoCentre.x, logoCentre.y), juce::Colour());
        if (pictures.isNotEmpty())
        {
            juce::File file (juce::File (pictures).getChildFile ("side-panel-" + juce::String (round) + ".png"));
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }
        main.applyZoomMenuResult (round % 2 == 1 ? 7 : 6);
        pump (20);
        p.editorBeingDeleted (editor.get());
        editor.reset();
    }
    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    p.releaseResources();
}
