/*
 * Builds an editor for an effect from its parameter list alone. The constructor picks a control by
 * the prefix of each parameter id, binds it and puts it into the frame with a caption. allControls
 * and allCaptions grow together, and resized and getCaption pair their elements by that shared
 * index. Sizing comes last, because setSize leads straight into resized, which needs the finished
 * lists.
 */
#include "nebulor/editor/panels/ZIRKGenericEditor.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
constexpr int effectPanelCode = 24;
}

ZIRKGenericEditor::ZIRKGenericEditor (CZIRKEffect* e, ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* ed, int bus)
    : effect (e), processor (p), editor (ed), busNumber (bus)
{
    noParameters = std::make_unique<juce::Label> ("noparam", TRANS ("No parameters available"));
    frame = std::make_unique<juce::GroupComponent> (juce::String());
    addAndMakeVisible (*frame);
    frame->setText (effect != nullptr ? effect->getEffectName() : juce::String());

    // Creates the caption in the array for its kind, which owns it, and lists it in allCaptions
    // for the shared index. A call without a matching control would shift all later captions to
    // the wrong controls.
    auto addCaption = [this] (juce::OwnedArray<juce::Label>& captions, juce::RangedAudioParameter& parameter)
    {
        const auto text = parameter.getLabel().toUpperCase();
        auto* caption = captions.add (new juce::Label (text, text));
        caption->setJustificationType (juce::Justification::centredBottom);
        caption->setEditable (false, false, false);
        allCaptions.add (caption);
        return caption;
    };

    // A null effect yields an empty list and so ends in the message that there are no parameters.
    const auto parameters = effect != nullptr ? effect->getParameters() : juce::Array<juce::RangedAudioParameter*>();
    for (auto* parameter : parameters)
    {
        if (parameter == nullptr)
            continue;
        const auto id = parameter->paramID;
        juce::Component* control = nullptr;
        juce::Label* caption = nullptr;

        // Ids starting with m_f or m_i become knobs, m_b switches and m_u combo boxes; m_bOnOff,
        // for instance, gives a switch.
        if (id.startsWith ("m_f") || id.startsWith ("m_i"))
        {
            auto* knob = knobs.add (new ZIRKParameterSlider (id));
            knob->setAudioProcessor (processor);
            knob->bindParameter (editor, id, effectPanelCode, busNumber);
            knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            control = knob;
            caption = addCaption (knobCaptions, *parameter);
        }
        else if (id.startsWith ("m_b"))
        {
            auto* button = switches.add (new ZIRKParameterButton (id));
            button->setAudioProcessor (processor);
            button->bindParameter (editor, id, busNumber);
            control = button;
            caption = addCaption (switchCaptions, *parameter);
        }
        else if (id.startsWith ("m_u"))
        {
            auto* box = boxes.add (new ZIRKParameterComboBox (id));
            box->setAudioProcessor (processor);
            box->bindParameter (editor, id);
            control = box;
            caption = addCaption (boxCaptions, *parameter);
        }

        // Any other prefix leaves control null and has added no caption, so skipping here keeps
        // both lists in step.
        if (control == nullptr)
            continue;
        frame->addAndMakeVisible (control);
        frame->addAndMakeVisible (caption);
        allControls.add (control);
    }

    // Colours the captions collected so far, hence the place after the loop.
    applyThemeColours();
    noParameters->setJustificationType (juce::Justification::centred);
    noParameters->setFont (noParameters->getFont().italicised());

    // Only an editor without any control says so: an effect with switches or boxes but no knob
    // keeps its controls reachable instead of covering them with the message.
    if (! knobs.isEmpty())
        setSize ((int) (widthPart1 + widthPart2), juce::jmax (100, (int) (heightPerKnob * (float) knobs.size())));
    else if (! allControls.isEmpty())
        setSize ((int) (widthPart1 + widthPart2), 100);
    else
    {
        // The message becomes a child of the frame only here; otherwise resized still gives it
        // bounds, but it is not shown.
        frame->addAndMakeVisible (*noParameters);
        setSize ((int) widthPart1, 100);
    }
}

ZIRKGenericEditor::~ZIRKGenericEditor()
{
    // Controls first: the frame and the arrays hold the same components.
    frame->removeAllChildren();
}

