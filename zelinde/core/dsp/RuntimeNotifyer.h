#pragma once

#include <juce_events/juce_events.h>

class RuntimeListener;

// Hands a new sample rate or block size to every registered listener, in registration order.
class RuntimeNotifyer : public juce::DeletedAtShutdown
{
public:
    RuntimeNotifyer() = default;
    ~RuntimeNotifyer() override;

    void set_sample_rate (double rate);
    void set_block_size (int size);

    juce::Array<RuntimeListener*> listeners;
    double sample_rate = 22050.0;
    int block_size = 1;
};
