/*
 * Lays out the preset strip and turns its button clicks into calls on the processor and its preset
 * library. Clicks arrive at buttonClicked, which checks the processor once and hands on to reload,
 * save, step or undoOrRedo; these end a running wavetable recording before they change or save the
 * patch. Saving runs in two halves, with saveChosenFile called back once the dialog closes. The
 * editor and processor are raw pointers that this class does not own.
 */
#include "nebulor/editor/shell/ZIRKHeaderComponent.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/presets/ZIRKComboPreset.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Rounds to the nearest integer; in the default rounding mode a half goes to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
int near (float v) { return (int) std::nearbyint (v); }

std::unique_ptr<juce::TextButton> makeButton (const char* name, const char* text, const char* tooltip)
{
    auto b = std::make_unique<juce::TextButton> (name);
    b->setButtonText (text);
    if (tooltip != nullptr)
        b->setTooltip (tooltip);
    return b;
}

// Position and size as shares of the component's width (x, w) and height (y, h), so the layout
// scales with the strip.
struct Fraction
{
    float x, y, w, h;
};
} // namespace

ZIRKHeaderComponent::ZIRKHeaderComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    setName ("headerComponent");

    presetBox = std::make_unique<ZIRKComboPreset> ("c_Preset");
    presetBox->setTooltip ("Choose presets");
    presetBox->setEditableText (false);
    presetBox->setJustificationType (juce::Justification::centredLeft);
    presetBox->setTextWhenNothingSelected ("no preset");
    presetBox->setTextWhenNoChoicesAvailable ("no presets");
    presetBox->setScrollWheelEnabled (true);
    presetBox->setProcessor (processor);
    presetBox->addListener (this);
    addAndMakeVisible (*presetBox);

    reloadButton = makeButton ("c_ReloadPresets", "Reload", "Reload presets from folder");
    saveButton = makeButton ("c_SavePreset", "Save", "Save preset");
    upButton = makeButton ("c_PresetUp", ">", "Preset Up (Shortcut PgUp)");
    downButton = makeButton ("c_PresetDown", "<", "Preset Down (Shortcut PgDwn)");
    undoButton = makeButton ("c_Undo", "Undo", "Undo last change");
    redoButton = makeButton ("c_Redo", "Redo", "Redo last undo");
    for (auto* b : { reloadButton.get(), saveButton.get(), upButton.get(), downButton.get(), undoButton.get(),
                     redoButton.get() })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }
    upButton->addShortcut (juce::KeyPress (juce::KeyPress::pageUpKey));
    downButton->addShortcut (juce::KeyPress (juce::KeyPress::pageDownKey));

    // The editor writes its error messages here; the header never does after construction.
    messageLine = std::make_unique<juce::Label> ("c_headerMessage", juce::String());
    messageLine->setFont (ZIRKPanelParts::syntaxFont (11.0f));
    messageLine->setJustificationType (juce::Justification::centred);
    messageLine->setEditable (false, false, false);
    messageLine->setColour (juce::Label::textColourId, juce::Colour (0xff838d95));
    messageLine->setEnabled (false);
    messageLine->setComponentID ("Headertext");
    addAndMakeVisible (*messageLine);

    initButton = makeButton ("c_InitPreset", "Init", nullptr);
    randomButton = makeButton ("c_Randomize", "Random", "Randomize preset");
    for (auto* b : { initButton.get(), randomButton.get() })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    if (processor != nullptr)
    {
        zirkBindParameterControls (*this, *processor, editor, 0);
        const auto& preset = processor->getPresetData().getCurrentPreset();
        presetBox->setText (preset.category + " " + preset.name, juce::dontSendNotification);
    }
    setOpaque (true);
}

ZIRKHeaderComponent::~ZIRKHeaderComponent()
{
    for (auto* b : { reloadButton.get(), saveButton.get(), upButton.get(), downButton.get(), undoButton.get(),
                     redoButton.get(), initButton.get(), randomButton.get() })
        b->removeListener (this);
    presetBox->removeListener (this);
}

void ZIRKHeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (
        ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::headerBackgroundFromColourId), (float) near (w * -0.4677f),
        (float) near (h * -0.421f), ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::headerBackgroundToColourId),
        (float) near (w * 1.0092f), (float) near (h * 1.0526f), false));
    g.fillRect (getLocalBounds());
}

void ZIRKHeaderComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto place = [w, h] (juce::Component& c, Fraction f)
    { c.setBounds (near (w * f.x), near (h * f.y), near (w * f.w), near (h * f.h)); };
    // At 650 by 76 the box spans x 10 to 514, the down button 522 to 582 and the up button 584 to
    // 644, all at y 30 and 18 high.
    place (*presetBox, { 0.0154f, 0.3947f, 0.7754f, 0.2368f });
    place (*downButton, { 0.8031f, 0.3947f, 0.0923f, 0.2368f });
    place (*upButton, { 0.8985f, 0.3947f, 0.0923f, 0.2368f });
    // At the same size the six lower buttons are 104 wide and start 106 apart, from 10 to 540, so
    // the last one ends at 644, level with the up button's right edge.
    place (*saveButton, { 0.0154f, 0.7237f, 0.16f, 0.2368f });
    place (*initButton, { 0.1785f, 0.7237f, 0.16f, 0.2368f });
    place (*reloadButton, { 0.3415f, 0.7237f, 0.16f, 0.2368f });
    place (*undoButton, { 0.5046f, 0.7237f, 0.16f, 0.2368f });
    place (*redoButton, { 0.6677f, 0.7237f, 0.16f, 0.2368f });
    place (*randomButton, { 0.8308f, 0.7237f, 0.16f, 0.2368f });
    place (*messageLine, { 0.0092f, 0.1579f, 0.9815f, 0.1184f });
}

void ZIRKHeaderComponent::endWavetableRecording()
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    if (auto* wtEditor = main != nullptr ? main->getWaveTableEditor() : nullptr)
        wtEditor->stopWTRecording();
}

void ZIRKHeaderComponent::refreshAllPanels()
{
    if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
        main->updateAll();
}

void ZIRKHeaderComponent::buttonClicked (juce::Button* button)
{
    // reload, save, step and undoOrRedo use the processor without a check of their own and rely on
    // this guard.
    if (processor == nullptr)
        return;
    if (button == reloadButton.get())
        reload();
    else if (button == saveButton.get())
        save();
    else if (button == upButton.get() || button == downButton.get())
        step (button == upButton.get());
    else if (button == undoButton.get() || button == redoButton.get())
        undoOrRedo (button == undoButton.get(), button);
    else if (button == initButton.get())
    {
        endWavetableRecording();
        processor->setCurrentProgram (0);
    }
    else if (button == randomButton.get())
    {
        endWavetableRecording();
        if (editor != nullptr)
            editor->randomizePatch();
        refreshAllPanels();
    }
}

// Rereads the preset library while the audio is held, then selects the same preset again by its
// path. Once the suspend has succeeded, each way out has to resume the engine, or it stays silent.
void ZIRKHeaderComponent::reload()
{
    auto& engine = processor->getEngine();
    // A refused suspend returns before anything is changed, without a resume. The wait that
    // follows makes up to 30 checks 100 ms apart, so a reload can block the message thread for
    // about 3 seconds.
    if (! engine.suspendProcessing())
        return;

    // The audio thread parks at its next block; no block running means nothing to wait for.
    if (! processor->holdEngine (reloadWaitChecks, reloadWaitMs))
    {
        // Never leave the engine silent because the audio thread did not answer in time.
        engine.resumeProcessing();
        return;
    }

    endWavetableRecording();
    auto& library = processor->getPresetData();
    const auto path = library.getCurrentPreset().path;
    library.reloadPresetArray (false);
    engine.resumeProcessing();
    // Positions may have shifted if files were added or removed: a preset at 12 may now be at 13.
    // A negative index skips the program change, but the panels are still refreshed.
    const int index = library.getIndexInPresetArray (path);
    if (index >= 0)
        processor->setCurrentProgram (index);
    refreshAllPanels();
    processor->requestUIPresetReload();
}

// Prefers the current preset's own file, then the first absolute preset folder, then the user's
// documents folder. Needs a non-null processor.
juce::File ZIRKHeaderComponent::getSaveDialogInitialFile() const
{
    const auto& preset = processor->getPresetData().getCurrentPreset();
    const auto fileName = preset.category + " " + preset.name + ".znp";
    // The absolute-path test comes before a juce::File is built, because that class expects a full
    // path and asserts on a relative one in debug builds. The name "init" is rejected in any
    // letter case.
    if (! preset.isInit && preset.path.isNotEmpty() && ! preset.path.equalsIgnoreCase ("init")
        && juce::File::isAbsolutePath (preset.path) && juce::File (preset.path).existsAsFile())
        return juce::File (preset.path);

    // The setting may list several folders: the dialog starts in the first.
    const auto folders = processor->getPresetData().getPresetFolderList();
    for (auto& folder : folders)
        if (juce::File::isAbsolutePath (folder))
            return juce::File (folder).getChildFile (fileName);
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (fileName);
}