void ZIRKGenericEditor::applyThemeColours()
{
    frame->setColour (juce::GroupComponent::outlineColourId,
                      ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::groupOutlineColourId, juce::Colour (0xff808080)));
    const auto captionColour = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::textColourId, juce::Colour (0xffe2e2e2));
    for (auto* caption : allCaptions)
        caption->setColour (juce::Label::textColourId, captionColour);
}

void ZIRKGenericEditor::lookAndFeelChanged()
{
    applyThemeColours();
}

// indexOf returns -1 for a component that is not one of these controls, and the range test turns
// that into nullptr.
juce::Label* ZIRKGenericEditor::getCaption (const juce::Component* control) const
{
    const int index = allControls.indexOf (const_cast<juce::Component*> (control));
    return juce::isPositiveAndBelow (index, allCaptions.size()) ? allCaptions.getUnchecked (index) : nullptr;
}

void ZIRKGenericEditor::resized()
{
    // While the effect is fully off the children keep the bounds they had.
    if (effect != nullptr && effect->isFullyOff())
        return;

    frame->setBounds (getLocalBounds());
    noParameters->setBounds (frame->getLocalBounds());

    const int W = frame->getWidth(), H = frame->getHeight();
    // Integer division drops the remainder: a width of 810 gives columns of 40. Controls are dealt
    // out from the left, so a twenty-first would get the remaining 10 pixels and the next one
    // none.
    const int column = W / 20;
    columnWidth = (float) column;
    const int L = (int) ((float) H * 0.18f);

    int x = 0, remaining = W;
    for (int i = 0; i < allControls.size(); ++i)
    {
        auto* control = allControls.getUnchecked (i);
        auto* caption = allCaptions.getUnchecked (i);

        const int e = juce::jmin (remaining, column);
        const int x0 = x;
        x += e;
        remaining -= e;

        // With H = 100 the caption band f is 18 and g = 82 lies above it; captionY is 82 + 1 = 83
        // and captionHeight 17 - 1 = 16. The jmin calls keep a part from exceeding the space it is
        // cut from.
        const int f = juce::jmin (H, L);
        const int g = H - f;
        const int h1 = juce::jmin (f, (int) ((float) f * 0.1f));
        const int captionY = g + h1;
        const int rest = f - h1;
        const int captionHeight = rest - juce::jmin (rest, (int) ((float) rest * 0.1f));

        // The control area skips the top 30 percent of g and the bottom fifth of what remains: g =
        // 82 gives m = 24, r = 58 and c = 47, which puts centreY at 24 + 23 = 47.
        const int m = juce::jmin (g, (int) ((float) g * 0.3f));
        const int r = g - m;
        const int c = r - juce::jmin (r, (int) ((float) r * 0.2f));
        const int centreX = x0 + e / 2;
        const int centreY = m + c / 2;

        caption->setBounds (x0, captionY, e, captionHeight);
        caption->setFont (caption->getLookAndFeel().getLabelFont (*caption));
        // Centring on captionY lifts the caption by half its height: with the numbers above it
        // covers 75 to 91 instead of 83 to 99.
        caption->setCentrePosition (centreX, captionY);

        // The list holds base pointers, so the cast picks the sizing; what is neither knob nor
        // switch is a combo box.
        if (dynamic_cast<ZIRKParameterSlider*> (control) != nullptr)
        {
            control->setBounds (x0, m, e, c);
            control->setCentrePosition (centreX, centreY);
        }
        else if (dynamic_cast<ZIRKParameterButton*> (control) != nullptr)
        {
            // A square of half the smaller side: c = 47 and e = 40 give 20.
            const int side = (int) ((float) juce::jmin (c, e) * 0.5f);
            control->setSize (side, side);
            control->setCentrePosition (centreX, centreY);
        }
        else
        {
            control->setBounds (x0, m, e, c);
            // With the same numbers the box becomes 32 by 11, centred in its column like the other
            // kinds.
            control->setSize ((int) ((float) e * 0.8f), (int) ((float) c * 0.25f));
            control->setCentrePosition (centreX, centreY);
        }
    }
}

void ZIRKGenericEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (
        ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::genericEditorFromColourId, juce::Colour (0xff2a3338)), 0.0f,
        0.0f, ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::genericEditorToColourId, juce::Colour (0xff181c1e)),
        (float) getWidth(), (float) getHeight(), false));
    g.fillAll();
}
