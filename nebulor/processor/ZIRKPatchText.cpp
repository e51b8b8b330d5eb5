#include "nebulor/processor/ZIRKPatchText.h"

#include "platform/NumberText.h"

// atol: leading blanks, an optional sign, then the leading digits; 0 without digits.
int ZIRKPatchText::leadingInteger (const juce::String& text)
{
    return platform::NumberText::toInt (text);
}

juce::String ZIRKPatchText::flagText (bool flag)
{
    return flag ? "X" : "";
}
