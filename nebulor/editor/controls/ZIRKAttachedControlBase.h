#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "platform/PolledParameterAttachment.h"

// Follows one parameter of the tree by reading it on the message thread's timer: parameters
// move on the host's audio thread, where a listener could only post a message, and that
// allocates and locks there. The control itself is touched on the message thread alone.
class ZIRKAttachedControlBase
{
public:
    virtual ~ZIRKAttachedControlBase() = default;

    // Takes the current value at once and follows it from then on; nothing for an unknown id.
    void followParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // The parameter's denormalised value, whenever it moved.
    virtual void setValue (float newValue) = 0;

private:
    std::unique_ptr<platform::PolledParameterAttachment> follower;
};
