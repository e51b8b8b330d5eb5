/*
 * Outside IncDecButtons, a repeated click restores the default before JUCE handles it.
 */
#include "nebulor/editor/controls/ZIRKSlider.h"

void ZIRKSlider::mouseDown (const juce::MouseEvent& e)
{
    if (getSliderStyle() != IncDecButtons)
        returnOnMultipleClicks (e);
    juce::Slider::mouseDown (e);
}
