#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZIRKAudioProcessor;

// The Nebulor2 editor. For now it shows the instrument's name and version; the panels
// arrive with the editor shell.
class ZIRKAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZIRKAudioProcessorEditor (ZIRKAudioProcessor& processor);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKAudioProcessorEditor)
};
