/*
 * Builds the wavetable editor's toolbar and routes its input. Small factories make each kind of
 * control, add it as a child and hand ownership back; the constructor then registers the editor
 * component as listener for the buttons and knobs. The drop-down lists report to this class, whose
 * comboBoxChanged() passes mode choices on, and updateModeComboBoxes() goes the other way, from
 * stored modes to lists. Positions are fractions of the header's size, held partly in tables
 * matched by knob order and caption text, and resized() turns them into pixels.
 */
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"

#include <cmath>
#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorIcons.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;
using ZIRKPanelParts::near;

namespace
{
// One knob and its caption, both placed by the fraction of the header's width where they begin.
// The heights and the y positions are the same for all eleven, so resized() holds them instead.
struct KnobPlace
{
    const char* caption;
    float knobX, captionX;
};

// Operation order: level, phase, freq, fmod, bits, offset, bend, bloat, smooth, clean, connect.
const KnobPlace knobPlaces[11] = {
    { "LEVEL", 0.17f, 0.1537f },   { "PHASE", 0.2175f, 0.2013f },  { "FREQ", 0.265f, 0.2475f },
    { "FMOD", 0.3113f, 0.295f },   { "BITS", 0.3588f, 0.34f },     { "OFFSET", 0.4062f, 0.3887f },
    { "BEND", 0.4537f, 0.4375f },  { "BLOAT", 0.5012f, 0.4825f },  { "SMOOTH", 0.5475f, 0.5312f },
    { "CLEAN", 0.595f, 0.5825f },  { "CNECT", 0.6425f, 0.63f },
};

// A caption that doesn't belong to a knob. The text is the key: addCaption() takes the
// justification from the matching entry and resized() takes the bounds, as fractions of the
// header's width and height.
struct CaptionPlace
{
    const char* text;
    bool left; // centred left, else centred right
    float x, y, w, h;
};

// Texts are compared exactly, so the line break in "OSC D\n" has to appear here and in the
// addCaption() call alike. If one lost it, the caption would find no entry and get no bounds.
const CaptionPlace captionPlaces[] = {
    { "OSC A", true, 0.0238f, 0.3333f, 0.0788f, 0.125f },    { "OSC B", true, 0.0238f, 0.5312f, 0.0788f, 0.125f },
    { "OSC C", true, 0.1013f, 0.3333f, 0.0788f, 0.125f },    { "OSC D\n", true, 0.1013f, 0.5312f, 0.0788f, 0.125f },
    { "TABLE", false, 0.1437f, 0.0625f, 0.09f, 0.125f },     { "SNAP", true, 0.5025f, 0.0625f, 0.0775f, 0.125f },
    { "STRETCH", true, 0.5663f, 0.0625f, 0.0775f, 0.125f },  { "SOLO", true, 0.9275f, 0.0625f, 0.0775f, 0.125f },
};

const juce::Font captionFont()
{
    return juce::Font ("Code Pro Demo", 11.0f, juce::Font::plain).withTypefaceStyle ("Regular");
}

// Shared by the captions and the position label. Editing is switched off for single and double
// clicks, so the text changes through code alone.
void styleLabel (juce::Label& label, juce::Justification justification, juce::Colour text)
{
    label.setFont (captionFont());
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, text);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}
} // namespace

