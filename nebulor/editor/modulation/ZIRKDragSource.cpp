/*
 * Shows a modulation source as an icon with an optional name and ties it to the knobs it drives.
 * Nothing themed or engine-related happens until setAudioProcessor() has supplied the processor
 * and editor and entered the source in the editor's registry. Hovering walks the matrix slots,
 * looks up each matching destination's control and switches its highlight along with the tab
 * colours. Editing a custom modulator's name runs through the label callback into the current
 * preset. The component id, set once from the name, decides whether a source is such a custom one
 * and which preset field it owns.
 */
#include "nebulor/editor/modulation/ZIRKDragSource.h"

#include "nebulor/editor/controls/ParameterControlRegistry.h"
#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Drawn on the first call and then shared by all drag sources; juce::Image is reference counted,
// so handing it to a button copies no pixels.
const juce::Image& normalIcon()
{
    static const juce::Image image = ZIRKImageButton::createMoveIcon (false);
    return image;
}

const juce::Image& overIcon()
{
    static const juce::Image image = ZIRKImageButton::createMoveIcon (true);
    return image;
}

bool isCustomModulator (const juce::String& id)
{
    return id.startsWith ("c_dd_CustomModulator");
}
} // namespace

ZIRKDragSource::ZIRKDragSource (int source, const juce::String& name, const juce::String& labelText,
                                const juce::String& tip)
    : tooltip (tip), sourceId (source)
{
    setName (name);
    setComponentID (name);
    juce::String shown = labelText;
    // The text "n/a" has two effects: the empty label lets resized() centre the icon, and noLabel
    // keeps paint() from drawing a box behind it.
    if (shown == "n/a")
    {
        shown = {};
        noLabel = true;
    }

    imageButton = std::make_unique<ZIRKImageButton> (name);
    addAndMakeVisible (*imageButton);
    setIconImages (juce::Colour (0x451c6d2f), juce::Colour (0x00ff0000), juce::Colour (0x00000000));

    label = std::make_unique<juce::Label> ("new label", shown);
    addAndMakeVisible (*label);
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffadadad));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label->addListener (this);

    // Passing true includes the children's events. The icon and label cover the box, so without it
    // hovering them would not reach mouseEnter() and mouseExit().
    addMouseListener (this, true);
    // The tooltip goes to both children because they lie under the mouse and this class is no
    // tooltip client itself.
    label->setTooltip (tooltip);
    imageButton->setTooltip (tooltip);

    // Custom names open for editing on a single click, and clicking elsewhere keeps the typed text
    // instead of discarding it.
    if (isCustomModulator (name))
        label->setEditable (true, false, false);
}

ZIRKDragSource::~ZIRKDragSource()
{
    // Both registrations end while the label is still alive, as the members are destroyed only
    // after this body.
    removeMouseListener (this);
    label->removeListener (this);
}

void ZIRKDragSource::setIconImages (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    // The last argument is the alpha threshold for hits. At zero the transparent corners of the
    // icon react as well, so the whole rectangle can be grabbed.
    imageButton->setImages (false, true, true, normalIcon(), 1.0f, normal, overIcon(), 1.0f, over, normalIcon(), 1.0f,
                            down, 0.0f);
}

void ZIRKDragSource::setAudioProcessor (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e)
{
    processor = p;
    editor = e;
    imageButton->setAudioProcessor (p);
    if (auto* registry = ZIRKEditorAccess::getRegistry (editor))
        registry->addDragSource (this, sourceId);
    // Earlier theme changes returned early for lack of a processor, so the icon gets its theme
    // colours here.
    lookAndFeelChanged();
}

void ZIRKDragSource::setLabelText (const juce::String& newText)
{
    // Sent without notification, so setting a name from code does not write it back into the
    // preset.
    label->setText (newText, juce::dontSendNotification);
}

void ZIRKDragSource::setLabelTextAndEdit (const juce::String& newText)
{
    // The synchronous notification runs labelTextChanged() first, so a label that was empty
    // already has its new bounds when the editor opens over it.
    label->setText (newText, juce::sendNotificationSync);
    label->showEditor();
}

void ZIRKDragSource::lookAndFeelChanged()
{
    if (processor == nullptr)
        return;
    const auto base =
        ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::knobModulatedArcInnerColourId, juce::Colour (0xff8a9aa8));
    // Dividing by 1.3 darkens the colour and leaves its alpha alone: the fallback 138, 154, 168
    // becomes 106, 118, 129.
    const auto glyph = juce::Colour::fromFloatRGBA (base.getFloatRed() / 1.3f, base.getFloatGreen() / 1.3f,
                                                    base.getFloatBlue() / 1.3f, base.getFloatAlpha());
    // The icons are set again only when the resulting colour differs from the one last applied.
    if (glyph.getARGB() == glyphColour)
        return;
    setIconImages (glyph, glyph.contrasting (0.3f), glyph.contrasting (0.5f));
    glyphColour = glyph.getARGB();
}

