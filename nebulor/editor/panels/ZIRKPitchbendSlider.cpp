#include "nebulor/editor/panels/ZIRKPitchbendSlider.h"

ZIRKPitchbendSlider::ZIRKPitchbendSlider (const juce::String& name)
    : ZIRKReturningSlider (name)
{
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, true, 0, 0);
}

void ZIRKPitchbendSlider::mouseDown (const juce::MouseEvent& e)
{
    returnOnMultipleClicks (e);
    juce::Slider::mouseDown (e);
}

void ZIRKPitchbendSlider::mouseUp (const juce::MouseEvent& e)
{
    returnToDefault();
    // The release still ends the drag, so drag listeners hear a matching end.
    juce::Slider::mouseUp (e);
}

void ZIRKPitchbendSlider::mouseExit (const juce::MouseEvent&)
{
    returnToDefault();
}