// The order matters here: children first, then listeners and parameter binding, then ranges'
// defaults and starting values, and last the size, because setSize() runs resized(), which touches
// nearly every control. Starting values are set without notification, so building the toolbar
// doesn't trigger edits of the wavetable.
ZIRKWaveTableEditorViewHeader::ZIRKWaveTableEditorViewHeader (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p,
                                                              ZIRKWaveTableEditorComponent* c)
    : editor (e), processor (p), editorComponent (c)
{
    addCaption ("OSC D\n");
    addCaption ("OSC C");
    addCaption ("OSC A");
    addCaption ("OSC B");

    c_Phase = makeKnob ("c_Phase", -100.0, 100.0, 0.001, "Change phase of selection");
    addCaption ("LEVEL");
    addCaption ("PHASE");
    c_Freq = makeKnob ("c_Freq", -4.0, 4.0, 0.001, "Change frequency of selection");
    addCaption ("FREQ");
    c_Offset = makeKnob ("c_Offset", -100.0, 100.0, 0.001, "Change DC offset of selection");
    c_bitDepth = makeKnob ("c_bitDepth", 1.0, 32.0, 1.0, "Change bit depth of selection");
    addCaption ("BITS");
    addCaption ("OFFSET");
    c_Smooth = makeKnob ("c_Smooth", 0.0, 100.0, 0.001, "Smooth selection");
    addCaption ("SMOOTH");
    c_Clean = makeKnob ("c_Clean", 0.0, 100.0, 0.001, "Clean selection (start and end of cycle)");
    addCaption ("CLEAN");

    c_oscA = makeSwitch ("c_oscA", nullptr);
    c_oscB = makeSwitch ("c_oscB", nullptr);
    c_oscC = makeSwitch ("c_oscC", nullptr);
    c_oscD = makeSwitch ("c_oscD", nullptr);
    c_oscA->setConnectedEdges (juce::Button::ConnectedOnBottom);
    c_oscB->setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    c_oscC->setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    c_oscD->setConnectedEdges (juce::Button::ConnectedOnTop);
    // A shared radio group among children of one parent lets JUCE switch the other three off when
    // one is switched on, so exactly one bank is selected after the constructor has turned on
    // c_oscA.
    for (auto* bank : { c_oscA.get(), c_oscB.get(), c_oscC.get(), c_oscD.get() })
        bank->setRadioGroupId (11);

    m_iWTEditorZoom = std::make_unique<ZIRKParameterSlider> ("m_iWTEditorZoom");
    addAndMakeVisible (*m_iWTEditorZoom);
    m_iWTEditorZoom->setTooltip ("Zoom frequency domain display");
    m_iWTEditorZoom->setExplicitFocusOrder (1);
    m_iWTEditorZoom->setRange (1.0, 16.0, 1.0);
    m_iWTEditorZoom->setSliderStyle (juce::Slider::IncDecButtons);
    m_iWTEditorZoom->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 28, 20);

    c_wtName = std::make_unique<juce::TextEditor> ("c_wtName ");
    addAndMakeVisible (*c_wtName);
    c_wtName->setMultiLine (false, false);
    c_wtName->setReturnKeyStartsNewLine (false);
    c_wtName->setReadOnly (false);
    c_wtName->setScrollbarsShown (false);
    c_wtName->setCaretVisible (true);
    c_wtName->setPopupMenuEnabled (true);
    // The field starts empty and silent; the false keeps listeners from hearing of a text change.
    c_wtName->setText ({}, false);
    addCaption ("TABLE");

    c_FreqMod = makeKnob ("c_FreqMod", 0.0, 20.0, 0.001, "Frequency modulation of selection");
    addCaption ("FMOD");
    c_genMax = makeKnob ("c_genMax", 0.0, 100.0, 0.001, "Maximum modulation value of generation");
    c_genMax->addListener (this);
    c_Bend = makeKnob ("c_Bend", -100.0, 100.0, 0.001, "Bend selection");
    addCaption ("BEND");
    c_Bloat = makeKnob ("c_Bloat", -100.0, 100.0, 0.001, "Inflate selection");
    addCaption ("BLOAT");
    c_Level = makeKnob ("c_Level", -100.0, 100.0, 0.01, "Change level of selection");

    c_iconSelectAll = makeIcon ("c_iconSelectAll", "Select all positions and whole wavetable");
    c_iconAddPos = makeIcon ("c_iconAddPos", "Add position after selected position");
    c_iconDelPos = makeIcon ("c_iconDelPos", "Delete multiselected positions");
    c_iconPaste = makeIcon ("c_iconPaste", "Insert multiselected positions");
    c_iconDuplicate = makeIcon ("c_iconDuplicate", "Duplicate multiselected positions");
    c_iconThinOut = makeIcon ("c_iconThinOut", "Delete even positions in  multiselection");
    c_iconNormalize = makeIcon ("c_iconNormalize", "Normalize selected positions");
    c_iconCopy = makeIcon ("c_iconCopy", "Copy multiselected positions");
    c_iconSine = makeIcon ("c_iconSine", "Initialize  selection of position with sine wave");
    c_iconHalfSine = makeIcon ("c_iconHalfSine", "Initialize  selection of position with half (upper) sine wave");
    c_iconTriangle = makeIcon ("c_iconTriangle", "Initialize  selection of position with triangle wave");
    c_iconZeros = makeIcon ("c_iconZeros", "Initialize selection of position with zeros");
    c_iconSaw = makeIcon ("c_iconSaw", "Initialize  selection of position with sawtooth wave");
    c_iconSquare = makeIcon ("c_iconSquare", "Initialize  selection of position with square / pulse wave");
    c_iconRamp = makeIcon ("c_iconRamp", "Initialize  selection of position with ramp");
    c_iconRandom = makeIcon ("c_iconRandom", "Initialize  selection of position with random wave");
    c_iconSinc = makeIcon ("c_iconSinc", "Initialize  selection of position with sinc wave");
    c_iconReverse = makeIcon ("c_iconReverse", "Reverse selection of position");
    c_iconInvert = makeIcon ("c_iconInvert", "Invert selection of position");
    c_iconClearWT = makeIcon ("c_iconClearWT", "Clear wavetable");
    c_iconLoadWT = makeIcon ("c_iconLoadWT", "Load wavetable");
    c_iconArcConnect = makeIcon ("c_iconArcConnect",
                                 "Draw arc from first value of selection to last value of selection in postion");
    c_iconRampConnect = makeIcon ("c_iconRampConnect",
                                  "Draw ramp from first value of selection to last value of selection in postion");
    c_iconSave = makeIcon ("c_iconSave", "Save wavetable to file");

    c_applyOptions = makeList ("c_applyOptions", "Option that shall be applied from begin to end of multi selection",
                               { "Interpolation", "Amplitude Modulation", "Mix In", "Convolution", "Time > Frequency",
                                 "Frequency > Time", "Normalize (Table)", "Normalize (Each)" });
    c_generationOptions = makeList ("c_generationOptions", "Option that shall be generated",
                                    { "HardSync", "Pulse Mod (PWM)", "Frequency Mod (FM)", "Bloat", "Bend",
                                      "Formants (Male)", "Formants (Female)", "Harmonic Morph", "Harmonic Reduce",
                                      "Highpass Filter", "Lowpass Filter", "Lowpass Soft", "Bandpass Filter",
                                      "Pulse Filter", "Comb Filter" });
    c_iconApply = makeIcon ("c_iconApply", "Apply option from begin to end of multi selection");
    c_iconGenerate = makeIcon ("c_iconGenerate", "Generate wavetable per option based on selected single cycle");
    c_Connect = makeKnob ("c_Connect", -100.0, 100.0, 0.001,
                          "Connect start value of selection with end value of selection with arc or ramp ");
    addCaption ("CNECT");
    c_applyMax = makeKnob ("c_applyMax", 0.0, 100.0, 0.001, "Maximum modulation value for applied modulation");
    c_applyMax->addListener (this);

    c_WTableNext = std::make_unique<juce::TextButton> ("c_WTableNext");
    addAndMakeVisible (*c_WTableNext);
    c_WTableNext->setTooltip ("Load next wavetable");
    c_WTableNext->setButtonText (">");
    c_WTablePrevious = std::make_unique<juce::TextButton> ("c_WTablePrevious");
    addAndMakeVisible (*c_WTablePrevious);
    c_WTablePrevious->setTooltip ("Load previous wavetable");
    c_WTablePrevious->setButtonText ("<");
    addCaption ("SOLO");
    c_soloSelection = makeSwitch ("c_soloSelection", "Only play the selected wavetable positions in oscillator");

    // An entry's place in the four mode lists is the number that is stored or passed to the editor
    // component: "No Grid" is 0, "4x4" is 1, "8x8" is 2. Inserting or reordering entries would
    // change what an already stored number selects.
    c_gridMode = makeList ("c_gridMode", "Grid mode in wavetable editor",
                           { "No Grid", "4x4", "8x8", "16x16", "32x32", "64x64", "128x128" });
    c_drawMode = makeList ("c_drawMode", "Draw mode in wavetable editor", { "Select", "Line/Arc", "Draw" });
    c_binMode = makeList ("c_binMode", "Bin mode for editing frequency domain", { "Clip", "Normalize" });
    c_binEditMode = makeList ("c_binEditMode", "Bin edit mode for editing frequency domain",
                              { "SingleBin", "Every2nd", "Every3rd", "Pile", "DragShift", "DragStretch" });

    c_iconSampleHold = makeIcon ("c_iconSampleHold", "Initialize  selection of position with sample and hold wave");
    // Shows a bare dash until setPositionLabel() is first called.
    c_positionLabel = std::make_unique<juce::Label> ("c_positionLabel", "-");
    addAndMakeVisible (*c_positionLabel);
    styleLabel (*c_positionLabel, juce::Justification::centred, juce::Colour (0xffa4a4a4));
    addCaption ("SNAP");
    c_iconMaximizeEditor = ZIRKPanelParts::makeMaximizeButton (processor);
    addAndMakeVisible (*c_iconMaximizeEditor);
    c_snap = makeSwitch ("c_snap", "Snap editor functions to zero crossings");
    c_stretch = makeSwitch ("c_stretch", "Stretch editor functions to zero crossings");
    addCaption ("STRETCH");
    c_iconRecordWT = makeIcon ("c_iconRecordWT", "Record single cycle changes into wavetable");

    const char* zoomSvg = ZIRKWaveTableEditorIcons::zoomInSvg();
    // Parsed once here and drawn by paint(), not added as a child, so it takes no mouse clicks.
    // The result is null if the SVG can't be parsed, which is why paint() tests it.
    zoomIn = juce::Drawable::createFromImageData (zoomSvg, std::strlen (zoomSvg));

    m_iWTEditorZoom->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    m_iWTEditorZoom->setTextBoxIsEditable (true);

    if (editorComponent != nullptr)
    {
        m_iWTEditorZoom->addListener (editorComponent);
        // A button has to be named in this list for its clicks to reach the editor component. The
        // record icon and the four OSC switches are registered further down instead.
        for (auto* b : std::initializer_list<juce::Button*> {
                 c_iconSelectAll.get(), c_iconAddPos.get(), c_iconDelPos.get(), c_iconPaste.get(),
                 c_iconDuplicate.get(), c_iconThinOut.get(), c_iconNormalize.get(), c_iconCopy.get(),
                 c_iconSine.get(), c_iconHalfSine.get(), c_iconTriangle.get(), c_iconZeros.get(), c_iconSaw.get(),
                 c_iconSquare.get(), c_iconRamp.get(), c_iconRandom.get(), c_iconSinc.get(), c_iconReverse.get(),
                 c_iconInvert.get(), c_iconClearWT.get(), c_iconLoadWT.get(), c_iconArcConnect.get(),
                 c_iconRampConnect.get(), c_iconSave.get(), c_iconApply.get(), c_iconGenerate.get(),
                 c_iconSampleHold.get(), c_iconMaximizeEditor.get(), c_WTableNext.get(), c_WTablePrevious.get(),
                 c_soloSelection.get(), c_snap.get(), c_stretch.get() })
            b->addListener (editorComponent);
    }

    // The binding is handed the whole component, so it comes after the controls have been made and
    // added.
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);

    c_genMax->setDefaultValue (100.0f);
    // A skew below 1 gives the low values more of the knob's travel: with 0.42 on a range of 0 to
    // 100, the middle of the travel is about 19 instead of 50.
    c_genMax->setSkewFactor (0.42);
    c_applyMax->setDefaultValue (100.0f);
    c_applyMax->setSkewFactor (0.42);
    c_bitDepth->setDefaultValue (32.0f);
    // The skew is stronger here because the low bit depths differ most. On the range 1 to 32, half
    // travel gives about 2.3, which the step of 1 rounds to 2.
    c_bitDepth->setSkewFactor (0.22);
    // Each knob starts at the value its reset returns to.
    for (auto* knob : getTransformKnobs())
        knob->setValue (knob->getDefaultValue(), juce::dontSendNotification);
    // These two knobs set a maximum for generating and applying and aren't part of
    // getTransformKnobs(), so the loop above doesn't reach them.
    c_genMax->setValue (100.0, juce::dontSendNotification);
    c_applyMax->setValue (100.0, juce::dontSendNotification);

    // Without an editor there is no theme, and the field keeps JUCE's default font.
    if (auto* theme = getTheme())
        c_wtName->applyFontToAllText (theme->getRegularFont(), true);
    if (editorComponent != nullptr)
        c_wtName->addListener (editorComponent);
    c_wtName->setComponentID ("textEditor");
    // The lambda holds a plain this pointer, so the destructor clears it before the field goes.
    c_wtName->onTextChange = [this] { refreshNameFieldFont(); };

    // The eleven transform knobs plus the two maximum knobs. A knob left out would still turn on
    // screen, but its changes would not reach the editor component.
    for (auto* knob : { c_genMax.get(), c_applyMax.get(), c_Bend.get(), c_Bloat.get(), c_Phase.get(), c_Level.get(),
                        c_Freq.get(), c_FreqMod.get(), c_bitDepth.get(), c_Offset.get(), c_Smooth.get(), c_Clean.get(),
                        c_Connect.get() })
    {
        knob->setAudioProcessor (processor);
        if (editorComponent != nullptr)
            knob->addListener (editorComponent);
    }

    c_iconRecordWT->setAudioProcessor (processor);
    if (editorComponent != nullptr)
    {
        c_iconRecordWT->addListener (editorComponent);
        for (auto* bank : { c_oscA.get(), c_oscB.get(), c_oscC.get(), c_oscD.get() })
            bank->addListener (editorComponent);
    }

    // Selecting the first entry silently keeps comboBoxChanged() from running, which would
    // otherwise overwrite the processor's stored modes with 0. The stored choices appear when
    // updateModeComboBoxes() is called.
    for (auto* list : { c_applyOptions.get(), c_generationOptions.get(), c_drawMode.get(), c_gridMode.get(),
                        c_binEditMode.get(), c_binMode.get() })
        list->setSelectedItemIndex (0, juce::dontSendNotification);

    setOpaque (true);
    // Runs resized() immediately, so each control that is placed there must exist by now.
    setSize (800, 96);

    // The editor component ignores this click: it does not hold its view yet.
    c_oscA->setToggleState (true, juce::sendNotification);
}

