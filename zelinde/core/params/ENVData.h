#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// One envelope: attack, decay, sustain, sustain time ("retrigger"), release, shape, velocity.
class ENVData : public ParameterGroup
{
public:
    ENVData (SmoothManager* manager, int id);

    // attack, decay, sustain, retrigger, release, shape, velosivity
    void append_program_parameters (juce::Array<Parameter*>& list) const;
    // The six that morphing blends (velocity is never morphed).
    void append_morph_parameters (juce::Array<Parameter*>& list) const;
    // Takes every value of the other envelope (velocity too), telling listeners.
    void copy_from (const ENVData& other);

    int id;
    Parameter* attack;
    Parameter* decay;
    Parameter* sustain;
    Parameter* retrigger;
    Parameter* release;
    Parameter* shape;
    Parameter* velosivity;
};
