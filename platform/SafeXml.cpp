#include "platform/SafeXml.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace platform
{
namespace
{
using Byte = unsigned char;

// RFC 3629: no stray continuation bytes, no truncated or overlong sequences, no surrogates,
// nothing above U+10FFFF.
bool isStrictUtf8 (const Byte* p, const Byte* end) noexcept
{
    while (p < end)
    {
        const Byte b = *p;
        if (b < 0x80)
        {
            ++p;
            continue;
        }

        int extra = 0;
        Byte lo = 0x80, hi = 0xbf;
        if (b >= 0xc2 && b <= 0xdf)      extra = 1;
        else if (b == 0xe0)              { extra = 2; lo = 0xa0; }
        else if (b == 0xed)              { extra = 2; hi = 0x9f; }
        else if (b >= 0xe1 && b <= 0xef) extra = 2;
        else if (b == 0xf0)              { extra = 3; lo = 0x90; }
        else if (b >= 0xf1 && b <= 0xf3) extra = 3;
        else if (b == 0xf4)              { extra = 3; hi = 0x8f; }
        else                             return false;

        if (end - p <= extra || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;
        p += extra + 1;
    }
    return true;
}

// JUCE's own test for the blanks it skips before and after the declaration.
bool isBlank (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// An attribute value as it stands between its quotes, in a start tag expat has already found
// well-formed (so every '&' opens one of the five predefined references or a character reference
// to a legal character). JUCE keeps tabs and line breaks in attribute values where expat turns
// them into spaces.
juce::String decodeRawValue (const char* p, const char* end)
{
    std::string out;
    out.reserve ((size_t) (end - p));
    while (p < end)
    {
        if (*p != '&')
        {
            out += *p++;
            continue;
        }
        auto* semi = static_cast<const char*> (std::memchr (p, ';', (size_t) (end - p)));
        if (semi == nullptr)
        {
            out.append (p, end);
            break;
        }
        const std::string name (p + 1, semi);
        if (name == "amp")       out += '&';
        else if (name == "lt")   out += '<';
        else if (name == "gt")   out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#')
        {
            const bool hex = name[1] == 'x';
            juce::uint32 c = 0;
            for (size_t i = hex ? 2 : 1; i < name.size() && c <= 0x10ffff; ++i)
                c = c * (hex ? 16u : 10u) + (juce::uint32) juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) name[i]);
            appendUtf8 (out, juce::jmin (c, (juce::uint32) 0x10ffff));
        }
        else
        {
            out.append (p, semi + 1);
        }
        p = semi + 1;
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

// Builds the XmlElement tree from expat's events. Children are collected and prepended at the
// element's end: addChildElement walks the whole list each time.
class TreeBuilder
{
public:
    TreeBuilder (const char* textToParse, size_t numBytes, bool outerOnly)
        : text (textToParse), size (numBytes), outerElementOnly (outerOnly)
    {
    }

    std::unique_ptr<juce::XmlElement> run()
    {
        if (size == 0 || size > (size_t) INT_MAX)
            return nullptr;

        parser = XML_ParserCreate ("UTF-8"); // overrides the declaration, as JUCE ignores it
        if (parser == nullptr)
            return nullptr;
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
        XML_SetCharacterDataHandler (parser, &TreeBuilder::characterData);
        XML_SetCdataSectionHandler (parser, &TreeBuilder::startCdata, &TreeBuilder::endCdata);
        XML_SetProcessingInstructionHandler (parser, &TreeBuilder::processingInstruction);
        XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::startDoctype);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);

        // A text cut short is enough for the outer element; it must not be taken as complete.
        XML_Parse (parser, text, (int) size, outerElementOnly ? XML_FALSE : XML_TRUE);
        XML_ParserFree (parser);
        parser = nullptr;

        if (failed || ! finished)
            return nullptr;
        return std::move (root);
    }

private:
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& self (void* data) { return *static_cast<TreeBuilder*> (data); }

    void stop (bool asFailure)
    {
        failed = failed || asFailure;
        finished = ! failed;
        stopped = true;
        XML_StopParser (parser, XML_FALSE);
    }

    size_t currentOffset() const { return (size_t) XML_GetCurrentByteIndex (parser); }

    // Text between two pieces of markup, with comments inside it joined, as JUCE reads it.
    void flushText()
    {
        if (pendingText.empty())
            return;
        auto value = juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size());
        pendingText.clear();
        if (! open.empty() && value.containsNonWhitespaceChars())
            open.back().children.push_back (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (value)));
    }

    static void XMLCALL startElement (void* data, const XML_Char* name, const XML_Char** atts)
    {
        auto& b = self (data);
        if (b.stopped)
            return;
        b.flushText();

        int count = 0;
        while (atts[2 * count] != nullptr)
            ++count;
        if ((int) b.open.size() >= SafeXml::maxDepth || count > SafeXml::maxAttributesPerElement)
            return b.stop (true);

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        // The values are taken from the tag as written: the quotes are the only ones in it.
        const auto start = b.currentOffset();
        const auto length = (size_t) XML_GetCurrentByteCount (b.parser);
        const char* p = start + length <= b.size ? b.text + start : nullptr;
        const char* end = p != nullptr ? p + length : nullptr;
        for (int i = 0; i < count; ++i)
        {
            juce::String value;
            const char* open = p;
            while (open != nullptr && open < end && *open != '"' && *open != '\'')
                ++open;
            const char* close = open != nullptr && open < end ? static_cast<const char*> (std::memchr (open + 1, *open, (size_t) (end - open - 1))) : nullptr;
            if (close != nullptr)
            {
                value = decodeRawValue (open + 1, close);
                p = close + 1;
            }
            else
            {
                value = juce::String::fromUTF8 (atts[2 * i + 1]);
                p = nullptr;
            }
            element->setAttribute (juce::String::fromUTF8 (atts[2 * i]), value);
        }

        if (b.outerElementOnly && b.open.empty())
        {
            b.root = std::move (element);
            return b.stop (false);
        }
        b.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* data, const XML_Char*)
    {
        auto& b = self (data);
        if (b.stopped || b.open.empty())
            return;
        b.flushText();

        auto closing = std::move (b.open.back());
        b.open.pop_back();
        for (auto i = closing.children.size(); i > 0; --i)
            closing.element->prependChildElement (closing.children[i - 1].release());

        if (b.open.empty())
        {
            // JUCE reads nothing after the root element.
            b.root = std::move (closing.element);
            return b.stop (false);
        }
        b.open.back().children.push_back (std::move (closing.element));
    }

    static void XMLCALL characterData (void* data, const XML_Char* s, int len)
    {
        auto& b = self (data);
        if (! b.stopped && ! b.inCdata && ! b.open.empty())
            b.pendingText.append (s, (size_t) len);
    }

    // CDATA is one text element of its own, kept even when blank, its line breaks as written.
    static void XMLCALL startCdata (void* data)
    {
        auto& b = self (data);
        if (b.stopped)
            return;
        b.flushText();
        b.inCdata = true;
        b.cdataStart = b.currentOffset() + 9;
    }

    static void XMLCALL endCdata (void* data)
    {
        auto& b = self (data);
        if (b.stopped)
            return;
        b.inCdata = false;
        const auto end = b.currentOffset();
        if (b.open.empty() || end < b.cdataStart || end > b.size)
            return;
        b.open.back().children.push_back (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (
            juce::String::fromUTF8 (b.text + b.cdataStart, (int) (end - b.cdataStart)))));
    }

    // JUCE ends a text at a processing instruction and skips the instruction.
    static void XMLCALL processingInstruction (void* data, const XML_Char*, const XML_Char*)
    {
        auto& b = self (data);
        if (! b.stopped)
            b.flushText();
    }

    // Entities declared in a DTD are not taken: they can multiply the text without bound.
    static void XMLCALL startDoctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        auto& b = self (data);
        if (! b.stopped)
            b.stop (true);
    }

    const char* text;
    size_t size;
    bool outerElementOnly;
    XML_Parser parser = nullptr;
    std::vector<Open> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string pendingText;
    bool inCdata = false;
    size_t cdataStart = 0;
    bool stopped = false, failed = false, finished = false;
};
} // namespace

