#pragma once

#include "zelinde/core/params/Parameter.h"

// A whole-number parameter: every input is truncated toward zero first.
class IntParameter : public Parameter
{
public:
    IntParameter (int min, int max, int init, const juce::String& name, const juce::String& short_name);

    void set_value (float x) override;
    void set_value_notify_slot2 (float x) override;
    void set_value_notify_slot1 (float x) override;
    void set_value_silent (float x) override;
};
