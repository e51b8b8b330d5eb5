#pragma once

#include "zelinde/core/params/Parameter.h"

// A float parameter that carries a modulation amount from the start.
class ModulatedParameter : public Parameter
{
public:
    ModulatedParameter (float min, float max, float init, int num_steps, const juce::String& name,
                        const juce::String& short_name, float init_modulation)
        : Parameter (min, max, init, num_steps, name, short_name, init_modulation, ParameterInfo::float_type)
    {
    }
};
