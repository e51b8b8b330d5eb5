/*
 * Creates the seven parameters of one envelope under names built from its id, lists them for
 * programs and for morphing, and copies their values from another envelope. Both lists have a
 * fixed order, and the morph list is the program list without its last entry.
 */
#include "zelinde/core/params/ENVData.h"

#include "zelinde/core/params/ParameterNames.h"

ENVData::ENVData (SmoothManager* manager, int env_id) : ParameterGroup (manager), id (env_id)
{
    // Both helpers read the member id, which is set before the constructor's body runs.
    auto n = [this] (const char* w) { return make_parameter_name ("ENV", id, w); };
    auto s = [this] (const char* w) { return make_short_name_with_id ("ENV", id, w); };
    attack = add_float (n ("attack"), s ("attack"), 0.0f, 1.0f, 0.05f, 10000, false);
    decay = add_float (n ("decay"), s ("decay"), 0.0f, 1.0f, 0.02f, 10000, false);
    sustain = add_float (n ("sustain"), s ("sustain"), 0.0f, 1.0f, 0.9f, 1000, true);
    retrigger = add_float (n ("retrigger"), s ("retrigger"), 0.004f, 1.0f, 1.0f, 10000, false);
    release = add_float (n ("release"), s ("release"), 0.0f, 1.0f, 0.2f, 10000, false);
    shape = add_float (n ("shape"), s ("shape"), -1.0f, 1.0f, 0.0f, 2000, true);
    // The short name is built without the id, so it is the same for every envelope, unlike the
    // other six.
    velosivity = add_float (n ("velosivity"), make_short_name ("ENV", "velosivity"), 0.0f, 1.0f, 0.2f, 1000, true);
}

void ENVData::append_program_parameters (juce::Array<Parameter*>& list) const
{
    list.addArray ({ attack, decay, sustain, retrigger, release, shape, velosivity });
}

void ENVData::append_morph_parameters (juce::Array<Parameter*>& list) const
{
    list.addArray ({ attack, decay, sustain, retrigger, release, shape });
}

// Goes through set_value(), so listeners may run after each single value, while later ones still
// hold their old state. Modulation amounts are not carried over here.
void ENVData::copy_from (const ENVData& other)
{
    if (&other == this)
        return;
    const std::pair<Parameter*, const Parameter*> rows[] = { { attack, other.attack },       { decay, other.decay },
                                                             { sustain, other.sustain },     { retrigger, other.retrigger },
                                                             { release, other.release },     { shape, other.shape },
                                                             { velosivity, other.velosivity } };
    for (auto [to, from] : rows)
        to->set_value (from->get_value());
}
