#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZelindeAudioProcessor;

// One host entry of the processor's fixed table, with the text id of its index ("0".."351"),
// so that the VST3 wrapper manages the entries and keeps its own parameters apart from them.
// Everything is forwarded to the processor's numbered functions.
class HostEntryParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostEntryParameter (ZelindeAudioProcessor& processor, int index);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    juce::String getCurrentValueAsText() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    ZelindeAudioProcessor& processor;
    const int entry;
};
