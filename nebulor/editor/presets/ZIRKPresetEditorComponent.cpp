/*
 * Shows and edits the current preset's data and the plugin's settings on one page. updateAll()
 * copies the processor's state into the controls without notifying listeners, and the listener
 * callbacks carry user changes the other way. Preset edits are made on a copy of the current
 * record, which is then set as a whole; settings go through the processor's setters and are
 * written to the settings file. Folder and tuning buttons open an asynchronous chooser whose
 * result comes back through chooserFinished(). Without a processor the callbacks return at once.
 */
#include "nebulor/editor/presets/ZIRKPresetEditorComponent.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/presets/ZIRKPresetCategories.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Turns a scaled fraction into a whole pixel in the current rounding mode, by default ties to
// even: 148.54 gives 149, 2.5 gives 2.
int near (float v) { return (int) std::nearbyint (v); }


// Label texts with their row's y, in creation order.
struct Row
{
    const char* text;
    float y;
    // The shared left column for labels. HEIGHT overrides it with 0.3 because it stands on the
    // same row as WIDTH, both at y 0.5583.
    float x = 0.03f;
};
// The order matters: the constructor creates one label per entry, and resized() places label i
// with entry i. The y and x values are fractions of the page's height and width.
const Row rows[] = {
    { "PRESET NAME", 0.0661f }, { "CATEGORY", 0.1096f },     { "TAG", 0.1513f },         { "AUTHOR", 0.1896f },
    { "COMMENTS", 0.2278f },    { "MPE PRESET", 0.2748f },   { "MPE BEND RANGE", 0.313f }, { "PRESETS", 0.4296f },
    { "WAVETABLES", 0.4678f },  { "SAMPLES", 0.5061f },      { "WIDTH", 0.5583f },       { "HEIGHT", 0.5583f, 0.3f },
    { "SKIN", 0.5965f },        { "FONT SIZE", 0.6348f },    { "DISABLE GFX", 0.673f },  { "WAVET. MODE", 0.7217f },
    { "MPE MODE", 0.76f },      { "TUNING", 0.8052f },       { "MOD.WHEEL PERM.\n", 0.8452f }, { "KEY LAYOUT", 0.8991f },
    { "KEY BASE OCTAVE", 0.9391f },
};

struct Place
{
    float x, y, w;
};
} // namespace

