#pragma once

#include <juce_core/juce_core.h>

#include "nebulor/presets/ZIRKPresetElement.h"

// Reads only the outer element of a patch document: the header attributes that the preset
// library lists. The chunk data of a preset is never parsed here.
class ZIRKPresetHeaderReader
{
public:
    enum class Result
    {
        filled,           // accepted version and root tag: the header fields were filled
        versionOnly,      // accepted version, other root tag: only the version was taken
        unknownVersion,   // parsed, but the version is none of the accepted ones (error 7)
        notParsed         // no outer element could be parsed (error 6)
    };

    static constexpr int errorPresetNotParsed = 6;
    static constexpr int errorUnknownPatchVersion = 7;

    static bool isAcceptedPatchVersion (const juce::String& version);

    // The header-only mode of patch loading on an outer element that parsed: with an accepted
    // "PatchVersion" the target becomes a copy of source with the version and, for the root tag
    // "ZIRKnebulor2", the header fields; otherwise the target stays untouched.
    static Result applyHeader (const juce::XmlElement& root, const ZIRKPresetElement& source,
                               ZIRKPresetElement& target);

    // Parses the outer element of the file and applies it as above.
    static Result readHeader (const juce::File& file, const ZIRKPresetElement& source,
                              ZIRKPresetElement& target);

    // Error code the processor raises for a result (0 for none).
    static int errorCodeFor (Result result);
};
