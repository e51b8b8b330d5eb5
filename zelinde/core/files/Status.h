#pragma once

#include <juce_core/juce_core.h>

// Process-wide status text; the settings file records it as "LAST_SAMPLE".
struct Status
{
    juce::String text;
};
