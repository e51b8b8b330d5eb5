#pragma once

#include "zelinde/ui/configs/ModulationSliderConfigBase.h" // round_for_display

#include <juce_core/juce_core.h>

// Value-to-text conversions shared by the slider configurations and the popups.

// Envelope segment values 0 .. 1 to milliseconds (1 .. 5000) and back.
double env_value_to_ms (double x) noexcept;
double ms_to_env_value (double ms) noexcept;
// Filter cutoff 0 .. 1 to Hz (35 .. about 22000).
double cutoff_value_to_hz (double x) noexcept;
// The delay and record-size divisions, index 0 .. 19 ("4/1" beyond).
const char* delay_division_text (int index) noexcept;
// The LFO speeds 0 .. 16 as note fractions.
const char* lfo_speed_text (int speed) noexcept;
// A number as the editor shows it (up to six significant digits), never "-0".
juce::String display_number (double x);