ZIRKWaveTableEditorViewHeader::~ZIRKWaveTableEditorViewHeader()
{
    // Has to come before c_wtName is reset: if a look and feel was set, clearing it calls
    // lookAndFeelChanged(), which uses the field without a null check.
    setLookAndFeel (nullptr);
    c_wtName->onTextChange = nullptr;
    captions.clear();
    c_Phase.reset(); c_Freq.reset(); c_Offset.reset(); c_bitDepth.reset(); c_Smooth.reset(); c_Clean.reset();
    c_oscA.reset(); c_oscB.reset(); c_oscC.reset(); c_oscD.reset();
    m_iWTEditorZoom.reset();
    c_wtName.reset();
    c_FreqMod.reset(); c_genMax.reset(); c_Bend.reset(); c_Bloat.reset(); c_Level.reset();
    // The list holds the addresses of the owning pointers, so reset() empties the members
    // themselves. Deleting a child also takes it out of this component, so no dangling child is
    // left behind.
    for (auto* icon : { &c_iconSelectAll, &c_iconAddPos, &c_iconDelPos, &c_iconPaste, &c_iconDuplicate, &c_iconThinOut,
                        &c_iconNormalize, &c_iconCopy, &c_iconSine, &c_iconHalfSine, &c_iconTriangle, &c_iconZeros,
                        &c_iconSaw, &c_iconSquare, &c_iconRamp, &c_iconRandom, &c_iconSinc, &c_iconReverse,
                        &c_iconInvert, &c_iconClearWT, &c_iconLoadWT, &c_iconArcConnect, &c_iconRampConnect,
                        &c_iconSave })
        icon->reset();
    c_applyOptions.reset(); c_generationOptions.reset();
    c_iconApply.reset(); c_iconGenerate.reset();
    c_Connect.reset(); c_applyMax.reset();
    c_WTableNext.reset(); c_WTablePrevious.reset();
    c_soloSelection.reset();
    c_gridMode.reset(); c_drawMode.reset(); c_binMode.reset(); c_binEditMode.reset();
    c_iconSampleHold.reset();
    c_positionLabel.reset();
    c_iconMaximizeEditor.reset();
    c_snap.reset(); c_stretch.reset();
    c_iconRecordWT.reset();
    zoomIn.reset();
}

