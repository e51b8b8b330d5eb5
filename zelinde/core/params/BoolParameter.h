#pragma once

#include "zelinde/core/params/Parameter.h"

// An on/off switch: any non-zero input means on.
class BoolParameter : public Parameter
{
public:
    BoolParameter (bool init, const juce::String& name, const juce::String& short_name);

    void set_value (float x) override;
    void set_value_notify_slot2 (float x) override;
    void set_value_notify_slot1 (float x) override;
    void set_value_silent (float x) override;
};
