#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

// Follows one parameter of the tree from any thread: the latest value is kept atomically and,
// off the message thread, only an asynchronous update is triggered, so the control itself is
// touched on the message thread alone.
class ZIRKAttachedControlBase : public juce::AudioProcessorValueTreeState::Listener,
                                public juce::AsyncUpdater
{
public:
    ~ZIRKAttachedControlBase() override = default;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    virtual void setValue (float newValue) = 0;
    void handleAsyncUpdate() override;

protected:
    std::atomic<float> lastValue { 0.0f };
};
