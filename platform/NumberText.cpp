/*
 * Reads numbers from JUCE strings and XML attributes through std::from_chars. The text is parsed
 * from its first character after blanks and a plus sign, and whatever follows the number is
 * ignored, so "12 dB" gives 12. The float reader builds on the double one, and the attribute
 * readers add a fallback for a missing attribute.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace platform
{
namespace
{
// Skips blanks and a '+' (from_chars takes neither); '-' stays for from_chars.
const char* startOfNumber (const char* p, const char* end) noexcept
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    // In "+-5" the plus stays, so the text reads as 0 and not as -5.
    if (p < end && *p == '+' && (p + 1 >= end || p[1] != '-'))
        ++p;
    return p;
}
} // namespace

double NumberText::toDouble (const juce::String& text, double nonFiniteFallback) noexcept
{
    auto* begin = text.toRawUTF8();
    auto* end = begin + std::strlen (text.toRawUTF8());
    auto* p = startOfNumber (begin, end);

    double value = 0.0;
    const auto [last, error] = std::from_chars (p, end, value, std::chars_format::general);
    if (last == p)
        return 0.0;
    // from_chars accepts "inf" and "nan" as numbers without an error, hence the test of the value
    // itself.
    if (error == std::errc::result_out_of_range || ! std::isfinite (value))
        return nonFiniteFallback;
    return value;
}

float NumberText::toFloat (const juce::String& text, float nonFiniteFallback) noexcept
{
    const double value = toDouble (text, std::numeric_limits<double>::quiet_NaN());
    // The comparison is negated because it is false for NaN: a failed double and a value beyond
    // float, such as 1e39, both take the fallback.
    if (! (std::abs (value) <= (double) std::numeric_limits<float>::max()))
        return nonFiniteFallback;
    return (float) value;
}

int NumberText::toInt (const juce::String& text) noexcept
{
    auto* begin = text.toRawUTF8();
    auto* end = begin + std::strlen (text.toRawUTF8());
    auto* p = startOfNumber (begin, end);

    long long value = 0;
    const auto [last, error] = std::from_chars (p, end, value, 10);
    if (last == p)
        return 0;
    // On a range error value is still 0, so the sign in the text picks the limit.
    if (error == std::errc::result_out_of_range)
        return (p < end && *p == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // 3000000000 fits a long long and is clamped to 2147483647.
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), value);
}

double NumberText::attribute (const juce::XmlElement& e, juce::StringRef name, double fallback) noexcept
{
    return e.hasAttribute (name) ? toDouble (e.getStringAttribute (name), fallback) : fallback;
}

float NumberText::floatAttribute (const juce::XmlElement& e, juce::StringRef name, float fallback) noexcept
{
    return e.hasAttribute (name) ? toFloat (e.getStringAttribute (name), fallback) : fallback;
}

int NumberText::intAttribute (const juce::XmlElement& e, juce::StringRef name, int fallback) noexcept
{
    return e.hasAttribute (name) ? toInt (e.getStringAttribute (name)) : fallback;
}
} // namespace platform
