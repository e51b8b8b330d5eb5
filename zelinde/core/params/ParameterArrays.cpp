/*
 * Fills an owned array with numbered parameters of one kind, taking both names of each element
 * from an ArrayNaming. The builders append to what the array already holds, and the array owns the
 * new objects until a group adopts them.
 */
#include "zelinde/core/params/ParameterArrays.h"

#include "zelinde/core/params/BoolParameter.h"
#include "zelinde/core/params/IntParameter.h"
#include "zelinde/core/params/ParameterNames.h"

juce::String ArrayNaming::name (int index) const
{
    return make_parameter_name (group, id, word) + "_" + juce::String (index);
}

juce::String ArrayNaming::short_name (int index) const
{
    // For "SD", "morph" and index 0 this gives "SD_morph_1", while the stored name ends in _0.
    const auto base = with_id ? make_short_name_with_id (short_group, id, short_word) : short_group + "_" + short_word;
    return base + "_" + juce::String (index + 1);
}

void make_parameter_array (juce::OwnedArray<Parameter>& out, int count, float min, float max, float init,
                           int num_steps, const ArrayNaming& naming)
{
    for (int i = 0; i < count; ++i)
        out.add (new Parameter (min, max, init, num_steps, naming.name (i), naming.short_name (i)));
}

void make_bool_parameter_array (juce::OwnedArray<Parameter>& out, int count, bool init, const ArrayNaming& naming)
{
    for (int i = 0; i < count; ++i)
        out.add (new BoolParameter (init, naming.name (i), naming.short_name (i)));
}

void make_step_tune_parameter_array (juce::OwnedArray<Parameter>& out, const ArrayNaming& naming)
{
    // The caller's naming is const, so the id is replaced in a copy.
    auto fixed = naming;
    fixed.id = 2;
    for (int i = 0; i < 16; ++i)
        out.add (new IntParameter (-48, 48, 0, fixed.name (i), fixed.short_name (i)));
}
