#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Numbers from files, state chunks and hosts. JUCE 7.0.5's String::getDoubleValue overflows an
// int on long exponents and digit runs, and getIntValue wraps; these read the leading number
// (blanks, sign, digits, fraction, exponent) straight from the text's bytes, with std::from_chars.
// As with getDoubleValue, text that holds no number reads as 0; a number that is not finite
// (inf, nan, beyond the type) gives the caller's fallback.
struct NumberText
{
    static double toDouble (const juce::String& text, double nonFiniteFallback) noexcept;
    static float toFloat (const juce::String& text, float nonFiniteFallback) noexcept;

    // The leading integer, as atol reads it (0 without digits), clamped to int's range.
    static int toInt (const juce::String& text) noexcept;

    // The same for attributes, with the fallback also for a missing attribute.
    static double attribute (const juce::XmlElement& e, juce::StringRef name, double fallback) noexcept;
    static float floatAttribute (const juce::XmlElement& e, juce::StringRef name, float fallback) noexcept;
    static int intAttribute (const juce::XmlElement& e, juce::StringRef name, int fallback) noexcept;
};
} // namespace platform
