#pragma once

#include <juce_graphics/juce_graphics.h>

// Small stateless drawing helpers of the editor's look-and-feel and widgets.
namespace zel
{
void fill_rounded_box (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour);
void draw_glass_knob_point (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour, float outline);
void draw_glass_shape (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour,
                       float outline, float corner);
// Slot inside a section's colour set of fifteen; slot 0 is never answered.
juce::uint32* colour_slot_for_id (juce::uint32* colour_set, int id) noexcept;
} // namespace zel