ZIRKPresetEditorComponent::ZIRKPresetEditorComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    setName ("c_presetPage");
    presetGroup = std::make_unique<juce::GroupComponent> ("new group", "PRESET DATA");
    settingsGroup = std::make_unique<juce::GroupComponent> ("new group", "SETTINGS");
    for (auto* g : { presetGroup.get(), settingsGroup.get() })
    {
        g->setTextLabelPosition (juce::Justification::centredLeft);
        addAndMakeVisible (*g);
    }
    // Labels must come from this loop alone. One more addLabel() call elsewhere would make
    // resized() read past the end of rows, and one before the loop would shift the labels against
    // their rows.
    for (auto& row : rows)
        addLabel (row.text);

    // The add functions hand ownership to the containers and return references. The pointers kept
    // here stay valid as the containers grow, since these move the owning pointers and not the
    // components. The number is the keyboard focus order.
    presetName = &addField ("c_presetName", false, 1);
    categoryBox = &addCombo ("c_presetCategoryCombo", ZIRKPresetCategories::boxItems(), 2, nullptr);
    presetTag = &addField ("c_presetTag", false, 3,
                           "Add several tags separated by space ( ) or comma (,) or hashtag (#). Tags can be used to filter in the preset browser.");
    presetAuthor = &addField ("c_presetAuthor", false, 4);
    presetComments = &addField ("c_presetComments", false, 5);
    presetMPE = &addToggle ("c_presetMPE", 6, "Enable MIDI Polyphonic Expression (MPE) mode for supported controllers for preset");
    bendRange = &addSlider ("c_presetBendRange", 1.0, 96.0, 7, "MPE pitch bend sensitivity");
    bendRange->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    // Read-only fields pass 0, which leaves the explicit focus order unset. Their values change
    // through the buttons beside them, not by typing.
    presetFolder = &addField ("c_presetFolder", true, 0);
    folderSelect = &addButton ("c_folderSelect", "Select Preset Folder", 8);
    wavetableFolder = &addField ("c_wavetableFolder", true, 0);
    folderWTSelect = &addButton ("c_folderWTSelect", "Select WT Folder", 9);
    wavFolder = &addField ("c_wavFolder", true, 0);
    folderWavSelect = &addButton ("c_folderWavSelect", "Select WAV Folder", 10);
    pluginWidth = &addField ("c_pluginWidth", true, 0);
    pluginHeight = &addField ("c_pluginHeight", true, 0);
    currentSize = &addButton ("c_currentSize", "Select Size", 11);
    defaultSize = &addButton ("c_defaultSize", "Use Default Size", 12);
    // For the theme, font size, wavetable mode, MPE mode and wheel link boxes the item index is
    // itself the value exchanged with the processor. Reordering or inserting items would change
    // the meaning of settings already saved.
    themeBox = &addCombo ("c_uiThemeCombo", { "Classic", "IceCubes", "BloodTech", "Dark" }, 13, "Ui colour and display theme");
    fontSizeBox = &addCombo ("c_uiFontSize", { "Normal", "Larger", "Smaller" }, 14, "Font size");
    disableGFX = &addToggle ("c_disableGFX", 15, "Disable openGL graphics to improve performance on older systems (oscilloscope on top)");
    wtModeBox = &addCombo ("c_WTmode", { "Sharp", "Soft", "Dull" }, 16,
                           "Wavetable frequency calculation mode - Sharp (ideal), Soft (butterworth), Dull (linear)");
    mpeModeBox = &addCombo ("c_MPEmode", { "From preset", "Always on", "Always off" }, 17,
                            "Enable MIDI Polyphonic Expression (MPE) mode for supported controllers always per default");
    tuning = &addField ("c_tuning", true, 0, "AnaMark Tuning file (.TUN) for custom tuning");
    tuningSelect = &addButton ("c_tuningSelect", "Select .TUN File", 18);
    tuningRemove = &addButton ("c_tuningRemove", "Use Default Tuning", 19);
    permaLinkBox = &addCombo ("c_permaLink",
                              { "---", "CUSTOM MODULATOR 1", "CUSTOM MODULATOR 2", "CUSTOM MODULATOR 3", "CUSTOM MODULATOR 4" },
                              20, "Permanently link Modulation Wheel to Custom Modulators");
    keyLayout = &addField ("c_midiKeyboardLayoutString", false, 21,
                           "Plugin keyboard key mapping - keyboard characters starting from C, C#. D to B");
    // addField() has already attached the listener, so the change message is suppressed here;
    // otherwise building the page could overwrite the user's saved key layout with the default.
    keyLayout->setText (defaultKeyLayout, false);
    baseOctave = &addSlider ("c_midiKeyboardBaseOctave", -2.0, 8.0, 22,
                             "Plugin keyboard key mapping base octave - first char i c0, c1 ... c6");
    keyboardReset = &addButton ("c_midiKeyboardReset", "Use Default Mapping", 23);

    maximizeButton = ZIRKPanelParts::makeMaximizeButton (processor);
    maximizeButton->addListener (this);
    addAndMakeVisible (*maximizeButton);

    if (processor != nullptr)
    {
        // No notification is sent, as comboBoxChanged() would treat these starting values as user
        // choices and write the settings file.
        themeBox->setSelectedItemIndex (processor->getSkinIndex(), juce::dontSendNotification);
        wtModeBox->setSelectedItemIndex (processor->getWTmode(), juce::dontSendNotification);
        fontSizeBox->setSelectedItemIndex (processor->getUIFontSize(), juce::dontSendNotification);
    }
    // An opaque component promises JUCE that it covers its whole area, which paint() does with a
    // solid fill before the gradient. Take that fill away and whatever lies behind may no longer
    // be drawn correctly.
    setOpaque (true);
}

ZIRKPresetEditorComponent::~ZIRKPresetEditorComponent()
{
    // The controls are members and outlive this body, so the page detaches itself from them while
    // it is still whole.
    for (auto& f : fields)
        f->removeListener (this);
    for (auto& b : buttons)
        b->removeListener (this);
    for (auto& c : combos)
        c->removeListener (this);
    for (auto& s : sliders)
        s->removeListener (this);
    maximizeButton->removeListener (this);
    // Ends a chooser that may still be open before the remaining members are destroyed.
    fileChooser.reset();
}

