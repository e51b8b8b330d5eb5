/*
 * Builds the left column of a bus page: a mono cut knob and a routing box above the effect list.
 * Both controls are named after their base parameter id, and one loop binds them to the parameters
 * of this bus. The list gets the notifier, so switch changes in its rows can reach the page.
 * Values move through the bindings, so the listener callbacks stay empty.
 */
#include "nebulor/editor/panels/ZIRKFXSelectionPane.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/panels/ZIRKGenericSelector.h"
#include "nebulor/editor/controls/ZIRKPanelCaption.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
int rnd (float v)
{
    return juce::roundToInt (v);
}
} // namespace

ZIRKFXSelectionPane::ZIRKFXSelectionPane (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int bus, ZIRKGUINotifier* n)
    : editor (e), processor (p), busNumber (bus), notifier (n)
{
    monoCutLabel = zirkMakePanelCaption (TRANS ("MONO CUT"));
    addAndMakeVisible (*monoCutLabel);

    monoCut = std::make_unique<ZIRKParameterSlider> ("m_fMBMonoFrequency");
    addAndMakeVisible (*monoCut);
    monoCut->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    monoCut->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    monoCut->addListener (this);

    selector = std::make_unique<ZIRKGenericSelector> (editor, processor, busNumber, notifier);
    addAndMakeVisible (*selector);

    routing = std::make_unique<ZIRKParameterComboBox> ("m_uFxBusRouting");
    addAndMakeVisible (*routing);
    routing->setEditableText (false);
    routing->setJustificationType (juce::Justification::centredLeft);
    routing->setTextWhenNothingSelected (juce::String());
    routing->setTextWhenNoChoicesAvailable (TRANS ("---"));
    routing->addListener (this);

    routingLabel = zirkMakePanelCaption (TRANS ("ROUTING"));
    addAndMakeVisible (*routingLabel);

    // Bus 1 binds the plain ids, the others the ids with "_Bus2" / "_Bus3".
    const juce::String suffix = busNumber > 0 ? "_Bus" + juce::String (busNumber + 1) : juce::String();
    if (processor != nullptr)
    {
        // The loop sees the children added so far, so a control created after it would stay
        // unbound. A child's name doubles as its parameter id, and names without the "m_" prefix
        // are skipped.
        for (auto* child : getChildren())
        {
            const auto name = child->getName();
            if (! name.startsWith ("m_"))
                continue;
            if (auto* slider = dynamic_cast<ZIRKParameterSlider*> (child))
            {
                slider->setAudioProcessor (processor);
                // Sliders also pass panelCode and the bus number, which the combo box binding does
                // not take.
                slider->bindParameter (editor, name + suffix, panelCode, busNumber);
            }
            else if (auto* box = dynamic_cast<ZIRKParameterComboBox*> (child))
            {
                box->setAudioProcessor (processor);
                box->bindParameter (editor, name + suffix);
            }
            else if (auto* button = dynamic_cast<ZIRKParameterButton*> (child))
            {
                button->setAudioProcessor (processor);
                button->bindParameter (editor, name + suffix, busNumber);
            }
        }
    }

    setOpaque (true);
    // Triggers resized, which places every child, so all of them must exist by now.
    setSize (198, 600);
}

ZIRKFXSelectionPane::~ZIRKFXSelectionPane()
{
    // Both controls are still alive here, since members are destroyed after this body.
    monoCut->removeListener (this);
    routing->removeListener (this);
}

void ZIRKFXSelectionPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    // The theme colour goes over a solid fill, so the pane stays opaque, as setOpaque promises,
    // even if that colour is partly transparent.
    g.fillAll (ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::fxSelectionPaneColourId, juce::Colour (0xff323e44)));
}

void ZIRKFXSelectionPane::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Positions and sizes are fractions of the pane. At 198 x 600 the knob lands at (25, 8) and
    // measures 40 x 40, and other proportions stretch its bounds.
    auto place = [w, h] (juce::Component& c, float x, float y, float cw, float ch)
    {
        c.setBounds (rnd (w * x), rnd (h * y), rnd (w * cw), rnd (h * ch));
    };
    place (*monoCutLabel, 0.0252f, 0.08f, 0.3939f, 0.02f);
    place (*monoCut, 0.1263f, 0.0133f, 0.202f, 0.0667f);
    // The list starts at 0.1333 and is 0.8667 high, so it reaches the bottom edge: 80 plus 520 at
    // a height of 600.
    place (*selector, 0.0303f, 0.1333f, 0.9394f, 0.8667f);
    place (*routing, 0.505f, 0.0433f, 0.3636f, 0.0233f);
    place (*routingLabel, 0.4899f, 0.08f, 0.3939f, 0.02f);
}
