/*
 * A vertical slider that hands each press to returnOnMultipleClicks first and then to JUCE's
 * normal slider handling.
 */
#include "nebulor/editor/panels/ZIRKModwheelSlider.h"

ZIRKModwheelSlider::ZIRKModwheelSlider (const juce::String& name)
    : ZIRKReturningSlider (name)
{
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, true, 0, 0);
}

void ZIRKModwheelSlider::mouseDown (const juce::MouseEvent& e)
{
    returnOnMultipleClicks (e);
    juce::Slider::mouseDown (e);
}
