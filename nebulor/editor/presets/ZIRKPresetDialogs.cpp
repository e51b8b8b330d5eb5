/*
 * Runs the small dialogs that rename a preset or change its tags from a table row. The base dialog
 * holds the field and both buttons and turns Return and Escape in the field into button clicks; a
 * click on OK calls accept(), which the derived dialogs route to rename() or storeTags(). Both
 * work on the processor's current preset record and refuse unless isRowCurrent() holds. On success
 * they reload the preset list first and reapply the browser's filter after it.
 */
#include "nebulor/editor/presets/ZIRKPresetDialogs.h"

#include <cmath>

#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/editor/controls/ZIRKValueEditorParts.h"
#include "nebulor/presets/ZIRKPresetCategories.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Rounds in the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
int near (float v) { return (int) std::nearbyint (v); }
} // namespace

//==============================================================================
ZIRKPresetRowDialog::ZIRKPresetRowDialog (ZIRKAudioProcessor* p, const juce::String& path, ZIRKPresetComponent* b)
    : processor (p), presetPath (path), browser (b)
{
    field = ZIRKValueEditorParts::makeTextEditor (*this, *this, "c_textEditor");
    okButton = ZIRKValueEditorParts::makeButton (*this, *this, "c_OK", "OK");
    cancelButton = ZIRKValueEditorParts::makeButton (*this, *this, "c_Cancel", "Cancel");
    // Serves Escape while the field lacks the focus; inside the field it arrives through
    // textEditorEscapeKeyPressed().
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    setSize (600, 60);
}

ZIRKPresetRowDialog::~ZIRKPresetRowDialog()
{
    field->removeListener (this);
}

void ZIRKPresetRowDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}

// Scales fractions to the panel. At 600 x 60 the rename field starts at 16 and is 464 wide, so it
// ends at 480, 8 pixels before OK at 488; a wider field would run under the button.
void ZIRKPresetRowDialog::layoutFieldAndButtons (float fieldX, float fieldWidth)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    field->setBounds (near (fieldX * w), near (0.5f * h), near (fieldWidth * w), near (0.3f * h));
    okButton->setBounds (near (0.8133f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
    cancelButton->setBounds (near (0.9067f * w), near (0.5333f * h), near (0.0833f * w), near (0.25f * h));
}

void ZIRKPresetRowDialog::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // triggerClick() posts the click, so accept() and the closing of the call-out run from
    // buttonClicked() after this key callback has returned.
    if (&editor == field.get())
        okButton->triggerClick();
}

void ZIRKPresetRowDialog::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == field.get())
        cancelButton->triggerClick();
}

void ZIRKPresetRowDialog::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        accept();
    if (button == okButton.get() || button == cancelButton.get())
        ZIRKValueEditorParts::closeCallOut (*this);
}

// A dialog edits the preset of its table row only while that preset is the current one: its
// "OK" writes the current sound into the row's file.
bool ZIRKPresetRowDialog::isRowCurrent() const
{
    if (processor == nullptr)
        return false;
    const auto& current = processor->getPresetData().getCurrentPreset();
    // A name edit on the preset page empties the record's path, so this turns false for the row
    // until the record has a file path again. Letter case is ignored in the comparison.
    return ! current.isInit && juce::File::isAbsolutePath (current.path) && current.path.equalsIgnoreCase (presetPath);
}

//==============================================================================
ZIRKManualRenameEditor::ZIRKManualRenameEditor (ZIRKAudioProcessor* p, const juce::String& path, ZIRKPresetComponent* b)
    : ZIRKPresetRowDialog (p, path, b)
{
    categoryBox = std::make_unique<ZIRKComboBox> ("c_presetCategoryCombo");
    categoryBox->setExplicitFocusOrder (1);
    categoryBox->setEditableText (false);
    categoryBox->setJustificationType (juce::Justification::centredLeft);
    categoryBox->setTextWhenNothingSelected ({});
    categoryBox->setTextWhenNoChoicesAvailable ("(no choices)");
    int id = 1;
    for (auto& item : ZIRKPresetCategories::boxItems())
        categoryBox->addItem (item, id++);
    addAndMakeVisible (*categoryBox);
    categoryBox->addListener (this);
}

ZIRKManualRenameEditor::~ZIRKManualRenameEditor()
{
    categoryBox->removeListener (this);
}

juce::ComboBox& ZIRKManualRenameEditor::getCategoryBox()
{
    return *categoryBox;
}

void ZIRKManualRenameEditor::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    categoryBox->setBounds (near (0.0267f * w), near (0.1333f * h), near (0.115f * w), near (0.3f * h));
    layoutFieldAndButtons (0.0267f, 0.7733f);
}

bool ZIRKManualRenameEditor::rename()
{
    if (! isRowCurrent())
        return false;
    auto& library = processor->getPresetData();
    const auto previous = library.getCurrentPreset();
    auto renamed = previous;
    renamed.category = categoryBox->getText();
    renamed.name = field->getText();

    const juce::File oldFile (previous.path);
    const auto newFile = oldFile.getParentDirectory().getChildFile (renamed.category + " " + renamed.name + ".znp");
    // An existing target is refused instead of overwritten. That covers an unchanged category and
    // name too, when the target is the preset's own file.
    if (newFile.existsAsFile())
        return false;

    // The new file is written first; the old one goes only once the new one exists, so a failed
    // write loses nothing and leaves the record as it was.
    renamed.path = newFile.getFullPathName();
    // savePatchXML() is handed just the file, so the renamed record has to be the current one
    // before the call; previous is a full copy that undoes this on failure.
    library.setCurrentPreset (renamed);
    if (! processor->savePatchXML (newFile))
    {
        library.setCurrentPreset (previous);
        return false;
    }
    oldFile.deleteFile();
    processor->requestUIPresetBrowserUpdate();
    library.reloadPresetArray (false);
    if (browser != nullptr)
        browser->applyFilter();
    return true;
}

//==============================================================================
ZIRKManualTagsEditor::ZIRKManualTagsEditor (ZIRKAudioProcessor* p, const juce::String& path, ZIRKPresetComponent* b)
    : ZIRKPresetRowDialog (p, path, b)
{
    hintLabel = ZIRKValueEditorParts::makeLabel (*this, "Separate tags with space ( ), comma (,) or hashtag (#)");
}

void ZIRKManualTagsEditor::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    hintLabel->setBounds (near (0.0133f * w), near (0.15f * h), near (0.9717f * w), near (0.1833f * h));
    layoutFieldAndButtons (0.0133f, 0.7867f);
}

// Changes the tags in a copy of the current record and saves to that record's own path. Unlike
// rename(), it leaves the file name alone and deletes nothing.
bool ZIRKManualTagsEditor::storeTags()
{
    if (! isRowCurrent())
        return false;
    auto& library = processor->getPresetData();
    auto tagged = library.getCurrentPreset();
    tagged.tags = field->getText();
    library.setCurrentPreset (tagged);
    processor->requestUIPresetBrowserUpdate();
    processor->savePatchXML (juce::File (tagged.path));
    library.reloadPresetArray (false);
    if (browser != nullptr)
        browser->applyFilter();
    return true;
}
