#pragma once

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/ParameterListener.h"

#include <juce_events/juce_events.h>

#include <atomic>

class Parameter;

// Blends one morph section of the master between a left and a right source group, glides
// after a source change, and writes the user's changes back into the sources.
class MorphGroup : public juce::Timer, public ParameterListener
{
public:
    static constexpr int glide_steps = 100;
    static constexpr int glide_interval_ms = 10;
    static constexpr float not_modulatable_step = -1.0f;

    MorphGroup() = default;
    ~MorphGroup() override;

    void timerCallback() override;
    void parameter_value_changed (Parameter* p) override;
    void parameter_modulation_changed (Parameter* p) override;

    void add_float (Parameter* p, bool listen);
    void add_int (Parameter* p, bool listen);
    void add_bool (Parameter* p, bool listen);
    void set_sources (MorphGroup* left, MorphGroup* right, float factor, bool switch_state);
    void set_morph_factor (float x);
    void set_switch (bool on);
    void refresh();

    MorphGroup* left_source = nullptr;
    MorphGroup* right_source = nullptr;
    juce::Array<Parameter*> float_parameters;
    // Written by whichever thread moves the morph (host automation, the program reader), read
    // by the others.
    SharedFloat factor { 0.0f };
    juce::Array<Parameter*> bool_parameters;
    std::atomic<bool> switch_state { false };
    juce::Array<Parameter*> int_parameters;
    juce::Array<float> value_steps;
    juce::Array<float> modulation_steps;
    int tick_counter = -1;

private:
    bool has_sources() const noexcept { return left_source != nullptr && right_source != nullptr; }
    juce::Array<Parameter*> listened;
};