juce::Label& ZIRKPresetEditorComponent::addLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (juce::Font ("Code Pro Demo", 11.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centredRight);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffe2e2e2));
    addAndMakeVisible (*label);
    labels.push_back (std::move (label));
    return *labels.back();
}

juce::TextEditor& ZIRKPresetEditorComponent::addField (const char* name, bool readOnly, int focus, const char* tooltip)
{
    auto field = std::make_unique<juce::TextEditor> (name);
    field->setMultiLine (false);
    field->setReturnKeyStartsNewLine (false);
    field->setReadOnly (readOnly);
    field->setScrollbarsShown (false);
    // The caret is shown just where typing is possible, so a read-only field doesn't look
    // editable.
    field->setCaretVisible (! readOnly);
    field->setPopupMenuEnabled (true);
    if (focus > 0)
        field->setExplicitFocusOrder (focus);
    if (tooltip != nullptr)
        field->setTooltip (tooltip);
    field->addListener (this);
    addAndMakeVisible (*field);
    fields.push_back (std::move (field));
    return *fields.back();
}

juce::TextButton& ZIRKPresetEditorComponent::addButton (const char* name, const char* text, int focus)
{
    auto button = std::make_unique<juce::TextButton> (name);
    button->setButtonText (text);
    button->setExplicitFocusOrder (focus);
    button->addListener (this);
    addAndMakeVisible (*button);
    // The plain pointer is taken before the move because text buttons and toggles share one
    // container, whose elements no longer carry the concrete type that has to be returned.
    auto* raw = button.get();
    buttons.push_back (std::move (button));
    return *raw;
}

ZIRKComboBox& ZIRKPresetEditorComponent::addCombo (const char* name, const juce::StringArray& items, int focus,
                                                   const char* tooltip)
{
    auto box = std::make_unique<ZIRKComboBox> (name);
    box->setEditableText (false);
    box->setJustificationType (juce::Justification::centredLeft);
    box->setTextWhenNothingSelected ({});
    box->setTextWhenNoChoicesAvailable ("(no choices)");
    // Item ids start at 1 because JUCE keeps id 0 for "nothing selected". The callbacks use the
    // index, which is one less than the id and is -1 without a selection.
    box->addItemList (items, 1);
    box->setExplicitFocusOrder (focus);
    if (tooltip != nullptr)
        box->setTooltip (tooltip);
    box->addListener (this);
    addAndMakeVisible (*box);
    combos.push_back (std::move (box));
    return *combos.back();
}

juce::ToggleButton& ZIRKPresetEditorComponent::addToggle (const char* name, int focus, const char* tooltip)
{
    auto toggle = std::make_unique<juce::ToggleButton> (name);
    toggle->setButtonText ({});
    toggle->setTooltip (tooltip);
    toggle->setExplicitFocusOrder (focus);
    toggle->addListener (this);
    addAndMakeVisible (*toggle);
    auto* raw = toggle.get();
    buttons.push_back (std::move (toggle));
    return *raw;
}

juce::Slider& ZIRKPresetEditorComponent::addSlider (const char* name, double low, double high, int focus, const char* tooltip)
{
    auto slider = std::make_unique<ZIRKSlider> (name);
    // The step of 1 keeps the values whole, so the casts to int in sliderValueChanged() lose
    // nothing.
    slider->setRange (low, high, 1.0);
    slider->setSliderStyle (juce::Slider::IncDecButtons);
    // This is just a starting size for the value box; resized() replaces it with one that follows
    // the slider's bounds.
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 28, 20);
    slider->setTooltip (tooltip);
    slider->setExplicitFocusOrder (focus);
    slider->addListener (this);
    addAndMakeVisible (*slider);
    sliders.push_back (std::move (slider));
    return *sliders.back();
}

// Does nothing when there is no editor or it has no main component, so the callbacks can call it
// without checks of their own.
void ZIRKPresetEditorComponent::refreshMainComponent()
{
    if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
        main->updateAll();
}

