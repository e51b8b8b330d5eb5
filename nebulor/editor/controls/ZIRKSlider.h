#pragma once

#include "nebulor/editor/controls/ZIRKReturningSlider.h"

// A slider the panel interprets itself, with the right-click menu and MIDI learn of the bound
// controls; the increment/decrement style keeps its value on a double-click.
class ZIRKSlider : public ZIRKReturningSlider
{
public:
    explicit ZIRKSlider (const juce::String& name) : ZIRKReturningSlider (name) {}

    void mouseDown (const juce::MouseEvent& e) override;

    JUCE_LEAK_DETECTOR (ZIRKSlider)
};
