/*
 * Declares the state and calls that tie one parameter to a MIDI controller number.
 */
#pragma once

#include "zelinde/core/params/ParameterListener.h"

#include <juce_core/juce_core.h>

class Parameter;
class zel_AudioDeviceManager;

// The MIDI controller assignment of one parameter: applies incoming controller values with a
// pick-up window and answers with controller feedback.
class MIDIControl : public ParameterListener
{
public:
    explicit MIDIControl (Parameter* owner) : parameter (owner) {}

    void parameter_value_changed (Parameter*) override;
    void parameter_modulation_changed (Parameter*) override;

    // The name of front becomes paired_name; null leaves this control unpaired.
    bool learn_controller (int number, Parameter* front, zel_AudioDeviceManager* processor);
    bool set_controller (int number, const juce::String& paired, zel_AudioDeviceManager* processor);
    void unassign();
    void remove_from_parameter();
    // pickup_offset is how far from the current position a value may lie and still be taken;
    // switches ignore it.
    bool process_controller (int number, int value, float pickup_offset);
    void set_alternate_view (bool on);

    void send_feedback();
    void send_value_feedback();
    void send_modulation_feedback();
    void send_clear_feedback();

    static float normalise_controller_value (int value) noexcept;

    // -1 means unassigned; numbers from 128 up are controllers of channel 2.
    int controller = -1;
    // Empty unless this control is the back half of a pair.
    juce::String paired_name;
    bool alternate_view = false;
    Parameter* parameter;
    zel_AudioDeviceManager* audio_processor = nullptr;

private:
    void add_to_assigned();
    void remove_from_assigned();
};