// Pulls the state from the processor into the controls. Each setter is told not to notify: a
// notification would send the values back through the callbacks, which store presets, write the
// settings file and refresh the main component.
void ZIRKPresetEditorComponent::updateAll()
{
    if (processor == nullptr)
        return;
    const auto& record = processor->getPresetData().getCurrentPreset();
    presetName->setText (record.name, false);

    // The record's text is shown as it is first, so a category that matches no item in the loop
    // below still appears in the box.
    categoryBox->setText (record.category, juce::dontSendNotification);
    const auto code = record.category.substring (0, 2);
    // Finds the first item that begins with the category's first two characters, ignoring case. A
    // record holding "AB" would select an item "AB Example". comboBoxChanged() stores such a
    // two-character code, and this loop leads from it back to the full item.
    for (int i = 0; i < ZIRKPresetCategories::boxItems().size(); ++i)
        if (ZIRKPresetCategories::boxItems()[i].startsWithIgnoreCase (code))
        {
            categoryBox->setSelectedItemIndex (i, juce::dontSendNotification);
            break;
        }

    themeBox->setSelectedItemIndex (processor->getSkinIndex(), juce::dontSendNotification);
    fontSizeBox->setSelectedItemIndex (processor->getUIFontSize(), juce::dontSendNotification);
    disableGFX->setToggleState (processor->isOpenGLDisabled(), juce::dontSendNotification);
    wtModeBox->setSelectedItemIndex (processor->getWTmode(), juce::dontSendNotification);
    mpeModeBox->setSelectedItemIndex (processor->getMPEMode(), juce::dontSendNotification);
    permaLinkBox->setSelectedItemIndex (processor->getModWheelPermaLink(), juce::dontSendNotification);
    // Selecting the item a box already shows changes nothing, so the boxes are repainted
    // explicitly to pick up a new theme or font size.
    for (auto* box : { themeBox, fontSizeBox, wtModeBox, mpeModeBox, permaLinkBox })
        box->repaint();

    // JUCE leaves the editor alone when the new text equals the old, so a refresh caused by the
    // user's own typing doesn't disturb the caret.
    presetAuthor->setText (record.author, false);
    presetTag->setText (record.tags, false);
    presetComments->setText (record.comments, false);
    presetMPE->setToggleState (record.mpePreset, juce::dontSendNotification);
    bendRange->setValue (record.mpeBendRange, juce::dontSendNotification);
    keyLayout->setText (processor->getMidiKeyboardCharLayout(), false);
    baseOctave->setValue (processor->getMidiKeyboardBaseOctave(), juce::dontSendNotification);
    presetFolder->setText (processor->getPresetRootFolderSetting(), false);
    wavetableFolder->setText (processor->getWavetableRootFolder(), false);
    wavFolder->setText (processor->getWavRootFolder(), false);
    pluginWidth->setText (juce::String (processor->getPluginWidth()), false);
    pluginHeight->setText (juce::String (processor->getPluginHeight()), false);
    tuning->setText (processor->getUserTuningFile(), false);

    if (auto* theme = processor->getCurrentZIRKLookAndFeel())
        for (auto& f : fields)
        {
            // setFont() governs text inserted later, and applyFontToAllText() restyles what is
            // already there. Both are needed, because a theme change often comes with unchanged
            // text. The colours below are handled in the same two ways.
            const auto font = theme->getTextEditorFont (*f);
            f->setFont (font);
            f->applyFontToAllText (font);
            const auto text = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::textBoxTextColourId);
            f->setColour (juce::TextEditor::textColourId, text);
            f->applyColourToAllText (text);
            f->setColour (juce::TextEditor::backgroundColourId,
                          ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::textBoxBackgroundColourId));
        }
}

// JUCE calls this when the look-and-feel changes. Fonts and colours are set on the fields
// individually, so without updateAll() they would keep the old theme.
void ZIRKPresetEditorComponent::lookAndFeelChanged()
{
    updateAll();
    repaint();
}

void ZIRKPresetEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    const float w = (float) getWidth(), h = (float) getHeight();
    // A linear gradient between two points just outside opposite corners. On a page of 880 x 735
    // it runs from (-35, -11) to (898, 750), so neither end colour is reached exactly at a corner.
    g.setGradientFill (juce::ColourGradient (
        ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::presetEditorBackgroundFromColourId), (float) near (-0.04f * w),
        (float) near (-0.0154f * h), ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::presetEditorBackgroundToColourId),
        (float) near (1.02f * w), (float) near (1.02f * h), false));
    g.fillAll();
}

