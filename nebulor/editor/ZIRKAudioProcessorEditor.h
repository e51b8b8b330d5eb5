#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/editor/ParameterControlRegistry.h"

class ZIRKAudioProcessor;

// The Nebulor2 editor. For now it shows the instrument's name, version and the processor's
// error state; the panels arrive with the editor shell.
class ZIRKAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::DragAndDropContainer,
                                 private juce::Timer
{
public:
    explicit ZIRKAudioProcessorEditor (ZIRKAudioProcessor& processor);
    ~ZIRKAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    // "Error: " and the message of the processor's error code while its error flag is set.
    juce::String getHeaderErrorText() const;

    ParameterControlRegistry& getParameterControlRegistry() noexcept { return registry; }
    // The drag-and-drop container the controls' bubbles, call-outs and drags live in.
    juce::Component* getMainComponent() noexcept { return this; }

private:
    void timerCallback() override;

    ZIRKAudioProcessor& nebulor;
    ParameterControlRegistry registry;
    juce::String shownError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKAudioProcessorEditor)
};
