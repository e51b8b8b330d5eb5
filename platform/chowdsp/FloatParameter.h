/*
 * Lets processing code treat a JUCE float parameter as a plain number, while the constructor
 * forwards two optional text converters, which is how the Hz, dB and percent parameters supply
 * their own wording.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace chowdsp
{
// A float parameter that audio code can read as its current (denormalised) value.
class FloatParameter : public juce::AudioParameterFloat
{
public:
    // Leaving a converter null keeps JUCE's default text handling for that direction.
    FloatParameter (const juce::ParameterID& parameterID,
                    const juce::String& parameterName,
                    const juce::NormalisableRange<float>& valueRange,
                    float defaultValue,
                    std::function<juce::String (float, int)> valueToText = nullptr,
                    std::function<float (const juce::String&)> textToValue = nullptr)
        : juce::AudioParameterFloat (parameterID, parameterName, valueRange, defaultValue,
                                     juce::AudioParameterFloatAttributes()
                                         .withStringFromValueFunction (std::move (valueToText))
                                         .withValueFromStringFunction (std::move (textToValue)))
    {
    }

    float getCurrentValue() const noexcept { return get(); }
    // Each conversion reads the parameter afresh, so copy it once where a calculation needs one
    // consistent value.
    operator float() const noexcept { return get(); }
};
} // namespace chowdsp
