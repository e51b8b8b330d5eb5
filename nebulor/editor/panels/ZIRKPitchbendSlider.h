#pragma once

#include "nebulor/editor/controls/ZIRKReturningSlider.h"

// The keyboard's pitch-bend wheel: springs back to its default when released or left.
class ZIRKPitchbendSlider : public ZIRKReturningSlider
{
public:
    explicit ZIRKPitchbendSlider (const juce::String& name);

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    JUCE_LEAK_DETECTOR (ZIRKPitchbendSlider)
};
