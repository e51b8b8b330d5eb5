#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a rotary slider as one frame of the small generator knob filmstrip, at full opacity
// whether enabled or not.
class ModKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ModKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider& slider) override;

    juce::Image knobImage;
};
