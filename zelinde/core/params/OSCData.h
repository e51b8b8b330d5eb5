#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// One oscillator: sync, wave, FM amount, tune and the LFO-modulation switch.
class OSCData : public ParameterGroup
{
public:
    OSCData (SmoothManager* manager, int id);

    // sync, wave, fm power, tune (oscillators 1 and 2 only), LFO-mod switch
    void append_program_parameters (juce::Array<Parameter*>& list) const;

    int id;
    Parameter* sync;
    Parameter* wave;
    Parameter* fm_power;
    Parameter* octave;
    Parameter* is_lfo_mod;
    float work_value = 0.0f; // written by the voice while rendering
};
