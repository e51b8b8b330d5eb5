#pragma once

#include <array>
#include <cstring>

#include <juce_core/juce_core.h>

// A pattern name the audio thread copies from the editor-side data to its own without the
// heap: fixed UTF-8 storage (a juce::String's old text would be freed there). Longer names are
// cut at a character boundary.
class ZIRKPatternName
{
public:
    static constexpr size_t capacity = 256;

    ZIRKPatternName() = default;
    ZIRKPatternName (const char* text) { assign (text); }
    ZIRKPatternName (const juce::String& text) { assign (text.toRawUTF8()); }

    ZIRKPatternName& operator= (const juce::String& text)
    {
        assign (text.toRawUTF8());
        return *this;
    }

    ZIRKPatternName& operator= (const char* text)
    {
        assign (text);
        return *this;
    }

    juce::String toString() const { return juce::String::fromUTF8 (bytes.data()); }

private:
    void assign (const char* utf8)
    {
        size_t n = utf8 != nullptr ? std::strlen (utf8) : 0;
        if (n >= capacity)
        {
            n = capacity - 1;
            while (n > 0 && (static_cast<unsigned char> (utf8[n]) & 0xc0) == 0x80)
                --n;
        }
        if (n > 0)
            std::memcpy (bytes.data(), utf8, n);
        bytes[n] = 0;
    }

    std::array<char, capacity> bytes {};
};
