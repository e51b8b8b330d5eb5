/*
 * Builds one oscillator's parameters through the ParameterGroup helpers, which own them. The id
 * picks the names and the sync default, and id 0 has its tune unlinked from smoothing last.
 * append_program_parameters hands out the same pointers in a fixed order.
 */
#include "zelinde/core/params/OSCData.h"

#include "zelinde/core/params/ParameterNames.h"
#include "zelinde/core/params/SmoothManager.h"

OSCData::OSCData (SmoothManager* manager, int osc_id) : ParameterGroup (manager), id (osc_id)
{
    // Id 0 starts with sync off, the others with it on.
    if (id == 0)
        sync = add_bool ("OSC_0_key-sync", "OSC_1_key_sync", false);
    else
        sync = add_bool (make_parameter_name ("OSC", id, "sync"), make_short_name_with_id ("OSC", id, "sync"), true);
    wave = add_float (make_parameter_name ("OSC", id, "wave"), make_short_name_with_id ("OSC", id, "wave"), 0.0f, 3.0f,
                      0.0f, 3000, true);
    fm_power = add_float (make_parameter_name ("OSC", id, "fm_power"), make_short_name_with_id ("OSC", id, "fm_mass"),
                          0.0f, 1.0f, 0.0f, 1000, true);
    octave = add_modulated (make_parameter_name ("OSC", id, "octave"), make_short_name_with_id ("OSC", id, "tune"),
                            -36.0f, 36.0f, 0.0f, 72000, 0.5f, true);
    is_lfo_mod = add_bool (make_parameter_name ("OSC", id, "is_lfo_mod"),
                           make_short_name_with_id ("OSC", id, "l-mod_ON"), false);

    // The first oscillator's tune is never smoothed: its smoother leaves the manager's list.
    if (id == 0 && manager != nullptr)
        if (auto* s = octave->get_runtime_info()->smoothed_parameter)
        {
            // The group still owns the smoother and frees it later. With the link cut, smoother_of
            // returns null and value_at reads the plain value.
            manager->smoothed_parameters.removeFirstMatchingValue (s);
            s->manager = nullptr;
            octave->get_runtime_info()->smoothed_parameter = nullptr;
        }
}

void OSCData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    list.addArray ({ sync, wave, fm_power });
    // Id 0 gives four entries, other ids five; get_all() keeps the tune for both.
    if (id != 0)
        list.add (octave);
    list.add (is_lfo_mod);
}
