/*
 * Creates a filter's parameters and envelopes under names built from its id, then hands the
 * parameters out as one flat list. The constructor makes the parameters first, then the envelopes,
 * and last marks the input parameters for smoothing and reversed feedback. The list has its own
 * order, independent of the order of creation.
 */
#include "zelinde/core/params/FilterData.h"

#include "zelinde/core/params/ParameterArrays.h"
#include "zelinde/core/params/ParameterNames.h"

FilterData::FilterData (SmoothManager* manager, int filter_id) : ParameterGroup (manager), id (filter_id)
{
    auto n = [this] (const char* w) { return make_parameter_name ("FLT", id, w); };
    auto s = [this] (const char* w) { return make_short_name_with_id ("F", id, w); };
    filter_type = add_int (n ("filter_type"), s ("type"), 1, 7, 1);
    adsr_lfo_mix = add_float (n ("adsr_lfo_mix"), s ("mod_mix"), -1.0f, 1.0f, -0.9f, 2000, true);
    distortion = add_modulated (n ("distortion"), s ("destroy"), 0.0f, 1.0f, 0.0f, 1000, 0.6f, true);
    modulate_distortion = add_bool (n ("modulate_distortion"), s ("mod_destroy_ON"), false);
    cutoff = add_modulated (n ("cutoff"), s ("cutoff"), 0.0f, 1.0f, 0.2f, 21965, 0.7f, true);
    modulate_cutoff = add_bool (n ("modulate_cutoff"), s ("mod_cutoff_ON"), false);
    resonance = add_modulated (n ("resonance"), s ("resonance"), 0.0f, 1.0f, 0.3f, 1000, 0.2f, true);
    modulate_resonance = add_bool (n ("modulate_resonance"), s ("mod_resonance_ON"), false);
    pan = add_modulated (n ("pan"), s ("pan"), -1.0f, 1.0f, 0.0f, 2000, 0.0f, true);
    modulate_pan = add_bool (n ("modulate_pan"), s ("mod_pan_ON"), false);
    output = add_modulated (n ("output"), s ("volume"), 0.0f, 1.0f, 0.75f, 1000, 0.6f, true);
    modulate_output = add_bool (n ("modulate_output"), s ("mod_volume_ON"), false);

    juce::OwnedArray<Parameter> sustains, holds;
    const bool first = id == 0;
    // Filter 0 takes inputs from 0 to 1, the others from -1 to 1; the step count doubles with the
    // span, so one step is 0.001 in both cases.
    make_parameter_array (sustains, 3, first ? 0.0f : -1.0f, 1.0f, 0.0f, first ? 1000 : 2000,
                          { "FLT", id, "input_sustain", "F", "osc_input", true });
    make_bool_parameter_array (holds, 3, true, { "FLT", id, "input_hold", "F", "env_ON", true });
    input_sustains = adopt (sustains);
    input_holds = adopt (holds);

    env_data = std::make_unique<ENVData> (manager, id);
    // Three ids per filter keep the input envelopes distinct: filter 0 gets 100 to 102, filter 1
    // gets 103 to 105.
    for (int i = 0; i < 3; ++i)
        input_envs[i] = std::make_unique<ENVData> (manager, 100 + 3 * id + i);

    for (auto* p : input_sustains)
        smooth (p);
    // With this flag MIDIControl answers 127 for a hold that is off and 0 for one that is on.
    for (auto* p : input_holds)
        p->info->reverse_feedback = true;
}

void FilterData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    // An input's sustain, hold and envelope stay together; the filter envelope and the filter's
    // own values follow.
    for (int i = 0; i < 3; ++i)
    {
        list.add (input_sustains[i]);
        list.add (input_holds[i]);
        input_envs[i]->append_program_parameters (list);
    }
    env_data->append_program_parameters (list);
    list.addArray ({ adsr_lfo_mix, filter_type, cutoff, modulate_cutoff, resonance, modulate_resonance, distortion,
                     modulate_distortion, output, modulate_output, pan, modulate_pan });
}
