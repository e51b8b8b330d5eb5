/*
 * Gives named access to the parameters that the constructor creates and lists them for a program.
 */
#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// The sixteen-step arpeggiator and sequencer.
class ArpSequencerData : public ParameterGroup
{
public:
    static constexpr int num_steps = 16;

    explicit ArpSequencerData (SmoothManager* manager);

    void append_program_parameters (juce::Array<Parameter*>& list) const;

    Parameter* is_on;
    Parameter* is_sequencer;
    // The three arrays run in parallel: index i, from 0 to 15, is the same step in each.
    juce::Array<Parameter*> steps;
    juce::Array<Parameter*> tune;
    juce::Array<Parameter*> velocity;
    Parameter* shuffle;
    Parameter* connect;
    Parameter* speed_multi;
    Parameter* step_offset;
    Parameter* fine_offset;
};
