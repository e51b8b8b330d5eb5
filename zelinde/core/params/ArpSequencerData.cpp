/*
 * Creates the arpeggiator's switches, step arrays and timing parameters in the group, and lists
 * them in program order. The members are only pointers for direct access to them.
 */
#include "zelinde/core/params/ArpSequencerData.h"

#include "zelinde/core/params/ParameterArrays.h"

ArpSequencerData::ArpSequencerData (SmoothManager* manager) : ParameterGroup (manager)
{
    is_on = add_bool ("ARP_2_is_on", "ARP__on", true);
    is_sequencer = add_bool ("ARP_2_is_seq", "ARP__is_seq", false);

    // These arrays delete whatever they still hold when the constructor ends, so the members must
    // take their pointers from adopt().
    juce::OwnedArray<Parameter> s, t, v;
    make_bool_parameter_array (s, num_steps, false, { "ARP", 2, "step", "ARP", "step" });
    make_step_tune_parameter_array (t, { "ARP", 2, "tune", "ARP", "tune" });
    make_parameter_array (v, num_steps, 0.0f, 1.0f, 0.85f, 1000, { "ARP", 2, "velocity", "ARP", "velocity" });
    steps = adopt (s);
    tune = adopt (t);
    velocity = adopt (v);
    for (auto* p : velocity)
        smooth (p);

    shuffle = add_int ("ARP_2_shuffle", "ARP__shuffle", 0, 15, 0);
    connect = add_bool ("ARP_2_connect", "ARP__connect", false);
    speed_multi = add_int ("ARP_2_speed_multi", "ARP__speed_multi", -15, 15, 0);
    step_offset = add_int ("ARP_2_step_offset", "ARP__step_offset", 0, 15, 0);
    fine_offset = add_int ("ARP_2_fine_offset", "ARP__fine_offset", -5, 5, 0);
}

// Appends 55 entries, with step, tune and velocity together for each step. The last five are not
// in declaration order, so keep the sequence when adding to it.
void ArpSequencerData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    list.addArray ({ is_on, is_sequencer });
    for (int i = 0; i < num_steps; ++i)
        list.addArray ({ steps[i], tune[i], velocity[i] });
    list.addArray ({ shuffle, step_offset, connect, fine_offset, speed_multi });
}
