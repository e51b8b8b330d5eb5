#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A two-state image switch (off, on) that flips on every mouse release.
class SwitchButton : public juce::Button
{
public:
    SwitchButton();

    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Image image;
};
