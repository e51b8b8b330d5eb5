/*
 * Keeps the value as a proportion and scales by 100 just for text: 0.5 shows as "50%", and typing
 * 50 gives 0.5. The display rounds to whole percents, so 0.254 reads "25%".
 */
#pragma once

#include "platform/NumberText.h"
#include "platform/chowdsp/FloatParameter.h"

namespace chowdsp
{
// A proportion 0..1, shown as a percentage.
class PercentParameter : public FloatParameter
{
public:
    PercentParameter (const juce::ParameterID& parameterID,
                      const juce::String& parameterName,
                      float defaultValue = 0.5f)
        : FloatParameter (parameterID, parameterName, juce::NormalisableRange<float> { 0.0f, 1.0f }, defaultValue,
                          [] (float proportion, int) { return juce::String (juce::roundToInt (proportion * 100.0f)) + "%"; },
                          [] (const juce::String& text) { return platform::NumberText::toFloat (text, 0.0f) / 100.0f; })
    {
    }
};
} // namespace chowdsp
