/*
 * Turns the outer element of a patch file into the header fields of a preset element. readHeader
 * parses the file and passes the root to applyHeader, which checks the version before it writes
 * anything. The Result tells how far that got, and errorCodeFor maps it to an error number. No
 * state is kept between calls.
 */
#include "nebulor/presets/ZIRKPresetHeaderReader.h"

#include "platform/NumberText.h"
#include "platform/SafeXml.h"

bool ZIRKPresetHeaderReader::isAcceptedPatchVersion (const juce::String& version)
{
    // The whole text must match, apart from case. A missing attribute reads as empty text and is
    // refused.
    return version.equalsIgnoreCase ("ZIRKNebulorParamsV2.00000")
        || version.equalsIgnoreCase ("ZIRKNebulorParamsV2.10000")
        || version.equalsIgnoreCase ("ZIRKNebulorParamsV2.20000");
}

ZIRKPresetHeaderReader::Result ZIRKPresetHeaderReader::applyHeader (const juce::XmlElement& root,
                                                                   const ZIRKPresetElement& source,
                                                                   ZIRKPresetElement& target)
{
    const auto version = root.getStringAttribute ("PatchVersion");
    if (! isAcceptedPatchVersion (version))
        return Result::unknownVersion;

    // The copy comes first because it overwrites every field, the version included; what the
    // header lacks, such as path and stars, keeps the source's value.
    target = source;
    target.version = version;

    if (! root.getTagName().equalsIgnoreCase ("ZIRKnebulor2"))
        return Result::versionOnly;

    // A missing attribute reads as empty text and still replaces the copied value, even a default
    // such as "Custom1".
    target.name = root.getStringAttribute ("PatchName");
    target.category = root.getStringAttribute ("PatchCategory");
    target.tags = root.getStringAttribute ("PatchTag");
    // Only "X" or "x" sets the flag; "1" or "true" leaves it false.
    target.mpePreset = root.getStringAttribute ("PatchMPEPreset").equalsIgnoreCase ("X");
    target.mpeBendRange = platform::NumberText::toInt (root.getStringAttribute ("PatchMPEBendRange"));
    target.author = root.getStringAttribute ("PatchAuthor");
    target.comments = root.getStringAttribute ("PatchComments");
    target.customModulator1 = root.getStringAttribute ("CustomModulator1Text");
    target.customModulator2 = root.getStringAttribute ("CustomModulator2Text");
    target.customModulator3 = root.getStringAttribute ("CustomModulator3Text");
    target.customModulator4 = root.getStringAttribute ("CustomModulator4Text");
    return Result::filled;
}

ZIRKPresetHeaderReader::Result ZIRKPresetHeaderReader::readHeader (const juce::File& file,
                                                                  const ZIRKPresetElement& source,
                                                                  ZIRKPresetElement& target)
{
    // Only the first few kilobytes are read: the outer element is all that is wanted.
    const auto root = platform::SafeXml::parseFile (file, true);
    if (root == nullptr)
        return Result::notParsed;

    return applyHeader (*root, source, target);
}

int ZIRKPresetHeaderReader::errorCodeFor (Result result)
{
    switch (result)
    {
        case Result::notParsed:      return errorPresetNotParsed;
        case Result::unknownVersion: return errorUnknownPatchVersion;
        // An accepted version under another root tag raises no error, though the name and author
        // remain the source's.
        case Result::filled:
        case Result::versionOnly:    break;
    }
    return 0;
}
