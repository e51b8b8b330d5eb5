/*
 * Two small forms that change the record of a preset and write it back to disk: one gives it a new
 * category and name and so a new file, the other replaces its tags in the same file. Both work the
 * same way: Return or a click on OK runs the edit, Escape or Cancel skips it, and either way the
 * parent box is then closed. An edit goes ahead only while the preset the form was opened for is
 * still the current one, because saving writes the current sound. After a save the preset list is
 * reloaded and the browser, if there is one, filters it again.
 */
#include "nebulor/editor/ZIRKPresetDialogs.h"

#include <cmath>

#include "nebulor/editor/ZIRKComboBox.h"
#include "nebulor/editor/ZIRKPresetComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Rounds to the nearest pixel; in the default rounding mode a half goes to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4.
int near (float v) { return (int) std::nearbyint (v); }

// The chosen text goes whole into the preset's category and its file name, so a changed entry
// changes the names of files renamed from then on.
const char* const categoryItems[] = { "AR Arpeggio ", "AT Atmosphere", "BA Bass", "BR Brass ", "BL Bell", "CH Chord",
                                      "DK Drum kit", "DR Drum", "DL Drum loop", "FX Effect", "GT Guitar",
                                      "IN Instrument", "KB Keyboard", "LD Lead", "MA Mallet", "OR Organ",
                                      "OC Orchestral", "PD Pad", "PN Piano", "PL Plucked", "RI Riser", "RD Reed",
                                      "ST String", "SY Synth", "SQ Sequence / Split", "TG Trancegate",
                                      "VC Vocal / Voice", "WW Woodwind" };

std::unique_ptr<juce::TextEditor> makeField()
{
    auto field = std::make_unique<juce::TextEditor> ("c_textEditor");
    field->setExplicitFocusOrder (1);
    field->setMultiLine (false);
    field->setReturnKeyStartsNewLine (false);
    field->setReadOnly (false);
    field->setScrollbarsShown (true);
    field->setCaretVisible (true);
    field->setPopupMenuEnabled (true);
    return field;
}

std::unique_ptr<juce::TextButton> makeButton (const char* name, const char* text)
{
    auto b = std::make_unique<juce::TextButton> (name);
    b->setButtonText (text);
    return b;
}

// A dialog edits the preset of its table row only while that preset is the current one: its
// "OK" writes the current sound into the row's file.
bool isRowCurrent (ZIRKAudioProcessor* processor, const juce::String& rowPath)
{
    // An init preset and a path that is not absolute are refused, so callers can build a
    // juce::File from the path once this returns true. Paths are compared without regard to case.
    if (processor == nullptr)
        return false;
    const auto& current = processor->getPresetData().getCurrentPreset();
    return ! current.isInit && juce::File::isAbsolutePath (current.path) && current.path.equalsIgnoreCase (rowPath);
}

void closeCallOut (juce::Component& dialog)
{
    // The modal state belongs to the parent, not to the form. A form without a parent has nothing
    // to close, and the call does nothing.
    if (auto* parent = dialog.getParentComponent())
        parent->exitModalState (0);
}
} // namespace

//==============================================================================
ZIRKManualRenameEditor::ZIRKManualRenameEditor (ZIRKAudioProcessor* p, const juce::String& path, ZIRKPresetComponent* b)
    : processor (p), presetPath (path), browser (b)
{
    nameField = makeField();
    addAndMakeVisible (*nameField);
    okButton = makeButton ("c_OK", "OK");
    addAndMakeVisible (*okButton);
    cancelButton = makeButton ("c_Cancel", "Cancel");
    // Escape reaches Cancel by two routes: this shortcut, and the callback of the text field when
    // the key is typed there.
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (*cancelButton);
    categoryBox = std::make_unique<ZIRKComboBox> ("c_presetCategoryCombo");
    categoryBox->setExplicitFocusOrder (1);
    categoryBox->setEditableText (false);
    categoryBox->setJustificationType (juce::Justification::centredLeft);
    categoryBox->setTextWhenNothingSelected ({});
    categoryBox->setTextWhenNoChoicesAvailable ("(no choices)");
    // Ids start at 1 because a JUCE combo box uses 0 for "nothing selected".
    int id = 1;
    for (auto* item : categoryItems)
        categoryBox->addItem (item, id++);
    addAndMakeVisible (*categoryBox);

    nameField->addListener (this);
    categoryBox->addListener (this);
    okButton->addListener (this);
    cancelButton->addListener (this);
    // Comes last because setting the size calls resized, which dereferences the children created
    // above.
    setSize (600, 60);
}

ZIRKManualRenameEditor::~ZIRKManualRenameEditor()
{
    nameField->removeListener (this);
    categoryBox->removeListener (this);
}

juce::ComboBox& ZIRKManualRenameEditor::getCategoryBox()
{
    return *categoryBox;
}

void ZIRKManualRenameEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void ZIRKManualRenameEditor::resized()
{
    // Positions are fractions of the form's size. At 600 by 60 the name field starts at 16 and is
    // 464 wide, so it ends at 480, 8 pixels before the OK button at 488.
    const float w = (float) getWidth(), h = (float) getHeight();
    categoryBox->setBounds (near (0.0267f * w), near (0.1333f * h), near (0.115f * w), near (0.3f * h));
    nameField->setBounds (near (0.0267f * w), near (0.5f * h), near (0.7733f * w), near (0.3f * h));
    okButton->setBounds (near (0.8133f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
    cancelButton->setBounds (near (0.9067f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
}

void ZIRKManualRenameEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // triggerClick posts the click as a message, so the field's key callback has returned before
    // the form is closed.
    if (&editor == nameField.get())
        okButton->triggerClick();
}

void ZIRKManualRenameEditor::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == nameField.get())
        cancelButton->triggerClick();
}

void ZIRKManualRenameEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        rename();
    // OK closes the form whether or not the rename went through.
    if (button == okButton.get() || button == cancelButton.get())
        close();
}

void ZIRKManualRenameEditor::close()
{
    closeCallOut (*this);
}

// Moves the current preset to a new file in the same folder. It returns false, with the old file
// untouched, if the row is no longer current, the target name is taken or the save fails.
bool ZIRKManualRenameEditor::rename()
{
    if (! isRowCurrent (processor, presetPath))
        return false;
    auto& library = processor->getPresetData();
    // A copy, not a reference: it is what the library gets back if the save fails.
    const auto previous = library.getCurrentPreset();
    auto renamed = previous;
    renamed.category = categoryBox->getText();
    renamed.name = nameField->getText();

    const juce::File oldFile (previous.path);
    // Category "BA Bass" and name "Sub" give "BA Bass Sub.znp".
    const auto newFile = oldFile.getParentDirectory().getChildFile (renamed.category + " " + renamed.name + ".znp");
    // This also catches an unchanged category and name: the target is then the old file itself,
    // which the deletion below would otherwise remove right after it was saved.
    if (newFile.existsAsFile())
        return false;

    // The new file is written first; the old one goes only once the new one exists, so a failed
    // write loses nothing and leaves the record as it was.
    renamed.path = newFile.getFullPathName();
    library.setCurrentPreset (renamed);
    if (! processor->savePatchXML (newFile))
    {
        library.setCurrentPreset (previous);
        return false;
    }
    oldFile.deleteFile();
    processor->requestUIPresetBrowserUpdate();
    // Reloaded only after the old file is gone, so that the preset cannot turn up under both
    // names.
    library.reloadPresetArray (false);
    if (browser != nullptr)
        browser->applyFilter();
    return true;
}

//==============================================================================
ZIRKManualTagsEditor::ZIRKManualTagsEditor (ZIRKAudioProcessor* p, const juce::String& path, ZIRKPresetComponent* b)
    : processor (p), presetPath (path), browser (b)
{
    tagsField = makeField();
    addAndMakeVisible (*tagsField);
    okButton = makeButton ("c_OK", "OK");
    addAndMakeVisible (*okButton);
    cancelButton = makeButton ("c_Cancel", "Cancel");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (*cancelButton);
    hintLabel = std::make_unique<juce::Label> ("new label", "Separate tags with space ( ), comma (,) or hashtag (#)");
    hintLabel->setFont (juce::Font (15.0f, juce::Font::plain));
    hintLabel->setJustificationType (juce::Justification::centredLeft);
    hintLabel->setEditable (false, false, false);
    hintLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    hintLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (*hintLabel);

    tagsField->addListener (this);
    okButton->addListener (this);
    cancelButton->addListener (this);
    setSize (600, 60);
}

ZIRKManualTagsEditor::~ZIRKManualTagsEditor()
{
    tagsField->removeListener (this);
}

void ZIRKManualTagsEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void ZIRKManualTagsEditor::resized()
{
    // At 600 by 60 the hint takes the strip from 9 to 20 pixels down, and the field below it runs
    // from 30 to 48.
    const float w = (float) getWidth(), h = (float) getHeight();
    hintLabel->setBounds (near (0.0133f * w), near (0.15f * h), near (0.9717f * w), near (0.1833f * h));
    tagsField->setBounds (near (0.0133f * w), near (0.5f * h), near (0.7867f * w), near (0.3f * h));
    okButton->setBounds (near (0.8133f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
    cancelButton->setBounds (near (0.9067f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
}

void ZIRKManualTagsEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == tagsField.get())
        okButton->triggerClick();
}

void ZIRKManualTagsEditor::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == tagsField.get())
        cancelButton->triggerClick();
}

void ZIRKManualTagsEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        storeTags();
    if (button == okButton.get() || button == cancelButton.get())
        close();
}

void ZIRKManualTagsEditor::close()
{
    closeCallOut (*this);
}

// Puts the text into the current preset's record as one string, without splitting it at the
// separators the hint names, and saves to the preset's own path, so no file is created or removed
// under another name.
bool ZIRKManualTagsEditor::storeTags()
{
    if (! isRowCurrent (processor, presetPath))
        return false;
    auto& library = processor->getPresetData();
    auto tagged = library.getCurrentPreset();
    tagged.tags = tagsField->getText();
    // The record is replaced before the save, so the new tags are in the library by the time the
    // file is written.
    library.setCurrentPreset (tagged);
    processor->requestUIPresetBrowserUpdate();
    processor->savePatchXML (juce::File (tagged.path));
    library.reloadPresetArray (false);
    if (browser != nullptr)
        browser->applyFilter();
    return true;
}