bool SafeXml::isValidUtf8 (const juce::String& text) noexcept
{
    auto* begin = reinterpret_cast<const Byte*> (text.toRawUTF8());
    return isStrictUtf8 (begin, begin + text.getNumBytesAsUTF8());
}

juce::String SafeXml::readFile (const juce::File& file, size_t maxBytes)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, maxBytes > 0 ? (ssize_t) maxBytes : (ssize_t) -1);
    auto* bytes = static_cast<const Byte*> (data.getData());
    size_t size = data.getSize();

    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return juce::String::createStringFromData (bytes, (int) size);

    // Checked as they are: JUCE's own file reading would take broken UTF-8 for Windows-1252.
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    if (maxBytes > 0 && data.getSize() == maxBytes)
    {
        // The start of a longer file may end inside a character.
        for (size_t back = 1; back <= 3 && back <= size; ++back)
        {
            const Byte b = bytes[size - back];
            if ((b & 0xc0) == 0x80)
                continue;
            const size_t length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
            if (length > back)
                size -= back;
            break;
        }
    }
    if (! isStrictUtf8 (bytes, bytes + size))
        return {};
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const char* utf8, size_t numBytes, bool outerElementOnly)
{
    if (utf8 == nullptr)
        return nullptr;
    // The text ends at its first zero byte, as a juce::String would.
    if (auto* zero = std::memchr (utf8, 0, numBytes))
        numBytes = (size_t) (static_cast<const char*> (zero) - utf8);

    // JUCE skips a byte-order mark, blanks and everything up to the declaration's "?>" without
    // reading it; expat would refuse blanks before it or a declaration it finds malformed.
    const char* p = utf8;
    const char* end = utf8 + numBytes;
    if (end - p >= 3 && (Byte) p[0] == 0xef && (Byte) p[1] == 0xbb && (Byte) p[2] == 0xbf)
        p += 3;
    while (p < end && isBlank (*p))
        ++p;
    if (end - p >= 5 && std::memcmp (p, "<?xml", 5) == 0)
    {
        const char* close = nullptr;
        for (auto* q = p + 5; q + 1 < end; ++q)
            if (q[0] == '?' && q[1] == '>')
            {
                close = q;
                break;
            }
        if (close == nullptr)
            return nullptr;
        p = close + 2;
        while (p < end && isBlank (*p))
            ++p;
    }

    return TreeBuilder (p, (size_t) (end - p), outerElementOnly).run();
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text, bool outerElementOnly)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), outerElementOnly);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseFile (const juce::File& file, bool outerElementOnly)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, outerElementOnly ? (ssize_t) outerElementBytes : (ssize_t) -1);
    auto* bytes = static_cast<const Byte*> (data.getData());
    const auto size = data.getSize();

    // UTF-16 with a byte-order mark, as JUCE reads it; anything else is UTF-8 and goes to the
    // parser as it stands.
    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return parse (juce::String::createStringFromData (bytes, (int) size), outerElementOnly);
    return parse (static_cast<const char*> (data.getData()), size, outerElementOnly);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseStateChunk (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto declared = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declared <= 0)
        return nullptr;
    return parse (static_cast<const char*> (data) + 8, (size_t) juce::jmin (sizeInBytes - 8, declared));
}
} // namespace platform