// Places the controls by fractions of the page, so the layout scales with it, and then refreshes
// their contents. The constructor must have created the controls before the first call, as their
// pointers are used unchecked.
void ZIRKPresetEditorComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto set = [w, h] (juce::Component& c, float x, float y, float fw, float fh)
    { c.setBounds (near (x * w), near (y * h), near (fw * w), near (fh * h)); };

    set (*presetGroup, 0.01f, 0.0139f, 0.98f, 0.3478f);
    set (*settingsGroup, 0.01f, 0.3791f, 0.98f, 0.6087f);
    // On a page of 880 x 735 the first label starts at 26 and is 113 wide. It ends at 139, ten
    // pixels before the field column at 149, and its right-aligned text sits close to its field.
    for (size_t i = 0; i < labels.size(); ++i)
        set (*labels[i], rows[i].x, rows[i].y, 0.1288f, 0.0191f);

    // Each kind of control has one height, as a fraction of the page. At a height of 735 they
    // become 18, 19, 22 and 23 pixels.
    const float fieldH = 0.0244f, comboH = 0.0261f, toggleH = 0.0296f, sliderH = 0.0313f;
    set (*presetName, 0.1688f, 0.0626f, 0.3038f, fieldH);
    set (*categoryBox, 0.1688f, 0.1043f, 0.1313f, comboH);
    set (*presetTag, 0.1688f, 0.1478f, 0.7812f, fieldH);
    set (*presetAuthor, 0.1688f, 0.1861f, 0.3013f, fieldH);
    set (*presetComments, 0.1688f, 0.2243f, 0.7812f, fieldH);
    set (*presetMPE, 0.165f, 0.2696f, 0.0213f, toggleH);
    set (*bendRange, 0.1688f, 0.3078f, 0.075f, sliderH);
    set (*presetFolder, 0.1688f, 0.4261f, 0.3912f, fieldH);
    set (*folderSelect, 0.6088f, 0.4261f, 0.16f, fieldH);
    set (*wavetableFolder, 0.1688f, 0.4644f, 0.3912f, fieldH);
    set (*folderWTSelect, 0.6088f, 0.4644f, 0.16f, fieldH);
    set (*wavFolder, 0.1688f, 0.5026f, 0.3912f, fieldH);
    set (*folderWavSelect, 0.6088f, 0.5026f, 0.16f, fieldH);
    set (*pluginWidth, 0.1688f, 0.5565f, 0.1313f, fieldH);
    set (*pluginHeight, 0.43f, 0.5565f, 0.1313f, fieldH);
    set (*currentSize, 0.6088f, 0.5583f, 0.16f, fieldH);
    set (*defaultSize, 0.79f, 0.5583f, 0.16f, fieldH);
    set (*themeBox, 0.1688f, 0.5948f, 0.23f, comboH);
    set (*fontSizeBox, 0.1688f, 0.633f, 0.1313f, comboH);
    set (*disableGFX, 0.165f, 0.6661f, 0.0213f, toggleH);
    set (*wtModeBox, 0.1688f, 0.7183f, 0.1313f, comboH);
    set (*mpeModeBox, 0.1688f, 0.7548f, 0.1313f, comboH);
    set (*tuning, 0.1688f, 0.8035f, 0.3912f, fieldH);
    set (*tuningSelect, 0.61f, 0.807f, 0.16f, fieldH);
    set (*tuningRemove, 0.79f, 0.8035f, 0.16f, fieldH);
    set (*permaLinkBox, 0.1688f, 0.84f, 0.23f, comboH);
    set (*keyLayout, 0.1688f, 0.8974f, 0.3912f, fieldH);
    set (*keyboardReset, 0.79f, 0.8974f, 0.16f, fieldH);
    set (*baseOctave, 0.1688f, 0.9339f, 0.075f, sliderH);
    // The value boxes grow with the page, as their buttons do (28 x 20 at the designed size).
    for (auto* slider : { bendRange, baseOctave })
    {
        // On a page of 880 x 735 a slider is 66 x 23, which gives a box of 28 x 20. The lower
        // limit of 1 keeps the box from vanishing while the page has no size or a very small one.
        const int boxWidth = juce::jmax (1, near (0.424f * (float) slider->getWidth()));
        const int boxHeight = juce::jmax (1, near (0.87f * (float) slider->getHeight()));
        // Setting the style rebuilds the box: only a changed size is set.
        if (slider->getTextBoxWidth() != boxWidth || slider->getTextBoxHeight() != boxHeight)
            slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, boxWidth, boxHeight);
    }
    maximizeButton->setBounds (ZIRKPanelParts::maximizeButtonBounds (getWidth(), getHeight()));
    // Comes last so that the theme's getTextEditorFont() is asked about fields that already have
    // their new bounds. It also brings the width and height fields up to date.
    updateAll();
}

