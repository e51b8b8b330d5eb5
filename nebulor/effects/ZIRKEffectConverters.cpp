/*
 * Turns effect parameter values into display text and typed text back into values, with list
 * entries, units and ratios each handled by a pair of functions that mirror each other.
 */
#include "nebulor/effects/ZIRKEffectConverters.h"

#include "nebulor/engine/ZIRKConverters.h"
#include "platform/NumberText.h"

juce::String effectListIndexToText (const juce::StringArray& names, float value)
{
    // Truncation maps (-1, size) onto the list; NaN fails the comparison.
    if (! (value > -1.0f && value < (float) names.size()))
        return {};
    return names[(int) value];
}

float textToEffectListIndex (const juce::StringArray& names, const juce::String& text)
{
    return (float) names.indexOf (text, true);
}

juce::String valueWithUnitToText (float value, const juce::String& unit)
{
    return floatToText (value) + unit;
}

float textWithUnitToValue (const juce::String& text, const juce::String& unit)
{
    auto number = text.trim();
    // The unit is trimmed as well, so with " dB" both "-12 dB" and "-12db" match and lose two
    // characters.
    if (number.endsWithIgnoreCase (unit.trim()))
        number = number.dropLastCharacters (unit.trim().length());
    return platform::NumberText::toFloat (number, 0.0f);
}

juce::String ratioToText (float value)
{
    return ":" + floatToText (value);
}

float textToRatio (const juce::String& text)
{
    // Leading blanks go first, otherwise the colon in " :50" would not be found.
    auto number = text.trimStart();
    if (number.startsWithChar (':'))
        number = number.substring (1);
    return platform::NumberText::toFloat (number, 0.0f);
}