// Null without an editor, so callers test the result before they use it.
ZIRKLookAndFeel* ZIRKWaveTableEditorViewHeader::getTheme() const
{
    return editor != nullptr ? editor->getCurrentTheme() : nullptr;
}

// Captions start out centred, which is what the knob captions keep; those found in captionPlaces
// change to left or right. The returned reference stays valid while more captions are added,
// because the vector moves its owning pointers and not the labels, and ends when the destructor
// clears the list.
juce::Label& ZIRKWaveTableEditorViewHeader::addCaption (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    addAndMakeVisible (*label);
    styleLabel (*label, juce::Justification::centred, juce::Colour (0xffe2e2e2));
    // "OSC A" becomes left-aligned so that it starts beside its switch, and "TABLE" right-aligned
    // so that it ends against the name field.
    for (const auto& place : captionPlaces)
        if (text == place.text)
            label->setJustificationType (place.left ? juce::Justification::centredLeft : juce::Justification::centredRight);
    captions.push_back (std::move (label));
    return *captions.back();
}

// The knob is already a visible child when it is returned, but the caller owns it: dropping the
// result would delete it and remove it from the toolbar. Defaults and skew are left to the
// constructor, which sets them for the knobs that need them.
std::unique_ptr<ZIRKSlider> ZIRKWaveTableEditorViewHeader::makeKnob (const char* name, double min, double max,
                                                                   double step, const char* tooltip)
{
    auto knob = std::make_unique<ZIRKSlider> (name);
    addAndMakeVisible (*knob);
    knob->setTooltip (tooltip);
    knob->setRange (min, max, step);
    ZIRKPanelParts::styleKnob (*knob);
    return knob;
}

