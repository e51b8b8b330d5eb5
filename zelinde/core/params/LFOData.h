#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// One LFO: speed (whole-number division), wave and phase.
class LFOData : public ParameterGroup
{
public:
    LFOData (SmoothManager* manager, int id, const char* group);

    void append_program_parameters (juce::Array<Parameter*>& list) const;
    // Takes the other's speed, wave and phase, telling listeners.
    void copy_from (const LFOData& other);

    int id;
    Parameter* speed;
    Parameter* wave;
    Parameter* phase;
};
