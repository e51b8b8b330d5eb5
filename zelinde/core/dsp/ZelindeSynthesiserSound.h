#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one sound of the monosynth: it applies to every note and channel.
class ZelindeSynthesiserSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