std::unique_ptr<ZIRKDrawableButton> ZIRKWaveTableEditorViewHeader::makeIcon (const char* name, const char* tooltip)
{
    // The component name is also the key to the artwork, so renaming an icon means renaming its
    // SVG entry too. strlen() needs a zero-terminated string here, never a null pointer.
    const char* svg = ZIRKWaveTableEditorIcons::svgFor (name);
    auto icon = std::make_unique<ZIRKDrawableButton> (name, svg, std::strlen (svg), tooltip);
    addAndMakeVisible (*icon);
    icon->setName (name);
    return icon;
}

// Each list reports to this class, including the apply and generate lists, for which
// comboBoxChanged() has no branch: choosing an entry there does nothing until something reads the
// selection.
std::unique_ptr<ZIRKComboBox> ZIRKWaveTableEditorViewHeader::makeList (const char* name, const char* tooltip,
                                                                     const juce::StringArray& items)
{
    auto list = std::make_unique<ZIRKComboBox> (name);
    addAndMakeVisible (*list);
    list->setTooltip (tooltip);
    list->setExplicitFocusOrder (1);
    list->setEditableText (false);
    list->setJustificationType (juce::Justification::centredLeft);
    list->setTextWhenNothingSelected ({});
    list->setTextWhenNoChoicesAvailable ("(no choices)");
    // Ids count from 1 because JUCE keeps id 0 for "nothing selected". An entry's id is therefore
    // its index plus one: "8x8" has index 2 and id 3.
    list->addItemList (items, 1);
    list->addListener (this);
    return list;
}

