#pragma once

#include <juce_core/juce_core.h>

// How patch and settings files write flags and read integers.
class ZIRKPatchText
{
public:
    // As the C library's atol: leading blanks, an optional sign, the leading digits; 0 without
    // digits. Values beyond 32 bits are limited.
    static int leadingInteger (const juce::String& text);

    // "X" for true, the empty text for false.
    static juce::String flagText (bool flag);
};
