#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a rotary slider as one frame of the large silver knob filmstrip; a disabled knob is
// drawn faded.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KnobLookAndFeel();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider& slider) override;

    // Frame index for a slider position: the ceiling, so the first step off the minimum already moves.
    static int frameForPosition (double proportion, int numFrames) noexcept;

    // Shared by both knob looks: square frames stacked from the top of the image.
    static void drawFilmstripFrame (juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height,
                                    const juce::Slider& slider, float opacity);

    juce::Image knobImage;
};
