/*
 * A vertical slider without a value box that jumps back to its default when the mouse is released
 * or leaves it, and also on a double-click. The three mouse handlers share one default value and
 * send the change asynchronously.
 */
#include "nebulor/editor/ZIRKPitchbendSlider.h"

#include "nebulor/editor/ZIRKPlainControlSetup.h"

ZIRKPitchbendSlider::ZIRKPitchbendSlider (const juce::String& name)
{
    ZIRKPlainControlSetup::attach (*this, popupHandler, name);
    // The minimum is read once, here; an owner that wants another resting point, such as the
    // middle, calls setDefaultValue itself.
    setDefaultValue ((float) getMinimum());
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, true, 0, 0);
}

ZIRKPitchbendSlider::~ZIRKPitchbendSlider()
{
    ZIRKPlainControlSetup::detach (*this, popupHandler);
}

void ZIRKPitchbendSlider::setDefaultValue (float value)
{
    defaultValue = value;
    returnToDefaultEnabled = true;
    // The last argument makes a single click with Alt held return to the default as well.
    setDoubleClickReturnValue (true, (double) value, juce::ModifierKeys::altModifier);
}

void ZIRKPitchbendSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 1 && returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
    juce::Slider::mouseDown (e);
}

void ZIRKPitchbendSlider::mouseUp (const juce::MouseEvent& e)
{
    if (returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
    // The release still ends the drag, so drag listeners hear a matching end.
    juce::Slider::mouseUp (e);
}

void ZIRKPitchbendSlider::mouseExit (const juce::MouseEvent&)
{
    if (returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
}
