/*
 * Paints a rotary slider from a filmstrip image by handing the work to
 * KnobLookAndFeel::drawFilmstripFrame, which takes its position from the slider, so the position
 * and angle arguments go unused.
 */
#include "vornax/editor/ModKnobLookAndFeel.h"

#include "EditorResources.h"
#include "vornax/editor/KnobLookAndFeel.h"

ModKnobLookAndFeel::ModKnobLookAndFeel()
    : knobImage (juce::ImageCache::getFromMemory (EditorResources::vornaxmodknob_png, EditorResources::vornaxmodknob_pngSize))
{
}

void ModKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                           juce::Slider& slider)
{
    KnobLookAndFeel::drawFilmstripFrame (g, knobImage, x, y, width, height, slider, 1.0f);
}
