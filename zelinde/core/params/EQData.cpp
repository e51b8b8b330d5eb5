/*
 * Builds the equalizer's parameters, a power and a hold per band plus one mix, and lists them for
 * a program.
 */
#include "zelinde/core/params/EQData.h"

#include "zelinde/core/params/ParameterArrays.h"

EQData::EQData (SmoothManager* manager) : ParameterGroup (manager)
{
    juce::OwnedArray<Parameter> power, hold;
    make_parameter_array (power, num_bands, 0.0f, 1.0f, 0.5f, 1000, { "EQ", 2, "velocity", "EQ", "band_power" });
    make_bool_parameter_array (hold, num_bands, true, { "EQ", 2, "hold", "EQ", "env_ON" });
    velocities = adopt (power);
    holds = adopt (hold);
    mix = add_float ("EQ_2_mix", "EQ__mix", 0.0f, 1.0f, 1.0f, 1000, true);

    // Envelope ids run from 200 to 206, above the 100 + 3 * id + i that FilterData uses for low
    // filter ids.
    for (int b = 0; b < num_bands; ++b)
        envs[b] = std::make_unique<ENVData> (manager, 200 + b);
    for (auto* p : velocities)
        smooth (p);
    for (auto* p : holds)
        p->info->reverse_feedback = true;
}

void EQData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    // Goes band by band, not array by array; the mix closes the list.
    for (int b = 0; b < num_bands; ++b)
    {
        list.add (velocities[b]);
        list.add (holds[b]);
        envs[b]->append_program_parameters (list);
    }
    list.add (mix);
}
