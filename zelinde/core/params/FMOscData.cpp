/*
 * Creates the FM oscillator's five parameters and lists them for a program.
 */
#include "zelinde/core/params/FMOscData.h"

FMOscData::FMOscData (SmoothManager* manager) : ParameterGroup (manager)
{
    fm_multi = add_float ("OSC_0_fm_multi", "FM__tune", 0.0f, 1.0f, 0.0f, 1000, true);
    sync = add_bool ("OSC_0_sync", "FM__sync", true);
    fm_swing = add_float ("OSC_0_fm_swing", "FM__swing", 0.0f, 1.0f, 0.0f, 5000, true);
    fm_phase = add_float ("OSC_0_fm_phase", "FM__phase", 0.0f, 1.0f, 0.0f, 1000, true);
    master_shift = add_modulated ("OSC_0_master_shift", "OSC_1_phase", 0.0f, 1.0f, 0.0f, 1000, 0.0f, true);
}

void FMOscData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    // This is not the creation order: master_shift is created last but listed first, so code that
    // reads by position must follow this line.
    list.addArray ({ master_shift, fm_multi, sync, fm_swing, fm_phase });
}
