/*
 * Converts float samples to and from hex text by copying their bits, so a round trip through
 * encode and either decoder restores the exact bit pattern. Both decoders refuse text that is too
 * short before they write to out.
 */
#include "ZIRKHexSampleText.h"

#include <cstring>

namespace
{
float floatFromBits (uint32_t bits) noexcept
{
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

uint32_t bitsFromFloat (float f) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}
} // namespace

juce::String ZIRKHexSampleText::encode (const float* samples, int numSamples)
{
    static constexpr char digits[] = "0123456789abcdef";
    if (numSamples <= 0)
        return {};

    juce::HeapBlock<char> text ((size_t) numSamples * charsPerSample + 1);
    char* p = text.get();
    for (int s = 0; s < numSamples; ++s)
    {
        const uint32_t bits = bitsFromFloat (samples[s]);
        // The top four bits go first: 1.0f has the bits 0x3f800000 and becomes "3f800000".
        for (int d = 0; d < charsPerSample; ++d)
            *p++ = digits[(bits >> (28 - 4 * d)) & 0xFu];
    }
    *p = 0;
    return juce::String (juce::CharPointer_ASCII (text.get()));
}

bool ZIRKHexSampleText::decodeWaveTable (const juce::String& text, float* out, int numSamples)
{
    const char* raw = text.toRawUTF8();
    const auto length = (int) std::strlen (raw);
    if (numSamples <= 0)
        return true;
    if (length < (numSamples - 1) * charsPerSample)
        return false;

    for (int s = 0; s < numSamples; ++s)
    {
        char group[charsPerSample];
        std::memset (group, ' ', sizeof (group));
        const int from = s * charsPerSample;
        for (int d = 0; d < charsPerSample && from + d < length; ++d)
            group[d] = raw[from + d];

        uint32_t value = 0;
        for (int d = 0; d < charsPerSample; ++d)
        {
            // A padding blank weighs 32 - 48 = -16, so a short group does not decode as if it were
            // filled up with zeros.
            const int ch = (unsigned char) group[d];
            const int digit = ch < 97 ? ch - 48 : ch - 87;
            value += (uint32_t) digit << (4 * (charsPerSample - 1 - d)); // wraps like 32-bit int sums
        }
        out[s] = floatFromBits (value);
    }
    return true;
}

bool ZIRKHexSampleText::decodeSampleChannel (const juce::String& text, float* out, int numSamples)
{
    const char* raw = text.toRawUTF8();
    const auto length = (int) std::strlen (raw);
    if (numSamples <= 0)
        return true;
    if (length < (numSamples - 1) * charsPerSample)
        return false;

    for (int s = 0; s < numSamples; ++s)
    {
        const int from = s * charsPerSample;
        uint32_t value = 0;
        for (int d = 0; d < charsPerSample && from + d < length; ++d)
        {
            // A skipped character does not shift the value, so a short or broken group ends up
            // right-aligned: "3f8" gives 0x000003f8, not 0x3f800000.
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) raw[from + d]);
            if (digit >= 0)
                value = (value << 4) | (uint32_t) digit;
        }
        out[s] = floatFromBits (value);
    }
    return true;
}
