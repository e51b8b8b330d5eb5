/*
 * A slider that returns to a stored default on a double-click, or on a single click with Alt held.
 */
#include "nebulor/editor/ZIRKSlider.h"

#include "nebulor/editor/ZIRKPlainControlSetup.h"

ZIRKSlider::ZIRKSlider (const juce::String& name)
{
    ZIRKPlainControlSetup::attach (*this, popupHandler, name);
    setDefaultValue ((float) getMinimum());
}

ZIRKSlider::~ZIRKSlider()
{
    ZIRKPlainControlSetup::detach (*this, popupHandler);
}

void ZIRKSlider::setDefaultValue (float value)
{
    defaultValue = value;
    returnToDefaultEnabled = true;
    setDoubleClickReturnValue (true, (double) value, juce::ModifierKeys::altModifier);
}

void ZIRKSlider::mouseDown (const juce::MouseEvent& e)
{
    // The style with step buttons is left out, so quick repeated clicks there do not throw the
    // value back to the default.
    if (e.getNumberOfClicks() > 1 && getSliderStyle() != IncDecButtons && returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
    juce::Slider::mouseDown (e);
}
