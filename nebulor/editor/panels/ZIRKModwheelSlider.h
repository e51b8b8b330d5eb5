#pragma once

#include "nebulor/editor/controls/ZIRKReturningSlider.h"

// The keyboard's modulation wheel: vertical, without text box.
class ZIRKModwheelSlider : public ZIRKReturningSlider
{
public:
    explicit ZIRKModwheelSlider (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;

    JUCE_LEAK_DETECTOR (ZIRKModwheelSlider)
};
