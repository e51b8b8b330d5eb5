#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
// Every stored XML text (state chunks, presets, programs, banks, themes, settings, sessions, maps)
// passes here before JUCE's XmlDocument sees it: JUCE 7.0.5's parser loops forever on a processing
// instruction inside an element, reads past its buffer on broken UTF-8 or a cut "&#x", and
// recurses without bound on nesting or self-referring DTD entities. Text that could do any of
// that is refused, and callers treat a refusal exactly as a parse failure.
class SafeXml
{
public:
    static constexpr int maxDepth = 128;

    // True when the text (up to numBytes or its first zero byte) is strict UTF-8 and holds none of
    // the constructs above: the only "<?" is a leading XML declaration, "<!" only opens a comment
    // or CDATA, "&" only the five named references or a valid character reference, and elements
    // nest at most maxDepth deep.
    static bool isParseable (const char* utf8, size_t numBytes) noexcept;
    static bool isParseable (const juce::String& text) noexcept;

    // Strict UTF-8 alone, for other text readers: JUCE's string functions step past the end of
    // a truncated sequence too.
    static bool isValidUtf8 (const juce::String& text) noexcept;

    // The text itself, or an empty string when it is refused (an XmlDocument on it then fails).
    static juce::String checked (const juce::String& text);

    // A file's text as XmlDocument (File) would read it (UTF-8 or UTF-16 with byte-order mark), or
    // an empty string when it cannot be read or is refused. maxBytes > 0 reads only the start, cut
    // at a character boundary, for parsing just the outer element.
    static juce::String readFile (const juce::File& file, size_t maxBytes = 0);

    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    // AudioProcessor::getXmlFromBinary with the text checked first: "VC2!", a little-endian
    // length bounded by the chunk's size, then the UTF-8 text.
    static std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes);
};
} // namespace platform
