#pragma once

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/SmoothedParameter.h"

class SmoothManager;

// Base of the parameter groups: owns the parameters it builds and their smoothers
// (kept in a side table, destroyed before the parameters).
class ParameterGroup
{
public:
    explicit ParameterGroup (SmoothManager* manager) : smooth_manager (manager) {}
    virtual ~ParameterGroup();

    // Every parameter of the group, stored in a list or not.
    const juce::Array<Parameter*>& get_all() const noexcept { return all; }

protected:
    Parameter* add_float (const juce::String& name, const juce::String& short_name, float min, float max, float init,
                          int steps, bool smoothed, float init_modulation = Parameter::no_modulation);
    Parameter* add_modulated (const juce::String& name, const juce::String& short_name, float min, float max,
                              float init, int steps, float init_modulation, bool smoothed);
    Parameter* add_bool (const juce::String& name, const juce::String& short_name, bool init);
    Parameter* add_int (const juce::String& name, const juce::String& short_name, int min, int max, int init);
    // Takes over the parameters an array builder made; returns them in order.
    juce::Array<Parameter*> adopt (juce::OwnedArray<Parameter>& array);
    SmoothedParameter* smooth (Parameter* p);

    SmoothManager* smooth_manager;
    juce::OwnedArray<Parameter> owned;
    juce::Array<Parameter*> all;
    juce::OwnedArray<SmoothedParameter> smoothers;
};
