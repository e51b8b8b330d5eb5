#pragma once

#include <juce_core/juce_core.h>

// What a parameter is: its kind, range, initial state, names and host position.
struct ParameterInfo
{
    enum Type
    {
        float_type = 0,
        bool_type = 1,
        int_type = 2
    };

    int type = float_type;
    float min_value = 0.0f;
    float max_value = 1.0f;
    float init_value = 0.0f;
    float factory_default_value = 0.0f;
    float program_value = 0.0f;
    float init_modulation = -9999.0f;
    float factory_default_modulation = 0.0f;
    float program_modulation = 0.0f;
    int num_steps = 1;
    juce::String name;
    juce::String short_name;
    int host_index = -1;
    bool reverse_feedback = false;
};
