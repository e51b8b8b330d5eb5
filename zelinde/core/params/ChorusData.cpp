/*
 * Creates the chorus amount, from 0 to 1, and the pan, from -1 to 1.
 */
#include "zelinde/core/params/ChorusData.h"

ChorusData::ChorusData (SmoothManager* manager) : ParameterGroup (manager)
{
    modulation = add_float ("CHR_2_modulation", "FX__chorus-amount", 0.0f, 1.0f, 0.333f, 1000, true);
    pan = add_float ("CHR_2_pan", "FX__chorus_pan", -1.0f, 1.0f, 0.0f, 2000, true, 0.0f);
}