void ZIRKDragSource::paint (juce::Graphics& g)
{
    if (processor == nullptr || noLabel)
        return;

    auto start = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::sectionHeaderFromColourId, juce::Colour (0xff2d353b));
    auto end = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::sectionHeaderToColourId, juce::Colour (0xff1d2226));
    auto outline = juce::Colour (0xff4e575c);
    if (highlighted)
        start = end = outline =
            ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::dragHighlightColourId, juce::Colour (0xffd0a040));

    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (start, 0.0f, 0.0f, end, bounds.getWidth(), bounds.getHeight(), false));
    g.fillRect (bounds);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds, 3.0f, 2.0f);

    if (isCustomModulator (getComponentID()))
    {
        // A blank name, or one of spaces only, falls back to the id's last character:
        // "c_dd_CustomModulator3" shows "Custom3". The notification stores it in the preset, and
        // as the text is then no longer blank, the next paint leaves it alone.
        if (label->getText().trim().isEmpty())
            label->setText ("Custom" + juce::String::charToString (getComponentID().getLastCharacter()),
                            juce::sendNotification);
        // The label's id tells a user's name from a default one: "Wobble" gives "CustomLabel",
        // while a name containing "Custom" gives an empty id.
        label->setComponentID (label->getText().contains ("Custom") ? juce::String() : juce::String ("CustomLabel"));
    }
}

void ZIRKDragSource::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto r = [] (float v) { return juce::roundToInt (v); };
    if (label->getText().isNotEmpty())
    {
        // A box of 100 by 20 gives the icon 30 pixels and the name 70. Without text the icon gets
        // 80 by 16 at 10, 2 and the label no area at all.
        imageButton->setBounds (0, 0, r (0.3f * w), r (h));
        label->setBounds (r (0.3f * w), 0, r (0.7f * w), r (h));
    }
    else
    {
        imageButton->setBounds (r (0.1f * w), r (0.1f * h), r (0.8f * w), r (0.8f * h));
        label->setBounds (0, 0, 0, 0);
    }
}

void ZIRKDragSource::highlightModulatedControls (bool highlight)
{
    if (processor == nullptr || editor == nullptr)
        return;
    auto* registry = ZIRKEditorAccess::getRegistry (editor);
    auto& settings = processor->getEngine().getSettings();

    bool any = false;
    for (int k = 0; k < CZIRKSettings::numMatrixSlots; ++k)
    {
        const auto values = settings.getModMatrixSlotValues (k);
        if (values.source != sourceId)
            continue;
        // Set before the control is looked up, so leaving restores the tab colours even if no knob
        // was found for the slot.
        any = true;

        const auto id = processor->getParameterIDForModDestination (values.destination);
        if (id.isEmpty() || registry == nullptr)
            continue;
        const auto entry = registry->getParameterControl (id);
        // The cast yields null for a missing control and for one that is not a slider, so both are
        // skipped.
        auto* slider = dynamic_cast<ZIRKParameterSlider*> (entry.control);
        if (slider == nullptr)
            continue;
        // The knob is touched only while it is on screen; the tab is coloured either way, which
        // leads the user to knobs on other panels.
        if (slider->isShowing())
        {
            slider->setModulationHighlight (highlight);
            slider->repaint();
        }
        if (highlight)
            ZIRKEditorAccess::colourTabsForPanel (
                editor, entry.panelCode, entry.panelIndex,
                ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::dragHighlightColourId, juce::Colour (0xffd0a040)));
    }
    if (any && ! highlight)
        ZIRKEditorAccess::restoreTabColours (editor);
}

void ZIRKDragSource::mouseEnter (const juce::MouseEvent&)
{
    highlightModulatedControls (true);
}

void ZIRKDragSource::mouseExit (const juce::MouseEvent&)
{
    highlightModulatedControls (false);
}

void ZIRKDragSource::labelTextChanged (juce::Label*)
{
    // A name that appears or goes changes the layout (icon beside the name, or alone).
    resized();
    if (processor == nullptr)
        return;

    // This is a copy of the preset, so the new name takes effect only through setCurrentPreset()
    // below.
    auto element = processor->getPresetData().getCurrentPreset();
    const auto id = getComponentID();
    const auto name = label->getText();
    // The id's last digit picks the field: "c_dd_CustomModulator2" writes customModulator2.
    if (id.endsWith ("1")) element.customModulator1 = name;
    else if (id.endsWith ("2")) element.customModulator2 = name;
    else if (id.endsWith ("3")) element.customModulator3 = name;
    else if (id.endsWith ("4")) element.customModulator4 = name;
    processor->getPresetData().setCurrentPreset (element);
    processor->requestUIPresetTreeRefresh();
}

void ZIRKDragSource::editorShown (juce::Label*, juce::TextEditor& textEditor)
{
    if (processor == nullptr)
        return;
    auto* theme = ZIRKEditorAccess::getTheme (processor);
    textEditor.applyFontToAllText (ZIRKEditorAccess::getTextEditorFont (theme, textEditor));
    const auto textColour = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::textBoxTextColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::textColourId, textColour);
    // Setting the colour id affects only text inserted later, so the text already in the editor is
    // recoloured separately.
    textEditor.applyColourToAllText (textColour);
    textEditor.setColour (
        juce::TextEditor::backgroundColourId,
        ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::textBoxBackgroundColourId, juce::Colour (0xff20262a)));
}
