/*
 * Turns a typed start, end and polarity into a parameter's base value and a modulation matrix
 * slot's depth and polarity. The fields are filled through the setters, and Return and Escape are
 * routed to the OK and Cancel buttons, so both keys and clicks end in buttonClicked(). OK runs
 * apply() and then closes the box; Cancel only closes it.
 */
#include "nebulor/editor/controls/ZIRKManualDualValueEditor.h"

#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKValueEditorParts.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKConverters.h"

ZIRKManualDualValueEditor::ZIRKManualDualValueEditor (ZIRKAudioProcessor* p, const juce::String& id, juce::Component* c)
    : processor (p), parameterId (id), control (c)
{
    using namespace ZIRKValueEditorParts;
    startEditor = makeTextEditor (*this, *this, "c_textEditorFrom");
    okButton = makeButton (*this, *this, "c_OK", "OK");
    cancelButton = makeButton (*this, *this, "c_Cancel", "Cancel");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    endEditor = makeTextEditor (*this, *this, "c_textEditorTo");
    startLabel = makeLabel (*this, "Start");
    endLabel = makeLabel (*this, "End\n");
    unipolarToggle = std::make_unique<juce::ToggleButton> ("c_unipolar");
    addAndMakeVisible (*unipolarToggle);
    unipolarToggle->addListener (this);
    unipolarLabel = makeLabel (*this, "Unipolar");
    // Comes last because setSize() calls resized() at once, which dereferences every child made
    // above.
    setSize (300, 60);
}

ZIRKManualDualValueEditor::~ZIRKManualDualValueEditor()
{
    startEditor.reset();
    okButton.reset();
    cancelButton.reset();
    endEditor.reset();
    startLabel.reset();
    endLabel.reset();
    unipolarToggle.reset();
    unipolarLabel.reset();
}

void ZIRKManualDualValueEditor::setStartText (const juce::String& text)
{
    ZIRKValueEditorParts::putText (*this, *startEditor, text);
}

void ZIRKManualDualValueEditor::setEndText (const juce::String& text)
{
    ZIRKValueEditorParts::putText (*this, *endEditor, text);
}

void ZIRKManualDualValueEditor::setPolarity (int polarity)
{
    // Polarity 0 means unipolar, the same coding apply() writes back. The notification also
    // reaches buttonClicked(), which ignores the toggle.
    unipolarToggle->setToggleState (polarity == 0, juce::sendNotification);
}

void ZIRKManualDualValueEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}

void ZIRKManualDualValueEditor::resized()
{
    using ZIRKValueEditorParts::place;
    place (*startEditor, *this, 0.24f, 0.1f, 0.3f, 0.3f);
    place (*okButton, *this, 0.6f, 0.5333f, 0.1667f, 0.25f);
    place (*cancelButton, *this, 0.7867f, 0.5333f, 0.1667f, 0.25f);
    place (*endEditor, *this, 0.24f, 0.5333f, 0.3f, 0.3f);
    place (*startLabel, *this, 0.0267f, 0.0667f, 0.2133f, 0.4f);
    place (*endLabel, *this, 0.0267f, 0.4667f, 0.2133f, 0.4f);
    place (*unipolarToggle, *this, 0.6f, 0.1167f, 0.0567f, 0.2833f);
    place (*unipolarLabel, *this, 0.66f, 0.05f, 0.2133f, 0.4f);
}

void ZIRKManualDualValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    okButton->triggerClick();
}

void ZIRKManualDualValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton->triggerClick();
}

void ZIRKManualDualValueEditor::apply()
{
    if (parameterId.isEmpty() || processor == nullptr)
        return;

    // Text that does not start with a number reads as 0.
    const float start = (float) startEditor->getText().getDoubleValue();
    const float end = (float) endEditor->getText().getDoubleValue();
    // The slider can be destroyed while the box is open; the guarded pointer is then null, the
    // cast fails and nothing is written.
    auto* slider = dynamic_cast<ZIRKParameterSlider*> (control.getComponent());
    if (slider == nullptr)
        return;

    const int destination = processor->getModDestinationIndex (slider->getComponentID());
    const int slot = processor->getEngine().getSettings().getModMatrixSlotForDestination (destination);
    // Never negative: a maximum below the minimum gives 0, and the depth then stays 0 instead of
    // dividing by zero.
    const double range = juce::jmax (slider->getMaximum(), slider->getMinimum()) - slider->getMinimum();
    const bool unipolar = unipolarToggle->getToggleState();

    double depth = 0.0;
    // Unipolar modulation moves one way from the base, so the base is the start and the depth the
    // whole span. On a slider from 0 to 100, start 20 and end 70 give base 20 and depth 0.5. An
    // end below the start gives a negative depth.
    if (unipolar)
    {
        processor->setParameterText (parameterId, juce::String ((double) start), false);
        depth = range != 0.0 ? (end - start) / range : 0.0;
    }
    else
    {
        // Bipolar modulation swings both ways from the middle, so the depth is half the span. The
        // same 20 and 70 give base 45 and depth 0.25.
        processor->setParameterText (parameterId, juce::String (((double) start + end) * 0.5), false);
        depth = range != 0.0 ? (end - start) / range * 0.5 : 0.0;
    }

    // Slots count from 0, but the parameter names count from 1.
    const juce::String n (slot + 1);
    // Written as a percentage limited to -100 to 100, so a depth of 0.25 becomes 25.
    processor->setParameterText ("m_fModMatVal" + n, juce::String (juce::jlimit (-1.0, 1.0, depth) * 100.0), false);
    processor->setParameterText ("m_uModMatPolarity" + n, modMatrixPolarityToText (unipolar ? 0.0f : 1.0f), false);
}

void ZIRKManualDualValueEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
    {
        // The fields are read before close(), as closing the box can end this editor's life.
        apply();
        close();
    }
    else if (button == cancelButton.get())
    {
        close();
    }
}

void ZIRKManualDualValueEditor::close()
{
    ZIRKValueEditorParts::closeCallOut (*this);
}
