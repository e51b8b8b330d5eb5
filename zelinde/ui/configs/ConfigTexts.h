#pragma once

#include <juce_core/juce_core.h>

// Texts and small rules shared by the slider configurations.

// Tooltips: a summary, optional explanation, then one footer per kind of control.
juce::String slider_tip (const juce::String& summary, const juce::String& explanation = {});
juce::String top_button_tip (const juce::String& summary, const juce::String& explanation = {});
juce::String bottom_button_tip (const juce::String& summary);
// A back slider that sets a modulation power: the cutoff example before the slider help.
juce::String modulation_power_tip (const juce::String& summary);

class Parameter;

// The layer a dual slider shows lives in its front parameter's MIDI control.
bool shows_back (const Parameter* front) noexcept;
// The light of a top button that switches an envelope on while its parameter is 0.
float envelope_switch_light (const Parameter* hold, const Parameter* front, const Parameter* animate) noexcept;
