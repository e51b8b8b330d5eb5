#pragma once

#include "zelinde/core/params/ENVData.h"

#include <memory>

// The seven-band equalizer with one envelope per band.
class EQData : public ParameterGroup
{
public:
    static constexpr int num_bands = 7;

    explicit EQData (SmoothManager* manager);

    void append_program_parameters (juce::Array<Parameter*>& list) const;

    juce::Array<Parameter*> velocities; // band power
    juce::Array<Parameter*> holds;
    Parameter* mix;
    std::unique_ptr<ENVData> envs[num_bands];
};
