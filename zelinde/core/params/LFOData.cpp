/*
 * Creates an LFO's three parameters with names built from the group and id, lists them for a
 * program and copies them from another LFO.
 */
#include "zelinde/core/params/LFOData.h"

#include "zelinde/core/params/ParameterNames.h"

LFOData::LFOData (SmoothManager* manager, int lfo_id, const char* group) : ParameterGroup (manager), id (lfo_id)
{
    speed = add_int (make_parameter_name (group, id, "speed"), make_short_name_with_id (group, id, "speed"), 0, 16, 4);
    wave = add_float (make_parameter_name (group, id, "wave"), make_short_name_with_id (group, id, "wave"), 0.0f, 1.0f,
                      0.0f, 1000, true);
    phase = add_float (make_parameter_name (group, id, "phase"), make_short_name_with_id (group, id, "phase"), 0.0f,
                       1.0f, 0.0f, 1000, true);
}

void LFOData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    list.addArray ({ speed, wave, phase });
}

// Speed is set before wave and phase, so a listener told of the new speed may still read the old
// wave and phase.
void LFOData::copy_from (const LFOData& other)
{
    speed->set_value (other.speed->get_value());
    if (&other == this)
        return;
    wave->set_value (other.wave->get_value());
    phase->set_value (other.phase->get_value());
}
