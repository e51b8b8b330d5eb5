/*
 * Supplies the base parameter with a pair of text converters that switch units at 1000 Hz, while
 * the stored value stays in Hz throughout.
 */
#pragma once

#include "platform/NumberText.h"
#include "platform/chowdsp/FloatParameter.h"

namespace chowdsp
{
// A frequency in Hz, shown as "x Hz" (or "x kHz" from 1 kHz on).
class FreqHzParameter : public FloatParameter
{
public:
    FreqHzParameter (const juce::ParameterID& parameterID,
                     const juce::String& parameterName,
                     const juce::NormalisableRange<float>& valueRange,
                     float defaultValue)
        : FloatParameter (parameterID, parameterName, valueRange, defaultValue,
                          [] (float hz, int)
                          {
                              // 1500 becomes "1.50 kHz", while 440 becomes "440.00 Hz".
                              if (hz >= 1000.0f)
                                  return juce::String (hz / 1000.0f, 2) + " kHz";
                              return juce::String (hz, 2) + " Hz";
                          },
                          [] (const juce::String& text)
                          {
                              auto number = platform::NumberText::toFloat (text, 0.0f);
                              // A "k" of either case anywhere in the text scales the number, so
                              // 1.5 from "1.5 kHz" turns back into 1500.
                              return text.containsIgnoreCase ("k") ? number * 1000.0f : number;
                          })
    {
    }
};
} // namespace chowdsp
