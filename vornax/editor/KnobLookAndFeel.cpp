/*
 * Draws rotary sliders from a filmstrip image: the slider's value picks a frame, which is scaled
 * to fit the slider's area.
 */
#include "vornax/editor/KnobLookAndFeel.h"

#include "EditorResources.h"

#include <cmath>

KnobLookAndFeel::KnobLookAndFeel()
    : knobImage (juce::ImageCache::getFromMemory (EditorResources::knob_large_silver_png,
                                                  EditorResources::knob_large_silver_pngSize))
{
}

int KnobLookAndFeel::frameForPosition (double proportion, int numFrames) noexcept
{
    if (numFrames <= 1)
        return 0;
    // Rounding up means that frame 0 shows only at the very minimum: with 101 frames, 0.001
    // already gives frame 1.
    const auto frame = (int) std::ceil ((double) (numFrames - 1) * proportion);
    return juce::jlimit (0, numFrames - 1, frame);
}

void KnobLookAndFeel::drawFilmstripFrame (juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height,
                                          const juce::Slider& slider, float opacity)
{
    if (! image.isValid() || image.getWidth() <= 0)
        return;

    const double span = slider.getMaximum() - slider.getMinimum();
    // Linear in the value, so a slider's skew has no effect here; an empty range shows the first
    // frame.
    const double p = span > 0.0 ? (slider.getValue() - slider.getMinimum()) / span : 0.0;
    const int frameSize = image.getWidth();
    // Frames are square and stacked downwards: an image of 64 by 6464 pixels holds 101.
    const int frame = frameForPosition (p, image.getHeight() / frameSize);

    const float r = juce::jmin ((float) width * 0.5f, (float) height * 0.5f);
    const float left = (float) x + (float) width * 0.5f - r - 1.0f;
    const float top = (float) y + (float) height * 0.5f - r;
    const int size = 2 * (int) r;

    g.setOpacity (opacity);
    g.drawImage (image, (int) left, (int) top, size, size, 0, frame * frameSize, frameSize, frameSize);
}

void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                        juce::Slider& slider)
{
    // A disabled slider is drawn faded.
    drawFilmstripFrame (g, knobImage, x, y, width, height, slider, slider.isEnabled() ? 1.0f : 0.35f);
}
