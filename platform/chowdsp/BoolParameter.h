#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace chowdsp
{
// An on/off parameter that audio code can read as a plain bool.
class BoolParameter : public juce::AudioParameterBool
{
public:
    BoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue)
        : juce::AudioParameterBool (parameterID, parameterName, defaultValue)
    {
    }

    bool getCurrentValue() const noexcept { return get(); }
    operator bool() const noexcept { return get(); }
};
} // namespace chowdsp
