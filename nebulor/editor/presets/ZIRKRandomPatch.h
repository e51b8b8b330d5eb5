#pragma once

#include <juce_core/juce_core.h>

class ZIRKAudioProcessor;
class ZIRKWaveTableEditorComponent;

// A random but playable patch: every parameter and all modulation data reset, then random
// values by rules on the parameter ids, random shapes, filters and effects, one of the 28
// categories and its envelopes and voice mode, one to four oscillators with random wavetables.
// Installs a preset record named "Random". Message thread. The wavetable editor may be null
// (the banks then keep their reset tables).
namespace ZIRKRandomPatch
{
// The 28 category codes a random patch can get, in pick order.
const juce::StringArray& categoryCodes();

// Every parameter text the generator sets, by parameter id, so callers can check them against
// the parameter model.
const juce::Array<std::pair<juce::String, juce::String>>& textsUsed();

void generate (ZIRKAudioProcessor& processor, ZIRKWaveTableEditorComponent* wavetableEditor, juce::int64 seed);

// A seed that differs from call to call, even within one second.
juce::int64 freshSeed();
} // namespace ZIRKRandomPatch
