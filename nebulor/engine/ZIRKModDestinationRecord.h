#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Range and parameter of one modulation destination, filled while the parameters are built.
struct ZIRKModDestinationRecord
{
    float start = 0.0f;
    float end = 0.0f;
    float skew = 1.0f;
    // Points at the text held by the parameter's own id; the parameter outlives every reader.
    juce::StringRef parameterId { "" };
    juce::RangedAudioParameter* parameter = nullptr;
};