// Passing a null tooltip leaves the switch without one, as for the OSC switches.
std::unique_ptr<juce::ToggleButton> ZIRKWaveTableEditorViewHeader::makeSwitch (const char* name, const char* tooltip)
{
    auto button = std::make_unique<juce::ToggleButton> (name);
    addAndMakeVisible (*button);
    if (tooltip != nullptr)
        button->setTooltip (tooltip);
    // JUCE uses the constructor's name as the button text as well. This clears the text and leaves
    // the component name, since the visible captions are separate labels.
    button->setButtonText ({});
    return button;
}

// The order must match knobPlaces, because resized() pairs the two by index; swapping two knobs
// here would put each above the other's caption.
std::array<ZIRKSlider*, 11> ZIRKWaveTableEditorViewHeader::getTransformKnobs() const
{
    return { c_Level.get(), c_Phase.get(), c_Freq.get(), c_FreqMod.get(), c_bitDepth.get(), c_Offset.get(),
             c_Bend.get(),  c_Bloat.get(), c_Smooth.get(), c_Clean.get(), c_Connect.get() };
}

// Takes zero-based positions and shows them counted from one: first 0, last 3 and count 8 give
// "1-4/8". The count is shown as it is.
void ZIRKWaveTableEditorViewHeader::setPositionLabel (int first, int last, int count)
{
    c_positionLabel->setText (juce::String (first + 1) + "-" + juce::String (last + 1) + "/" + juce::String (count),
                              juce::dontSendNotification);
}

void ZIRKWaveTableEditorViewHeader::updateModeComboBoxes()
{
    if (processor == nullptr)
        return;
    using Mode = ZIRKAudioProcessor::WTEditorMode;
    const std::pair<ZIRKComboBox*, Mode> lists[] = {
        { c_gridMode.get(), Mode::grid },
        { c_drawMode.get(), Mode::draw },
        { c_binMode.get(), Mode::bin },
        { c_binEditMode.get(), Mode::binEdit },
    };
    // The stored mode is an index, so getItemId() turns it into the id that setSelectedId() wants:
    // a stored 2 selects id 3. The notification comes later, through comboBoxChanged(), where the
    // grid and draw branches compare against the stored mode and so don't redraw for a value that
    // was merely read back.
    for (auto& [list, mode] : lists)
        list->setSelectedId (list->getItemId (processor->wtEditorMode (mode)), juce::sendNotificationAsync);
}

void ZIRKWaveTableEditorViewHeader::comboBoxChanged (juce::ComboBox* box)
{
    // The mode branches need both the processor and the editor component, so without either one a
    // choice changes just the list.
    if (processor == nullptr || editorComponent == nullptr)
        return;
    using Mode = ZIRKAudioProcessor::WTEditorMode;
    const int index = box->getSelectedItemIndex();
    auto* oscilloscope = editorComponent->getEditorOscilloscope();

    if (box == c_gridMode.get())
    {
        // A reference into the processor, so the assignment below changes the stored mode itself.
        // Leaving early on an equal index avoids a redraw and a settings write when
        // updateModeComboBoxes() echoes the stored value.
        auto& stored = processor->wtEditorMode (Mode::grid);
        if (index == stored)
            return;
        stored = index;
        if (oscilloscope != nullptr)
            oscilloscope->updateContent (true);
        // Until the processor reports that it is initialised, the new grid mode is kept in memory
        // without a write to the settings file.
        if (processor->isInitialised())
            processor->writeSettingsToFileAsync();
    }
    else if (box == c_drawMode.get())
    {
        // Compared before setDrawMode() is called, so that a stored mode updated there can't hide
        // the change. The editor component is told in either case; the oscilloscope is refreshed
        // just for a real change.
        const bool changed = processor->wtEditorMode (Mode::draw) != index;
        editorComponent->setDrawMode (index);
        if (changed && oscilloscope != nullptr)
            oscilloscope->updateContent (true);
    }
    else if (box == c_binMode.get())
        editorComponent->setBinMode (index);
    else if (box == c_binEditMode.get())
        editorComponent->setBinEditMode (index);
}

// Called on typing, resizing and a change of look and feel. The theme is given the field itself,
// so the font it picks can depend on the field's current state.
void ZIRKWaveTableEditorViewHeader::refreshNameFieldFont()
{
    if (auto* theme = getTheme())
    {
        const auto font = theme->getTextEditorFont (*c_wtName);
        // Applying a font repaints the field: only a changed font is applied.
        if (c_wtName->getFont() != font)
            c_wtName->applyFontToAllText (font, true);
    }
}