// Runs on each text change, not just on Return. The preset fields alter a copy of the current
// record, which takes effect in setCurrentPreset(); the key layout takes its own way out, and
// other fields are ignored.
void ZIRKPresetEditorComponent::textEditorTextChanged (juce::TextEditor& field)
{
    if (processor == nullptr)
        return;
    auto& library = processor->getPresetData();
    auto record = library.getCurrentPreset();
    if (&field == presetName)
    {
        // The path is emptied with the name, so the dialogs' isRowCurrent() is false from the
        // first changed character and they can't write this sound into the old file.
        record.name = field.getText();
        // A renamed patch no longer is the file it came from.
        record.path = {};
    }
    else if (&field == presetAuthor)
        record.author = field.getText();
    else if (&field == presetTag)
        record.tags = field.getText();
    else if (&field == presetComments)
        record.comments = field.getText();
    else if (&field == keyLayout)
    {
        // The key layout belongs to the settings, not to the preset. It is saved at once, and the
        // return skips the preset update below.
        processor->setMidiKeyboardCharLayout (field.getText());
        processor->writeSettingsToFile();
        return;
    }
    else
        return;

    library.setCurrentPreset (record);
    processor->requestUIPresetBrowserUpdate();
    if (&field == presetName)
        refreshMainComponent();
}

void ZIRKPresetEditorComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (processor == nullptr)
        return;
    const int index = box->getSelectedItemIndex();
    if (box == categoryBox)
    {
        auto& library = processor->getPresetData();
        auto record = library.getCurrentPreset();
        // Keeps the first two characters of the item as the category code: "AB Example" is stored
        // as "AB". updateAll() uses the same length to find the item again.
        record.category = box->getText().substring (0, 2);
        library.setCurrentPreset (record);
        processor->requestUIPresetBrowserUpdate();
        refreshMainComponent();
    }
    else if (box == themeBox)
    {
        // An index of -1 means nothing is selected and is no valid theme.
        if (index < 0)
            return;
        // With an editor the change goes through it, so that the open window takes on the new
        // theme. Without one just the stored index is set. The settings are written after either
        // branch, when the new choice is in place.
        if (editor != nullptr)
            editor->setActiveLookAndFeel (index);
        else
            processor->setSkinIndex (index);
        processor->writeSettingsToFile();
        refreshMainComponent();
        if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
            main->repaint();
    }
    else if (box == wtModeBox)
    {
        // The comparison avoids writing the settings file when the value is already in use. The
        // boxes below follow the same rule.
        if (index != processor->getWTmode())
        {
            processor->setWTmode (index);
            processor->writeSettingsToFile();
        }
    }
    else if (box == fontSizeBox)
    {
        if (index != processor->getUIFontSize())
        {
            processor->setUIFontSize (index);
            processor->writeSettingsToFile();
        }
    }
    else if (box == mpeModeBox)
    {
        if (index != processor->getMPEMode())
        {
            // Keeps the mode within the three items, 0 to 2; a missing selection, -1, becomes 0,
            // "From preset".
            processor->setMPEMode (juce::jlimit (0, 2, index));
            processor->writeSettingsToFile();
        }
    }
    else if (box == permaLinkBox)
    {
        if (index != processor->getModWheelPermaLink())
        {
            processor->setModWheelPermaLink (index);
            processor->writeSettingsToFile();
        }
    }
}

