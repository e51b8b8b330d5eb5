#pragma once

#include "zelinde/core/params/Parameter.h"

// Naming of one array: stored group_id_word_<i>; short group_word_<i+1>, or with the id
// (group_<id+1>_word_<i+1>) when with_id is set.
struct ArrayNaming
{
    juce::String group;
    int id;
    juce::String word;
    juce::String short_group;
    juce::String short_word;
    bool with_id = false;

    juce::String name (int index) const;
    juce::String short_name (int index) const;
};

void make_parameter_array (juce::OwnedArray<Parameter>& out, int count, float min, float max, float init,
                           int num_steps, const ArrayNaming& naming);
void make_bool_parameter_array (juce::OwnedArray<Parameter>& out, int count, bool init, const ArrayNaming& naming);
// Sixteen whole-number steps in -48..48, group id fixed to 2.
void make_step_tune_parameter_array (juce::OwnedArray<Parameter>& out, const ArrayNaming& naming);
