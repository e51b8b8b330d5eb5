#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Vornax;

// The Vornax editor. For now it shows the instrument's name; knobs and the sequencer
// arrive with the editor.
class VornaxEditor : public juce::AudioProcessorEditor
{
public:
    VornaxEditor (Vornax& owner, juce::AudioProcessorValueTreeState* parameters);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaxEditor)
};
