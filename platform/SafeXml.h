#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
// Every stored XML text (state chunks, presets, programs, banks, themes, settings, sessions, maps)
// is read here and never by JUCE's XmlDocument: JUCE 7.0.5's parser loops forever on some damaged
// texts, reads past its buffer on others and recurses without bound. This reader takes JUCE's
// grammar (its names, entities in any letter case, its handling of blanks, comments, CDATA and
// text) and builds the same juce::XmlElement tree, but every step consumes input or ends the
// read. What JUCE would only report and read past fails here; a document type is refused.
class SafeXml
{
public:
    static constexpr int maxDepth = 128;
    // setAttribute and ValueTree::fromXml take time in the square of the count; the readers' own
    // files hold at most a few hundred.
    static constexpr int maxAttributesPerElement = 1024;
    // JUCE reads that much of a file for its outer element.
    static constexpr size_t outerElementBytes = 8192;

    // Strict UTF-8, for other text readers: JUCE's string functions step past the end of a
    // truncated sequence.
    static bool isValidUtf8 (const juce::String& text) noexcept;

    // A file's text as XmlDocument (File) would read it (UTF-8, or UTF-16 with byte-order mark),
    // or an empty string when it cannot be read or is not valid UTF-8. maxBytes > 0 reads only
    // the start, cut at a character boundary.
    static juce::String readFile (const juce::File& file, size_t maxBytes = 0);

    // The document's root element, or nullptr for text that is not well-formed. With
    // outerElementOnly, the root's tag and attributes without children, read from as much text as
    // they take (XmlDocument::getDocumentElement (true)).
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes, bool outerElementOnly = false);
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, bool outerElementOnly = false);
    // outerElementOnly reads only the first outerElementBytes of the file.
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly = false);

    // AudioProcessor::getXmlFromBinary's format: "VC2!", a little-endian length bounded by the
    // chunk's size, then the UTF-8 text.
    static std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes);
};
} // namespace platform
