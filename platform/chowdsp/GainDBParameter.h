/*
 * Adds decibel text conversion to the float parameter; the value itself is not converted to a
 * linear factor, so audio code reading -6 must do that step before multiplying samples by it.
 */
#pragma once

#include "platform/NumberText.h"
#include "platform/chowdsp/FloatParameter.h"

namespace chowdsp
{
// A gain in decibels, shown as "x dB".
class GainDBParameter : public FloatParameter
{
public:
    GainDBParameter (const juce::ParameterID& parameterID,
                     const juce::String& parameterName,
                     const juce::NormalisableRange<float>& valueRange,
                     float defaultValueDb)
        : FloatParameter (parameterID, parameterName, valueRange, defaultValueDb,
                          [] (float db, int) { return juce::String (db, 2) + " dB"; },
                          [] (const juce::String& text) { return platform::NumberText::toFloat (text, 0.0f); })
    {
    }
};
} // namespace chowdsp
