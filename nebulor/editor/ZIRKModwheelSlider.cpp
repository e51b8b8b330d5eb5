/*
 * Sets up a vertical wheel that returns to a stored default on a double-click or an Alt-click.
 */
#include "nebulor/editor/ZIRKModwheelSlider.h"

#include "nebulor/editor/ZIRKPlainControlSetup.h"

ZIRKModwheelSlider::ZIRKModwheelSlider (const juce::String& name)
{
    ZIRKPlainControlSetup::attach (*this, popupHandler, name);
    // The minimum is read once, so changing the range later does not move the default; call
    // setDefaultValue again for that.
    setDefaultValue ((float) getMinimum());
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, true, 0, 0);
}

ZIRKModwheelSlider::~ZIRKModwheelSlider()
{
    ZIRKPlainControlSetup::detach (*this, popupHandler);
}

void ZIRKModwheelSlider::setDefaultValue (float value)
{
    defaultValue = value;
    returnToDefaultEnabled = true;
    setDoubleClickReturnValue (true, (double) value, juce::ModifierKeys::altModifier);
}

void ZIRKModwheelSlider::mouseDown (const juce::MouseEvent& e)
{
    // Resets on the second press itself, before the base class handles it; listeners are told
    // asynchronously.
    if (e.getNumberOfClicks() > 1 && returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
    juce::Slider::mouseDown (e);
}