void ZIRKWaveTableEditorViewHeader::lookAndFeelChanged()
{
    refreshNameFieldFont();
    if (auto* theme = getTheme())
    {
        // The text colour is applied to the characters already in the field, and true makes it the
        // colour for later typing as well. Setting the colour id alone would leave existing text
        // as it was.
        c_wtName->applyColourToAllText (theme->findZIRKColour (ZIRKColours::textBoxTextColourId), true);
        c_wtName->setColour (juce::TextEditor::backgroundColourId,
                             theme->findZIRKColour (ZIRKColours::textBoxBackgroundColourId));
    }
}

void ZIRKWaveTableEditorViewHeader::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = getTheme();
    // Turns fractions of the header's size into a whole-pixel point, so the gradients stretch with
    // the toolbar.
    auto at = [w, h] (float fx, float fy) { return juce::Point<int> (near (w * fx), near (h * fy)); };

    // Covers the whole area with a solid colour first, which setOpaque (true) demands whatever the
    // theme gradients add on top.
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::viewHeaderFromColourId, at (-0.04f, -0.0154f),
                                       ZIRKColours::viewHeaderToColourId, at (0.9467f, 1.0615f));
    // The strip behind the knob captions: at 800 by 96 it starts near x 136, y 56 and is about 424
    // by 12, while the captions sit at about y 57.
    const juce::Rectangle<int> band (near (w * 0.17f), near (h * 0.5833f), near (w * 0.53f), near (h * 0.125f));
    ZIRKPanelParts::fillThemeGradient (g, theme, band, ZIRKColours::sectionHeaderFromColourId, at (0.07f, 0.0974f),
                                       ZIRKColours::sectionHeaderToColourId, at (0.57f, 0.1252f));

    if (zoomIn != nullptr)
    {
        g.setColour (juce::Colours::black);
        // Just left of the zoom slider: at a width of 800 the icon covers about 720 to 732 and the
        // slider starts at 736.
        const juce::Rectangle<int> area (near (w * 0.9f), near (h * 0.77f), near (w * 0.015f), near (h * 0.1771f));
        zoomIn->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

// Sizes all come from the current width and height, so it can run any number of times. The numbers
// in the comments below are for the starting size of 800 by 96.
void ZIRKWaveTableEditorViewHeader::resized()
{
    const int w = getWidth(), h = getHeight();
    auto place = [w, h] (juce::Component& c, float x, float y, float cw, float ch)
    { c.setBounds (fractionBounds (w, h, x, y, cw, ch)); };

    const auto knobs = getTransformKnobs();
    // For example, FREQ is index 2: x is 0.265 of 800, or 212, y is about 22, and the knob is
    // about 37 by 36.
    for (size_t k = 0; k < knobs.size(); ++k)
        place (*knobs[k], knobPlaces[k].knobX, 0.2292f, 0.0462f, 0.375f);
    // Each of these two knobs follows its list and icon: the apply list ends at 0.405 of the
    // width, its icon starts at 0.4138 and this knob at 0.4387. The generate group repeats that
    // pattern further right.
    place (*c_applyMax, 0.4387f, 0.75f, 0.03f, 0.1875f);
    place (*c_genMax, 0.6562f, 0.7604f, 0.03f, 0.1875f);

    // Captions are found by their text, so the order in which they were added doesn't matter. No
    // text occurs in both tables, so each caption is placed at most once; one found in neither
    // keeps its empty bounds and stays invisible.
    for (auto& caption : captions)
    {
        const auto text = caption->getText();
        for (const auto& k : knobPlaces)
            if (text == k.caption)
                place (*caption, k.captionX, 0.5938f, 0.0775f, 0.125f);
        for (const auto& c : captionPlaces)
            if (text == c.text)
                place (*caption, c.x, c.y, c.w, c.h);
    }

    // Icon rows: x adds whole-pixel steps to a rounded origin.
    const int step = near ((float) w * 0.0437f);
    // An icon is exactly one step wide, so neighbours touch without gaps or overlap. At 800 wide
    // the step is 35; rounding each position on its own could make the spacing uneven by a pixel.
    const int iconW = step, iconH = near ((float) h * 0.1771f);
    // The origin is 4 and the step 35, so the first three icons start at 4, 39 and 74. The record
    // icon would start at 109, and its shift of 2 brings it to 107.
    auto top = [&] (juce::Component& c, int k, int shift = 0)
    { c.setBounds (near ((float) w * 0.005f) + k * step - shift, near ((float) h * 0.0312f), iconW, iconH); };
    auto bottom = [&] (juce::Component& c, float x) { place (c, x, 0.7708f, 0.025f, 0.1771f); };
    // Starts at 570, so the fifth icon, k = 4, is at 710. The upper row begins at y 30 and is 17
    // high, which puts the lower row, at 47, directly beneath it.
    auto wave = [&] (juce::Component& c, bool upper, int k)
    {
        c.setBounds (near ((float) w * 0.7125f) + k * step, near ((float) h * (upper ? 0.3125f : 0.4896f)), iconW, iconH);
    };

    // The calls don't follow the order on screen: x decides that, so copy at 0.1263 appears before
    // paste at 0.1525.
    bottom (*c_iconSelectAll, 0.005f);
    bottom (*c_iconAddPos, 0.0312f);
    bottom (*c_iconDelPos, 0.0587f);
    bottom (*c_iconPaste, 0.1525f);
    bottom (*c_iconDuplicate, 0.0862f);
    bottom (*c_iconThinOut, 0.195f);
    bottom (*c_iconNormalize, 0.2213f);
    bottom (*c_iconCopy, 0.1263f);
    bottom (*c_iconApply, 0.4138f);
    bottom (*c_iconGenerate, 0.6325f);
    wave (*c_iconZeros, true, 0);
    wave (*c_iconSine, true, 1);
    wave (*c_iconHalfSine, true, 2);
    wave (*c_iconSinc, true, 3);
    wave (*c_iconSampleHold, true, 4);
    wave (*c_iconSquare, false, 0);
    wave (*c_iconSaw, false, 1);
    wave (*c_iconTriangle, false, 2);
    wave (*c_iconRamp, false, 3);
    wave (*c_iconRandom, false, 4);
    place (*c_iconReverse, 0.9525f, 0.4896f, 0.0437f, 0.1771f);
    place (*c_iconInvert, 0.9525f, 0.3125f, 0.0437f, 0.1771f);
    place (*c_iconArcConnect, 1.0112f, 0.3125f, 0.025f, 0.1771f);
    place (*c_iconRampConnect, 1.0112f, 0.4896f, 0.025f, 0.1771f);
    top (*c_iconLoadWT, 0);
    top (*c_iconClearWT, 1);
    top (*c_iconSave, 2);
    top (*c_iconRecordWT, 3, 2);
    const int maxW = near ((float) w * 0.015f);
    // Measured from the right edge in whole pixels, with a one-pixel margin: 800 - 12 - 1 gives x
    // 787.
    c_iconMaximizeEditor->setBounds (w - maxW - 1, 1, maxW, near ((float) h * 0.125f));

    place (*c_applyOptions, 0.265f, 0.7812f, 0.14f, 0.1562f);
    place (*c_generationOptions, 0.4838f, 0.7812f, 0.14f, 0.1562f);
    place (*c_drawMode, 0.7125f, 0.0521f, 0.0838f, 0.1562f);
    place (*c_gridMode, 0.8075f, 0.0521f, 0.0838f, 0.1562f);
    place (*c_binEditMode, 0.7125f, 0.7812f, 0.0838f, 0.1562f);
    place (*c_binMode, 0.8075f, 0.7812f, 0.0838f, 0.1562f);

    // Two columns, A over B and C over D, each leaving room on its right for the captions placed
    // from captionPlaces.
    place (*c_oscA, 0.005f, 0.3125f, 0.0213f, 0.1771f);
    place (*c_oscB, 0.005f, 0.5104f, 0.0213f, 0.1771f);
    place (*c_oscC, 0.08f, 0.3125f, 0.0213f, 0.1771f);
    place (*c_oscD, 0.08f, 0.5f, 0.0213f, 0.1771f);
    // The name field ends at about 0.421 of the width, just before the previous button at 0.425;
    // the next button starts where that one ends, at 0.45.
    place (*c_wtName, 0.2325f, 0.0417f, 0.1888f, 0.1562f);
    place (*c_WTablePrevious, 0.425f, 0.0312f, 0.025f, 0.1771f);
    place (*c_WTableNext, 0.45f, 0.0312f, 0.025f, 0.1771f);
    place (*c_snap, 0.4813f, 0.0417f, 0.0213f, 0.1771f);
    place (*c_stretch, 0.5463f, 0.0417f, 0.0213f, 0.1771f);
    place (*c_positionLabel, 0.625f, 0.0625f, 0.0862f, 0.125f);
    place (*c_soloSelection, 0.9062f, 0.0417f, 0.0213f, 0.1771f);
    place (*m_iWTEditorZoom, 0.92f, 0.7708f, 0.0788f, 0.1667f);

    // Comes after the field has its new bounds, so a font that depends on the field's size is
    // chosen for the right one.
    refreshNameFieldFont();
    // Uses the width set just above: about 63 pixels give a text box of 28, and the rest is left
    // for the increment and decrement buttons.
    m_iWTEditorZoom->setTextBoxStyle (juce::Slider::TextBoxLeft, false, (int) (m_iWTEditorZoom->getWidth() * 0.45),
                                      m_iWTEditorZoom->getHeight());
}
