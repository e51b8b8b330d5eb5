// The preset header: save names, stepping through programs and search results, undo/redo
// messages, dropped files and the reload's hand-shake with the audio thread.
#include <gtest/gtest.h>

#include "EditorShellSupport.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/presets/ZIRKComboPreset.h"
#include "nebulor/editor/shell/ZIRKHeaderComponent.h"
#include "../patch/PatchTestSupport.h"

namespace
{
// Writes the maker's current patch under a chosen name and category, so the scan finds a preset
// with known details. The ASSERT needs a function returning void, and a failed save leaves only
// this helper, not the SetUp that called it.
void writePreset (ZIRKAudioProcessor& maker, const juce::File& file, const juce::String& name, const juce::String& category)
{
    maker.getPresetData().getCurrentPreset().name = name;
    maker.getPresetData().getCurrentPreset().category = category;
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (maker.savePatchXML (file));
}

// Four presets scanned into an instance with its editor open.
struct HeaderRig : public ::testing::Test
{
    void SetUp() override
    {
        {
            // A separate instance writes the files and is gone at the closing brace, before the
            // instance under test is built. The four presets must be on disk by then, since the
            // program count is checked right after construction.
            auto maker = patchtest::makeProcessor();
            writePreset (*maker, home.factoryPresets().getChildFile ("BA Alpha.znp"), "Alpha", "BA");
            writePreset (*maker, home.factoryPresets().getChildFile ("LD Beta.znp"), "Beta", "LD");
            writePreset (*maker, home.factoryPresets().getChildFile ("PD Gamma.znp"), "Gamma", "PD");
            writePreset (*maker, home.factoryPresets().getChildFile ("SY Delta.znp"), "Delta", "SY");
        }
        p = patchtest::makeProcessor();
        // Four files give five programs: the list holds one entry besides the files, so valid
        // indices run from 0 to 4.
        ASSERT_EQ (p->getNumPrograms(), 5);
        // createEditorIfNeeded hands over a raw pointer that the unique_ptr takes over. A wrong
        // editor type makes the cast null, which the next assertion catches before anything is
        // called on it.
        editor.reset (dynamic_cast<ZIRKAudioProcessorEditor*> (p->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        screenAnchor.setSize (4, 4);
        editortest::putOnScreen (screenAnchor);
        // The comparison is inclusive, so the refresh timer ticks once more than the warm-up
        // count. The ticks are called by hand, without waiting for the real timer.
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        header = dynamic_cast<ZIRKHeaderComponent*> (ZIRKAudioProcessorEditor::findDescendantByName (editor.get(), "headerComponent"));
        ASSERT_NE (header, nullptr);
        // Program changes are refused for a moment after a state load.
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    // A JUCE editor refers to its processor until it is destroyed, so the editor has to go first.
    // The header pointer dangles from here on, as the header belongs to the editor's component
    // tree.
    void TearDown() override
    {
        editor.reset();
        p.reset();
    }

    juce::Button& button (const char* name)
    {
        auto* b = dynamic_cast<juce::Button*> (ZIRKAudioProcessorEditor::findDescendantByName (header, name));
        EXPECT_NE (b, nullptr) << name;
        return *b;
    }

    // Loads a program and waits until it has arrived. The wait takes a running total, not a
    // difference: the first load of a test waits for 1, the second for 2. A load that nobody
    // counts in loads would let a later wait end too early.
    void select (int program)
    {
        p->setCurrentProgram (program);
        ASSERT_TRUE (patchtest::waitForLoads (*p, ++loads));
        // A finished load starts the period in which program changes are refused. Without this
        // pause the next select or click would be ignored and its wait would fail; the 20 ms are
        // margin.
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    // Reads the index from the loaded preset's record, so it tells which preset arrived and not
    // just which one was asked for.
    int currentProgram() { return p->getPresetData().getCurrentPreset().listIndex; }

    void click (const char* name)
    {
        // triggerClick only posts a message, so nothing has happened when it returns. The message
        // loop has to run before a test looks at the result.
        button (name).triggerClick();
        editortest::pump (30);
    }

    // A click that loads a program: waits for the load.
    void clickAndLoad (const char* name)
    {
        // Also used where the program stays the same: a click at either end of the program list
        // still reloads the current one, and that load must be counted too.
        click (name);
        ASSERT_TRUE (patchtest::waitForLoads (*p, ++loads)) << name;
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    // The text of an open message box, empty when none is showing.
    static juce::String shownMessage()
    {
        // JUCE describes an alert window as its title, a full stop and a space, then the message.
        // Cutting after the first ". " leaves the message alone, as long as the title contains no
        // such pair itself.
        for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return box->getDescription().fromFirstOccurrenceOf (". ", false, false);
        return {};
    }

    static void closeMessages()
    {
        // Counts down so that the remaining indices stay valid if a box leaves the list. Ending
        // the modal state is completed by the message loop, hence the pump afterwards; without it
        // shownMessage could still find the old box.
        for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                box->exitModalState (0);
        editortest::pump (30);
    }

    // Declared first and therefore destroyed last: the folders outlive the processor and editor
    // that use them.
    patchtest::ScopedHome home;
    std::unique_ptr<ZIRKAudioProcessor> p;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
    // Message boxes are desktop windows.
    juce::Component screenAnchor;
    ZIRKHeaderComponent* header = nullptr;
    // Loads this test has waited for so far, kept level with the processor's own total by select
    // and clickAndLoad. Tests that wait directly must raise it themselves.
    int loads = 0;
};
} // namespace

TEST_F (HeaderRig, ControlsAndPresetTextAreThePatchsOwn)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* tooltip;
    } controls[] = {
        { "c_ReloadPresets", "Reload", "Reload presets from folder" },
        { "c_SavePreset", "Save", "Save preset" },
        { "c_PresetUp", ">", "Preset Up (Shortcut PgUp)" },
        { "c_PresetDown", "<", "Preset Down (Shortcut PgDwn)" },
        { "c_Undo", "Undo", "Undo last change" },
        { "c_Redo", "Redo", "Redo last undo" },
        { "c_InitPreset", "Init", "" },
        { "c_Randomize", "Random", "Randomize preset" },
    };
    for (auto& c : controls)
    {
        auto& b = button (c.name);
        EXPECT_EQ (b.getButtonText(), c.text);
        EXPECT_EQ (b.getTooltip(), c.tooltip);
    }

    select (2);
    // The box text is checked after one refresh tick, called here by hand. Program 2 is the second
    // file, shown as category code and name together.
    editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    EXPECT_EQ (header->getPresetBox().getText(), "LD Beta");
    EXPECT_EQ (header->getPresetBox().getTooltip(), "Choose presets");

    // The expected rectangles hold for this header size only, so it is set first. The random
    // button ends at 540 + 104 = 644, six pixels short of the 650.
    header->setSize (650, 76);
    EXPECT_EQ (header->getPresetBox().getBounds(), juce::Rectangle<int> (10, 30, 504, 18));
    EXPECT_EQ (button ("c_Randomize").getBounds(), juce::Rectangle<int> (540, 55, 104, 18));
}

TEST_F (HeaderRig, UpAndDownStepThroughProgramsAndWrapInSearchResults)
{
    // Outside the search results: the program list, clamped at both ends.
    auto& library = p->getPresetData();
    // No preset has this category, so the search comes back empty and the current program cannot
    // be among the results. That forces the buttons onto the plain program list.
    library.categoryFilter = { "XX" };
    library.doSearch();
    ASSERT_EQ (library.getSearchResults().size(), 0);
    select (4);
    clickAndLoad ("c_PresetUp");
    EXPECT_EQ (currentProgram(), 4);
    select (0);
    clickAndLoad ("c_PresetDown");
    EXPECT_EQ (currentProgram(), 0);
    clickAndLoad ("c_PresetUp");
    EXPECT_EQ (currentProgram(), 1);

    // Inside the search results: they wrap around.
    library.categoryFilter = { "BA", "LD", "PD" };
    // Three of the four presets match; Delta, in category SY, stays out. Wrapping among three of
    // five programs can't be confused with the clamping checked above.
    library.doSearch();
    const auto& results = library.getSearchResults();
    ASSERT_EQ (results.size(), 3);
    // The paths are copied out of the results, so the comparisons below don't depend on the list
    // staying unchanged while programs load.
    const auto last = results[results.size() - 1]->path;
    const auto first = results[0]->path;
    select (p->getPresetData().getIndexInPresetArray (last));
    clickAndLoad ("c_PresetUp");
    EXPECT_EQ (p->getPresetData().getCurrentPreset().path, first);
    clickAndLoad ("c_PresetDown");
    EXPECT_EQ (p->getPresetData().getCurrentPreset().path, last);

    // Page Up and Page Down are the two buttons' keys.
    EXPECT_TRUE (button ("c_PresetUp").isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_TRUE (button ("c_PresetDown").isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::pageDownKey)));
}

TEST_F (HeaderRig, SaveNamesThePresetAfterTheFilesFirstSpaceAndSelectsIt)
{
    struct Case
    {
        juce::File file;
        const char* expectedName;
        bool inside;
    };
    // Starts from Beta in category LD. The category must survive each save below, although the
    // file names begin with other codes such as AB and XY.
    select (2);
    // The order matters. "AB Fat Lead" loses everything up to its first space and becomes "Fat
    // Lead". "Lead" has no space, so the preset keeps the name it had, which is the one the first
    // case gave it.
    const Case cases[] = {
        { home.factoryPresets().getChildFile ("AB Fat Lead.znp"), "Fat Lead", true },
        { home.factoryPresets().getChildFile ("Lead.znp"), "Fat Lead", true },
        { home.root.getChildFile ("Elsewhere/XY Outside.znp"), "Outside", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        c.file.getParentDirectory().createDirectory();
        const auto categoryBefore = p->getPresetData().getCurrentPreset().category;
        const auto pathBefore = p->getPresetData().getCurrentPreset().path;
        juce::String askedTitle;
        {
            // Answers the file dialog for as long as the object lives. The click and the pumping
            // must both happen inside this scope, because the request is only made once the
            // message loop runs.
            ZIRKFileChooser::ScopedAnswerer answer ([&] (const ZIRKFileChooser::Request& r)
                                                    {
                                                        askedTitle = r.title;
                                                        return juce::Array<juce::File> { c.file };
                                                    });
            click ("c_SavePreset");
            editortest::pump (50);
        }
        EXPECT_EQ (askedTitle, "Please specify name and location of the preset file you want to save ...");
        ASSERT_TRUE (c.file.existsAsFile());
        auto element = p->getPresetData().getCurrentPreset();
        EXPECT_EQ (element.name, c.expectedName);
        EXPECT_EQ (element.category, categoryBefore);
        if (c.inside)
        {
            // A preset saved inside the scanned folders is selected by a load of its own, so it is
            // counted here. One saved outside is never loaded: the path stays as it was and loads
            // must not grow.
            ASSERT_TRUE (patchtest::waitForLoads (*p, ++loads));
            EXPECT_EQ (p->getPresetData().getCurrentPreset().path, c.file.getFullPathName());
            EXPECT_TRUE (shownMessage().isEmpty());
        }
        else
        {
            EXPECT_EQ (p->getPresetData().getCurrentPreset().path, pathBefore);
            EXPECT_EQ (shownMessage(), "The preset was saved outside of the preset path root folder in settings.");
            closeMessages();
        }
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    // A cancelled dialog writes nothing.
    const int files = home.factoryPresets().getNumberOfChildFiles (juce::File::findFiles);
    {
        ZIRKFileChooser::ScopedAnswerer cancel ([] (const ZIRKFileChooser::Request&) { return juce::Array<juce::File>(); });
        click ("c_SavePreset");
        editortest::pump (50);
    }
    EXPECT_EQ (home.factoryPresets().getNumberOfChildFiles (juce::File::findFiles), files);
}

TEST_F (HeaderRig, UndoAndRedoWithNothingToDoSayWhy)
{
    // Setting up may have left transactions behind; with an empty history both buttons have
    // nothing to act on and must report it.
    p->getUndoManager().clearUndoHistory();
    click ("c_Undo");
    editortest::pump (30);
    EXPECT_EQ (shownMessage(), "Could not undo last changes.");
    closeMessages();
    click ("c_Redo");
    editortest::pump (30);
    EXPECT_EQ (shownMessage(), "Could not redo last changes.");
    closeMessages();

    // A change made is undone without a message.
    auto* portamento = p->getParameterTree().getParameter ("m_fPortamento");
    const float before = portamento->getValue();
    p->getUndoManager().beginNewTransaction();
    // The target lies on the far side of the range: 0.2 goes to 0.9 and 0.7 goes to 0.1. The
    // change is thus at least 0.4 and can't pass for rounding in the comparison after the undo.
    portamento->setValueNotifyingHost (before < 0.5f ? 0.9f : 0.1f);
    // The parameter tree passes parameter changes to its undoable state from a timer. Until that
    // has run there is nothing in the undo history.
    editortest::pump (300);
    // Closes the transaction holding the change, so that a single undo takes back this change and
    // nothing later.
    p->getUndoManager().beginNewTransaction();
    if (p->getUndoManager().canUndo())
    {
        click ("c_Undo");
        EXPECT_NEAR (portamento->getValue(), before, 1.0e-4f);
        EXPECT_TRUE (shownMessage().isEmpty());
    }
    else
    {
        ADD_FAILURE() << "a parameter change left nothing to undo";
    }
}

TEST_F (HeaderRig, InitLoadsTheBuiltInPatchAndOnlyPresetFilesDrop)
{
    select (3);
    clickAndLoad ("c_InitPreset");
    EXPECT_TRUE (p->getPresetData().getCurrentPreset().isInit);

    const auto preset = home.factoryPresets().getChildFile ("BA Alpha.znp");
    const auto upper = home.root.getChildFile ("UPPER.ZNP");
    ASSERT_TRUE (preset.copyFileTo (upper));
    const auto text = home.root.getChildFile ("notes.txt");
    text.replaceWithText ("x");
    // The first file decides: a preset followed by a text file is accepted, the reverse order is
    // not. The extension's case doesn't matter, while a folder, a missing file and an empty list
    // are refused.
    const struct
    {
        juce::StringArray files;
        bool accepted;
    } drops[] = {
        { { preset.getFullPathName() }, true },
        { { upper.getFullPathName(), text.getFullPathName() }, true },
        { { text.getFullPathName(), preset.getFullPathName() }, false },
        { { home.factoryPresets().getFullPathName() }, false },
        { { home.root.getChildFile ("missing.znp").getFullPathName() }, false },
        { {}, false },
    };
    for (auto& d : drops)
        EXPECT_EQ (header->isInterestedInFileDrag (d.files), d.accepted) << d.files.joinIntoString (",");

    juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    // Waits relative to the processor's own count, because this load comes from a drop and not
    // from one of the rig's counted helpers.
    const int before = p->getCompletedLoadCount();
    header->filesDropped ({ preset.getFullPathName() }, 5, 5);
    ASSERT_TRUE (patchtest::waitForLoads (*p, before + 1));
    EXPECT_EQ (p->getPresetData().getCurrentPreset().name, "Alpha");
}

TEST_F (HeaderRig, ReloadNeverLeavesTheEngineSuspended)
{
    auto& engine = p->getEngine();

    // Already suspended: the reload is refused and changes nothing.
    ASSERT_TRUE (engine.suspendProcessing());
    click ("c_ReloadPresets");
    EXPECT_TRUE (engine.resumeProcessing());

    // No audio block runs: the reload goes on at once and resumes the engine.
    click ("c_ReloadPresets");
    EXPECT_TRUE (engine.suspendProcessing()) << "the reload left the engine suspended";
    // The successful suspend above was itself only a probe, so it is undone before the rig is torn
    // down.
    engine.resumeProcessing();
}
