#pragma once

#include <juce_core/juce_core.h>

// Stored names are group_id_word; host names use id + 1 or no id at all.
juce::String make_parameter_name (const juce::String& group, int id, const juce::String& word);
juce::String make_short_name (const juce::String& short_group, const juce::String& short_word);
juce::String make_short_name_with_id (const juce::String& short_group, int id, const juce::String& short_word);
