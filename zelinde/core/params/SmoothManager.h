#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <juce_events/juce_events.h>

class SmoothedParameter;

// The list of a slot's smoothed parameters and the notifier they register with.
class SmoothManager : public RuntimeListener, public juce::DeletedAtShutdown
{
public:
    explicit SmoothManager (RuntimeNotifyer* notifier);
    ~SmoothManager() override = default;

    void sample_rate_or_block_changed() override {}

    juce::Array<SmoothedParameter*> smoothed_parameters;
};