void ZIRKHeaderComponent::save()
{
    endWavetableRecording();
    saveChooser = std::make_unique<ZIRKFileChooser> (
        "Please specify name and location of the preset file you want to save ...", getSaveDialogInitialFile(), "*.znp");
    // Becomes null if the header is deleted, so a late answer is dropped instead of reaching a
    // dead component.
    juce::Component::SafePointer<ZIRKHeaderComponent> safeThis (this);
    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis] (const ZIRKFileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->saveChosenFile (chooser.getResult());
                              });
}

// Takes the preset name from the file name, writes the patch, rereads the library and makes the
// new file the current program. The order matters: the name is set before the write, and the file
// has to exist before the library is read again to find it.
void ZIRKHeaderComponent::saveChosenFile (const juce::File& file)
{
    if (processor == nullptr || file == juce::File() || file.getFileName().isEmpty())
        return;

    auto& library = processor->getPresetData();
    const auto stem = file.getFileNameWithoutExtension();
    const int space = stem.indexOfChar (' ');
    // "Bass Deep Sub.znp" has its first space at 4, so the name becomes "Deep Sub"; "Lead.znp" has
    // none, so the name comes out empty and the current preset keeps its old one.
    const auto name = space >= 0 ? stem.substring (space + 1) : juce::String();
    if (name.isNotEmpty())
    {
        auto element = library.getCurrentPreset();
        element.name = name;
        library.setCurrentPreset (element);
        processor->requestUIPresetTreeRefresh();
    }

    processor->savePatchXML (file);
    library.reloadPresetArray (true);

    bool found = false;
    for (int i = 0; i < processor->getNumPrograms() && ! found; ++i)
    {
        ZIRKPresetElement element;
        // The match is on the full path, and the index belongs to the list just reread. A file the
        // library did not pick up is not matched and leads to the message below instead.
        if (library.copyPreset (i, element) && element.path == file.getFullPathName())
        {
            processor->setCurrentProgram (i);
            found = true;
        }
    }
    if (! found)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {},
                                                "The preset was saved outside of the preset path root folder in settings.",
                                                {}, this);
    refreshAllPanels();
}

// Moves through the search results when the current preset is among them, wrapping at both ends;
// otherwise moves through the whole program list and stops at its ends.
void ZIRKHeaderComponent::step (bool up)
{
    endWavetableRecording();
    auto& library = processor->getPresetData();
    const auto current = library.getCurrentPreset();
    const int found = library.getIndexInSearchResults (current.path);
    const int programs = processor->getNumPrograms();
    if (found < 0)
    {
        // With 128 programs, up from 127 gives min(128, 127) = 127, and down from 0 gives max(-1,
        // 0) = 0.
        const int target = up ? juce::jmin (current.listIndex + 1, programs - 1) : juce::jmax (current.listIndex - 1, 0);
        processor->setCurrentProgram (target);
        return;
    }

    const auto& results = library.getSearchResults();
    const int count = results.size();
    // With five results, up from 4 goes to 0, down from 0 gives 5 - 1 = 4, and down from 3 gives
    // 2.
    int next;
    if (up)
        next = found < count - 1 ? found + 1 : 0;
    else
        next = (found <= 0 ? count : found) - 1;
    // next counts within the search results, so the path is used to translate it into an index in
    // the full preset array.
    if (auto* element = results[next])
        processor->setCurrentProgram (library.getIndexInPresetArray (element->path));
}

// done stays false both when the history lock is busy and when the manager reports that it did
// nothing, so the two cases show the same message.
void ZIRKHeaderComponent::undoOrRedo (bool undo, juce::Component* associated)
{
    endWavetableRecording();
    auto& manager = processor->getUndoManager();
    bool done = false;
    // A restore or save on another thread records into the history right now: nothing to undo yet.
    if (const juce::ScopedTryLock history (processor->getUndoLock()); history.isLocked())
        done = undo ? manager.undo() : manager.redo();
    refreshAllPanels();
    // Centred on the button the box would run above the window's top edge: it is centred on
    // the window that holds the button instead.
    if (! done)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {},
                                                undo ? "Could not undo last changes." : "Could not redo last changes.",
                                                {}, associated != nullptr ? associated->getTopLevelComponent() : nullptr);
}

bool ZIRKHeaderComponent::isPresetFile (const juce::StringArray& files)
{
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return false;
    const juce::File file (files[0]);
    return file.existsAsFile() && file.getFileExtension().equalsIgnoreCase (".znp");
}

bool ZIRKHeaderComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isPresetFile (files);
}

// The test is repeated at the drop because the file may have vanished since the drag began. When
// several files are dropped, only the first is loaded.
void ZIRKHeaderComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (processor != nullptr && isPresetFile (files))
        processor->loadPatchFromFile (juce::File (files[0]));
}
