/*
 * Turns the peak level into a count of lit segments and draws that count from two images made in
 * advance. On each tick refresh() reads the peak, converts it, stores it back lowered, and asks
 * for a repaint only if the count changed or needs_repaint is set. resized() renders the images
 * and caches the theme colours they were made from. paint() compares that cache with the theme
 * first, and calls resized() itself when they differ.
 */
#include "zelinde/ui/panels/Zelinde_Ui_SegmentedMeter.h"

#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <cmath>

namespace
{
juce::uint8 part (int v) { return (juce::uint8) juce::jlimit (0, 255, v); }

// Each of red, green and blue through f; alpha stays.
template <typename F>
juce::Colour map_rgb (juce::Colour c, F f)
{
    return juce::Colour (part (f (c.getRed())), part (f (c.getGreen())), part (f (c.getBlue())), c.getAlpha());
}
} // namespace

Zelinde_Ui_SegmentedMeter::Zelinde_Ui_SegmentedMeter (Zelinde_Ui_Refresher* r) : Zelinde_Ui_Refreshable (r)
{
    const auto& set = look_and_feel->colours[4];
    colour_1 = set.oszi_1;
    colour_2 = set.oszi_2;
    colour_3 = set.oszi_3;
    background_colour = set.button_off;
    setOpaque (true);
}

Zelinde_Ui_SegmentedMeter::~Zelinde_Ui_SegmentedMeter()
{
    lit_image = {};
    unlit_image = {};
}

// Rounds to the nearest 3 dB step: 1.0 gives 7, 0.5 (-6.02 dB) gives 4.99 and so 5, 2.0 gives 9.
// The negated test also sends NaN to 0, and jmin caps an infinite level before the cast to int.
int Zelinde_Ui_SegmentedMeter::segments_for_level (float level) noexcept
{
    if (! (level > 0.0f))
        return 0;
    const double n = std::round (20.0 * std::log10 ((double) level) / 3.0 + 7.0);
    return n < 1.0 ? 0 : (int) juce::jmin (n, 1000.0);
}

void Zelinde_Ui_SegmentedMeter::refresh()
{
    // A peak the audio thread publishes between this read and the write is lost; the next
    // run of 2048 samples publishes again.
    const float level = peak.load();
    lit_segments = segments_for_level (level);
    peak.store (level * 0.8f);
    if (lit_segments == shown_segments && ! needs_repaint)
        return;
    shown_segments = lit_segments;
    needs_repaint = false;
    repaint();
}

bool Zelinde_Ui_SegmentedMeter::colours_changed() const noexcept
{
    // This must be the set that resized() caches; otherwise paint() would rebuild on every call
    // and never reach its drawing code.
    const auto& set = look_and_feel->colours[4];
    return colour_1 != set.oszi_1 || colour_2 != set.oszi_2 || colour_3 != set.oszi_3
           || background_colour != set.button_off;
}

void Zelinde_Ui_SegmentedMeter::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto& set = look_and_feel->colours[4];
    colour_1 = set.oszi_1;
    colour_2 = set.oszi_2;
    colour_3 = set.oszi_3;
    background_colour = set.button_off;
    needs_repaint = true;
    if (w <= 0 || h <= 0)
    {
        lit_image = unlit_image = {};
        return;
    }
    lit_image = juce::Image (juce::Image::ARGB, w, h, true);
    unlit_image = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics lit (lit_image), unlit (unlit_image);

    const float pitch = (float) (w - 1) / (float) num_segments;
    for (int i = 1; i <= num_segments; ++i)
    {
        // Counted from the right end: with w = 91 the pitch is 10, so segment 1 starts at x 81,
        // segment 9 at x 1, and each is 8 wide.
        const juce::Rectangle<float> r ((float) w - (float) i * pitch, 1.0f, pitch - 2.0f, (float) h - 2.0f);
        const juce::Colour c (i <= 4 ? colour_1 : i <= 7 ? colour_2 : colour_3);
        lit.setColour (map_rgb (c, [] (int v) { return (int) (255.0 - (255.0 - v) * 0.8); }));
        lit.fillRect (r);
        // A channel of 100 becomes 33 here, then 25 in the fill and 20 in the outline; the lit
        // shade above makes it 131.
        const auto d = map_rgb (c, [] (int v) { return (int) ((double) (int) (v * 0.5) * 2.0 / 3.0); });
        unlit.setColour (map_rgb (d, [] (int v) { return (int) (v * 0.7692307); }));
        unlit.fillRect (r);
        unlit.setColour (map_rgb (d, [] (int v) { return (int) (v * 0.625); }));
        unlit.drawRect (r, 1.0f);
    }
}

void Zelinde_Ui_SegmentedMeter::moved() { needs_repaint = true; }

void Zelinde_Ui_SegmentedMeter::paint (juce::Graphics& g)
{
    // A theme was loaded or edited: rebuild now, draw on the next tick.
    if (colours_changed())
    {
        resized();
        return;
    }
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (background_colour));
    if (! lit_image.isValid())
        return;
    // Upside down, so that segment 1 (the image's right end) stands at the left.
    g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, (float) w / 2.0f, (float) h / 2.0f));
    g.drawImageAt (lit_image, 0, 0);
    // 5 of 9 segments at a width of 90 give 50, so the unlit image covers the other 40 columns.
    // The clamp is needed because segments_for_level can return more than 9.
    const int lit_width = juce::jlimit (0, w, juce::roundToInt ((double) lit_segments / num_segments * lit_image.getWidth()));
    if (w - lit_width > 0)
        g.drawImage (unlit_image, 0, 0, w - lit_width, h, 0, 0, w - lit_width, h);
}
