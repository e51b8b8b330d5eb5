/*
 * Holds one filter's parameters as plain pointers and its four envelopes as owned objects.
 */
#pragma once

#include "zelinde/core/params/ENVData.h"

#include <memory>

// One filter with its three oscillator inputs, their envelopes and the filter envelope.
class FilterData : public ParameterGroup
{
public:
    FilterData (SmoothManager* manager, int id);

    void append_program_parameters (juce::Array<Parameter*>& list) const;

    // Part of the parameter names and of the envelope ids; 0 also narrows the input range to 0 to
    // 1.
    int id;
    Parameter* filter_type;
    Parameter* adsr_lfo_mix;
    Parameter* distortion;
    Parameter* modulate_distortion;
    Parameter* cutoff;
    Parameter* modulate_cutoff;
    Parameter* resonance;
    Parameter* modulate_resonance;
    Parameter* pan;
    Parameter* modulate_pan;
    Parameter* output;
    Parameter* modulate_output;
    juce::Array<Parameter*> input_sustains;
    juce::Array<Parameter*> input_holds;
    std::unique_ptr<ENVData> env_data;
    // Index i belongs with input_sustains[i] and input_holds[i].
    std::unique_ptr<ENVData> input_envs[3];
};
