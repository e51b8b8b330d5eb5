#include "nebulor/processor/ZIRKPatchText.h"

#include <limits>

// atol: leading blanks, an optional sign, then the leading digits; 0 without digits.
int ZIRKPatchText::leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    juce::int64 value = 0;
    while (p.isDigit())
    {
        value = value * 10 + (juce::int64) (*p - '0');
        if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
            value = (juce::int64) std::numeric_limits<int>::max() + 1;
        ++p;
    }
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), negative ? -value : value);
}

juce::String ZIRKPatchText::flagText (bool flag)
{
    return flag ? "X" : "";
}
