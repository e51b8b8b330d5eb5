/*
 * Attaches the popup handler for the slider's whole life and keeps the default value both in a
 * member, for returnToDefault, and in JUCE's own double-click setting.
 */
#include "nebulor/editor/controls/ZIRKReturningSlider.h"

#include "nebulor/editor/controls/ZIRKControlSetup.h"

ZIRKReturningSlider::ZIRKReturningSlider (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, name);
    // Until a caller sets another default, the slider returns to its minimum.
    setDefaultValue ((float) getMinimum());
}

ZIRKReturningSlider::~ZIRKReturningSlider()
{
    ZIRKControlSetup::detach (*this, popupHandler);
}

void ZIRKReturningSlider::setDefaultValue (float value)
{
    defaultValue = value;
    returnToDefaultEnabled = true;
    setDoubleClickReturnValue (true, (double) value, juce::ModifierKeys::altModifier);
}

void ZIRKReturningSlider::returnToDefault()
{
    if (returnToDefaultEnabled)
        setValue ((double) defaultValue, juce::sendNotificationAsync);
}

void ZIRKReturningSlider::returnOnMultipleClicks (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 1)
        returnToDefault();
}
