#pragma once

#include <juce_core/juce_core.h>

// Converters that only the bus effects use, beside the shared ones of the parameter model.

// Name of the entry at the value truncated towards zero; empty text outside the list.
juce::String effectListIndexToText (const juce::StringArray& names, float value);
// Position of the text in the list ignoring case, -1 when it is not there.
float textToEffectListIndex (const juce::StringArray& names, const juce::String& text);

// The number as the shared numeric converter writes it, followed by the unit (e.g. " dB").
juce::String valueWithUnitToText (float value, const juce::String& unit);
// The number before the unit. The unit is only stripped when the text ends with it, so a
// typed bare number ("-12") keeps its value instead of losing its last characters.
float textWithUnitToValue (const juce::String& text, const juce::String& unit);

// ":50" for a ratio of 50 to 1; the reader drops a leading ':' when there is one.
juce::String ratioToText (float value);
float textToRatio (const juce::String& text);
