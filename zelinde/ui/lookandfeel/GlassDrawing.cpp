/*
 * Draws the small glossy shapes of the look-and-feel and maps colour ids to words of a colour set.
 * The drawing helpers keep no state of their own but leave the Graphics context on the last colour
 * they set. Both glass helpers draw nothing when the shape is no larger than its outline needs.
 */
#include "zelinde/ui/lookandfeel/GlassDrawing.h"

namespace zel
{
void fill_rounded_box (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour)
{
    juce::Path p;
    p.addRoundedRectangle (x, y, width, height, 2.0f);
    if (p.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (p);
}

void draw_glass_knob_point (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour, float outline)
{
    if (diameter <= outline)
        return;
    g.setColour (colour);
    g.fillEllipse (x, y, diameter, diameter);
    // The rim fades with the fill: an opaque colour (alpha 255) gets a black rim of alpha 127. The
    // cast picks the 0..255 overload of withAlpha, not the 0..1 one.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (colour.getAlpha() / 2)));
    g.drawEllipse (x, y, diameter, diameter, outline);
}

void draw_glass_shape (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour, float outline,
                       float corner)
{
    if (width <= outline * 1.1f || height <= outline * 1.1f)
        return;
    const float c = juce::jmin (corner, width * 0.5f, height * 0.5f);
    juce::Path p;
    p.addRoundedRectangle (x, y, width, height, c, c, false, false, false, false);
    juce::ColourGradient gradient (colour, 0.0f, y, colour.overlaidWith (juce::Colour (0x070000ffu)), 0.0f, y + height,
                                   false);
    gradient.addColour (0.5, colour.overlaidWith (juce::Colour (0x33ffffffu)));
    // Two stops this close make a hard edge instead of a blend: at height 100 the light upper half
    // ends at y + 50 and the darker lower half starts at y + 51.
    gradient.addColour (0.51, colour.overlaidWith (juce::Colour (0x110000ffu)));
    g.setGradientFill (gradient);
    g.fillPath (p);
    g.setColour (juce::Colour (0x80000000u));
    g.strokePath (p, juce::PathStrokeType (outline));
}

// Mostly id - 5, but the button pairs are crossed: 13 gives 9 and 14 gives 8, 15 gives 11 and 16
// gives 10.
juce::uint32* colour_slot_for_id (juce::uint32* colour_set, int id) noexcept
{
    int slot;
    switch (id)
    {
        case 7: slot = 2; break;
        case 8: slot = 3; break;
        case 9: slot = 4; break;
        case 10: slot = 5; break;
        case 11: slot = 6; break;
        case 12: slot = 7; break;
        case 13: slot = 9; break;
        case 14: slot = 8; break;
        case 15: slot = 11; break;
        case 16: slot = 10; break;
        case 17: slot = 12; break;
        case 18: slot = 13; break;
        case 19: slot = 14; break;
        default: slot = 1; break;
    }
    return colour_set + slot;
}
} // namespace zel
