#include "zelinde/core/params/ReverbData.h"

ReverbData::ReverbData (SmoothManager* manager) : ParameterGroup (manager)
{
    room = add_float ("VERB_2_room", "FX__r_room", 0.0f, 1.0f, 0.333f, 1000, true);
    dry_wet = add_float ("VERB_2_dry-wet", "FX__r_dry-wet", 0.0f, 1.0f, 0.75f, 1000, true);
    width = add_float ("VERB_2_width", "FX__r_width", 0.0f, 1.0f, 0.3f, 1000, true);
    // A plain float whose modulation amount starts at 0, so it counts as modulatable.
    pan = add_float ("VERB_2_pan", "FX__reverb_pan", -1.0f, 1.0f, 0.0f, 2000, true, 0.0f);
}