void ZIRKPresetEditorComponent::sliderValueChanged (juce::Slider* slider)
{
    if (processor == nullptr)
        return;
    if (slider == bendRange)
    {
        auto& library = processor->getPresetData();
        auto record = library.getCurrentPreset();
        record.mpeBendRange = (int) slider->getValue();
        library.setCurrentPreset (record);
        processor->requestUIPresetBrowserUpdate();
        // The reset comes after the record is set, so the new bend range is already the current
        // one when the MIDI state starts over.
        processor->getEngine().getPoly().getSynthesiser().resetMidiState();
        refreshMainComponent();
    }
    else if (slider == baseOctave)
    {
        const int octave = (int) slider->getValue();
        processor->setMidiKeyboardBaseOctave (octave);
        auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
        // JUCE counts the key-press base octave from 0 to 10, while the slider runs from -2 to 8.
        // Adding 2 maps one range onto the other: -2 becomes 0, the default 2 becomes 4 and 8
        // becomes 10. Without a keyboard component the setting is still stored.
        if (auto* keyboard = main != nullptr ? main->getKeyboardComponent() : nullptr)
            keyboard->getMidiKeyboard().setKeyPressBaseOctave (octave + 2);
        processor->writeSettingsToFile();
    }
}

void ZIRKPresetEditorComponent::buttonClicked (juce::Button* button)
{
    if (processor == nullptr)
        return;
    if (button == maximizeButton.get())
        ZIRKPanelParts::toggleTabArea (editor);
    else if (button == folderSelect)
        openChooser (Chooser::presets);
    else if (button == folderWTSelect)
        openChooser (Chooser::wavetables);
    else if (button == folderWavSelect)
        openChooser (Chooser::samples);
    else if (button == tuningSelect)
        openChooser (Chooser::tuning);
    else if (button == currentSize)
    {
        if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
            main->showZoomMenu();
    }
    else if (button == defaultSize)
    {
        processor->setPluginSize (ZIRKAudioProcessor::defaultPluginWidth, ZIRKAudioProcessor::defaultPluginHeight);
        // The fields and the window take the size read back from the processor, not the constants,
        // so they agree with what it stored. The change message sent here has no effect, as
        // textEditorTextChanged() ignores these two fields.
        pluginWidth->setText (juce::String (processor->getPluginWidth()), true);
        pluginHeight->setText (juce::String (processor->getPluginHeight()), true);
        processor->writeSettingsToFile();
        if (editor != nullptr)
            editor->setSize (processor->getPluginWidth(), processor->getPluginHeight());
    }
    else if (button == disableGFX)
    {
        // JUCE flips a toggle before it reports the click, so the state read here is already the
        // new one. The same holds for the MPE toggle.
        processor->setOpenGLDisabled (disableGFX->getToggleState());
        processor->writeSettingsToFile();
        refreshMainComponent();
        if (editor != nullptr)
            editor->repaint();
    }
    else if (button == presetMPE)
    {
        auto& library = processor->getPresetData();
        auto record = library.getCurrentPreset();
        record.mpePreset = presetMPE->getToggleState();
        library.setCurrentPreset (record);
        processor->requestUIPresetBrowserUpdate();
        refreshMainComponent();
    }
    else if (button == tuningRemove)
    {
        processor->setUserTuningFile ({});
        processor->writeSettingsToFile();
        tuning->setText (processor->getUserTuningFile(), false);
    }
    else if (button == keyboardReset)
    {
        processor->setMidiKeyboardCharLayout (defaultKeyLayout);
        processor->setMidiKeyboardBaseOctave (2);
        processor->writeSettingsToFile();
        keyLayout->setText (processor->getMidiKeyboardCharLayout(), false);
        // The notification is wanted here: sliderValueChanged() passes the octave on to the
        // on-screen keyboard, which this branch doesn't touch itself. If the slider already stands
        // at the default, JUCE sends nothing.
        baseOctave->setValue (processor->getMidiKeyboardBaseOctave(), juce::sendNotificationAsync);
    }
}

