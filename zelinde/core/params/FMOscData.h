#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// The FM oscillator shared by the three oscillators.
class FMOscData : public ParameterGroup
{
public:
    explicit FMOscData (SmoothManager* manager);

    // master shift, multi, sync, swing, phase
    void append_program_parameters (juce::Array<Parameter*>& list) const;

    Parameter* fm_multi;
    Parameter* sync;
    Parameter* fm_swing;
    Parameter* fm_phase;
    Parameter* master_shift;
};
