#pragma once

#include <juce_core/juce_core.h>

// Float samples as patch text: each sample's IEEE bits as 8 lower-case hex digits,
// most significant first, concatenated without separators.
class ZIRKHexSampleText
{
public:
    static constexpr int charsPerSample = 8;

    static juce::String encode (const float* samples, int numSamples);

    // The wavetable element's decoding: digits weighted by (ch < 'a' ? ch - '0' : ch - 'W'),
    // a group cut short at the end of the text padded with blanks. False when the text ends
    // before the last group begins; characters beyond numSamples groups are ignored.
    static bool decodeWaveTable (const juce::String& text, float* out, int numSamples);

    // The sample element's decoding: hex digits of either case count, anything else is
    // skipped, the last group may be short. False when the text ends before some group.
    static bool decodeSampleChannel (const juce::String& text, float* out, int numSamples);
};