// Gathers title, start folder, pattern and flags for one of four dialogs, launches it and returns
// before the user has chosen. The processor must not be null; buttonClicked() has checked it.
void ZIRKPresetEditorComponent::openChooser (Chooser which)
{
    juce::String title, start, patterns = "*.";
    int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    switch (which)
    {
        case Chooser::presets:
            title = TRANS ("Choose root folder for user presets. All subfolders will be scanned for .znp files.");
            start = processor->getPresetRootFolderSetting();
            break;
        case Chooser::wavetables:
            title = TRANS ("Choose root folder for wavetables. All subfolders will be scanned for .wav and .aif files.");
            start = processor->getWavetableRootFolder();
            break;
        case Chooser::samples:
            title = TRANS ("Choose root folder for sample. All subfolders will be scanned for .wav and .aif files.");
            start = processor->getWavRootFolder();
            break;
        case Chooser::tuning:
            title = "Choose AnaMark .tun tuning file.";
            start = getInstallationFolder();
            patterns = "*.tun";
            flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
            break;
    }
    // A setting may list several folders: the dialog starts in the first.
    juce::File location;
    for (auto part : juce::StringArray::fromTokens (start, ";", "\""))
    {
        // Splitting keeps the quotes, which protect a semicolon inside a path. Blanks go first, as
        // unquoted() strips quotes just at the very ends: a part ' "/a;b"' becomes /a;b. Parts
        // that aren't absolute paths are skipped, and if none qualifies the location stays an
        // empty file.
        part = part.trim().unquoted();
        if (juce::File::isAbsolutePath (part))
        {
            location = juce::File (part);
            break;
        }
    }
    // The chooser is a member because launchAsync() returns at once and the object has to live
    // until the dialog ends. Opening another one replaces the one before.
    fileChooser = std::make_unique<ZIRKFileChooser> (title, location, patterns);
    // The page may be deleted while the dialog is open. The safe pointer then turns null and the
    // result is dropped; a captured this would dangle.
    juce::Component::SafePointer<ZIRKPresetEditorComponent> safeThis (this);
    fileChooser->launchAsync (flags,
                              [safeThis, which] (const ZIRKFileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->chooserFinished (which, chooser.getResult());
                              });
}

void ZIRKPresetEditorComponent::chooserFinished (Chooser which, const juce::File& result)
{
    if (processor == nullptr)
        return;
    // A dismissed dialog yields an empty file, so the folder cases change nothing. The text fields
    // are still set again from the processor, so they show the setting in force either way.
    const bool folder = result != juce::File() && result.isDirectory();
    switch (which)
    {
        case Chooser::presets:
            if (folder)
            {
                // The box is asynchronous and doesn't hold up the code: the folder is changed and
                // the presets are reloaded without waiting for the user to close it.
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {},
                                                        TRANS ("Preset root folder changed and user presets are reloaded."),
                                                        {}, folderSelect);
                // setRootFolders() takes all three roots in the order presets, wavetables,
                // samples. The two that aren't being changed are passed back as they are, or they
                // would be lost.
                processor->setRootFolders (result.getFullPathName(), processor->getWavetableRootFolder(),
                                           processor->getWavRootFolder());
                processor->writeSettingsToFile();
                // Comes after the new root is set, since a reload before that would still work
                // with the old folder. The other folder cases need no preset reload.
                processor->getPresetData().reloadPresetArray (false);
            }
            presetFolder->setText (processor->getPresetRootFolderSetting(), false);
            break;
        case Chooser::wavetables:
            if (folder)
            {
                processor->setRootFolders (processor->getPresetRootFolderSetting(), result.getFullPathName(),
                                           processor->getWavRootFolder());
                processor->writeSettingsToFile();
            }
            wavetableFolder->setText (processor->getWavetableRootFolder(), false);
            break;
        case Chooser::samples:
            if (folder)
            {
                processor->setRootFolders (processor->getPresetRootFolderSetting(), processor->getWavetableRootFolder(),
                                           result.getFullPathName());
                processor->writeSettingsToFile();
            }
            wavFolder->setText (processor->getWavRootFolder(), false);
            break;
        case Chooser::tuning:
            // A dismissed dialog keeps the tuning the user had.
            if (result != juce::File() && result.existsAsFile())
            {
                processor->setUserTuningFile (result.getFullPathName());
                processor->writeSettingsToFile();
            }
            tuning->setText (processor->getUserTuningFile(), false);
            break;
    }
}
