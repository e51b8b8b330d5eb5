/*
 * Joins name parts with underscores; callers must pass parts that make the result unique.
 */
#include "zelinde/core/params/ParameterNames.h"

juce::String make_parameter_name (const juce::String& group, int id, const juce::String& word)
{
    return group + "_" + juce::String (id) + "_" + word;
}

juce::String make_short_name (const juce::String& short_group, const juce::String& short_word)
{
    return short_group + "__" + short_word;
}

// Id 0 with "OSC" and "wave" gives "OSC_1_wave", which is also the stored name for id 1.
juce::String make_short_name_with_id (const juce::String& short_group, int id, const juce::String& short_word)
{
    return short_group + "_" + juce::String (id + 1) + "_" + short_word;
}
