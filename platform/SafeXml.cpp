#include "platform/SafeXml.h"

#include <cstring>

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

bool startsWith (const Byte* p, const Byte* end, const char* s, bool ignoreCase = false) noexcept
{
    for (; *s != 0; ++s, ++p)
    {
        if (p >= end)
            return false;
        const auto a = (char) *p;
        if (ignoreCase ? juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) a) != (juce::juce_wchar) *s : a != *s)
            return false;
    }
    return true;
}

const Byte* find (const Byte* p, const Byte* end, const char* s) noexcept
{
    for (; p < end; ++p)
        if (startsWith (p, end, s))
            return p;
    return nullptr;
}

int digitValue (Byte c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// p is at '&'. Only what JUCE resolves without a DTD, and only characters that exist: JUCE steps
// past the end on a cut "&#x", and writes invalid UTF-8 for code points that are not characters.
const Byte* skipReference (const Byte* p, const Byte* end) noexcept
{
    ++p;
    for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (startsWith (p, end, name, true))
            return p + std::strlen (name);

    if (p >= end || *p != '#')
        return nullptr;
    ++p;
    const bool hex = p < end && (*p == 'x' || *p == 'X');
    if (hex)
        ++p;

    juce::uint32 value = 0;
    int digits = 0;
    for (; p < end && *p != ';'; ++p)
    {
        const int d = digitValue (*p, hex);
        if (d < 0 || ++digits > (hex ? 8 : 12))
            return nullptr;
        value = value * (hex ? 16u : 10u) + (juce::uint32) d;
        if (value > 0x10ffff)
            return nullptr;
    }
    if (p >= end || digits == 0 || value == 0 || (value >= 0xd800 && value <= 0xdfff))
        return nullptr;
    return p + 1;
}

// p is at an opening sequence of the given length; moves past its closing sequence.
bool skipPast (const Byte*& p, const Byte* end, size_t openLength, const char* close) noexcept
{
    auto* at = find (p + openLength, end, close);
    if (at == nullptr)
        return false;
    p = at + std::strlen (close);
    return true;
}

bool isBlank (Byte c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the markup the way JUCE's parser would see it. Returns false for anything refused; with
// firstStartTagEnd set, stops after the first start tag and stores where it ends.
bool scanMarkup (const Byte* begin, const Byte* end, size_t* firstStartTagEnd) noexcept
{
    auto* p = begin;
    if (end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;
    while (p < end && isBlank (*p))
        ++p;
    if (startsWith (p, end, "<?xml") && ! skipPast (p, end, 5, "?>"))
        return false;

    int depth = 0;
    while (p < end)
    {
        if (*p == '&')
        {
            p = skipReference (p, end);
            if (p == nullptr)
                return false;
            continue;
        }
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, end, "<!--"))
        {
            if (! skipPast (p, end, 4, "-->"))
                return false;
            continue;
        }
        if (startsWith (p, end, "<![CDATA["))
        {
            if (! skipPast (p, end, 9, "]]>"))
                return false;
            continue;
        }
        if (startsWith (p, end, "<!") || startsWith (p, end, "<?"))
            return false;
        if (startsWith (p, end, "</"))
        {
            if (! skipPast (p, end, 2, ">"))
                return false;
            depth = juce::jmax (0, depth - 1);
            continue;
        }

        // A start tag: JUCE skips comments between its attributes, and reads quoted values
        // with their references.
        if (++depth > SafeXml::maxDepth)
            return false;
        ++p;
        for (;;)
        {
            if (p >= end)
                return false;
            const Byte c = *p;
            if (c == '"' || c == '\'')
            {
                ++p;
                while (p < end && *p != c)
                {
                    if (*p == '&')
                    {
                        p = skipReference (p, end);
                        if (p == nullptr)
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }
                if (p >= end)
                    return false;
                ++p;
                continue;
            }
            if (c == '<')
            {
                if (! startsWith (p, end, "<!--") || ! skipPast (p, end, 4, "-->"))
                    return false;
                continue;
            }
            if (c == '&')
                return false;
            if (c == '>')
            {
                if (p[-1] == '/')
                    --depth;
                ++p;
                break;
            }
            ++p;
        }

        if (firstStartTagEnd != nullptr)
        {
            *firstStartTagEnd = (size_t) (p - begin);
            return true;
        }
    }
    return firstStartTagEnd == nullptr;
}

bool check (const char* text, size_t numBytes, size_t* firstStartTagEnd) noexcept
{
    if (text == nullptr)
        return false;
    if (auto* zero = std::memchr (text, 0, numBytes))
        numBytes = (size_t) (static_cast<const char*> (zero) - text);
    auto* begin = reinterpret_cast<const Byte*> (text);
    return isStrictUtf8 (begin, begin + numBytes) && scanMarkup (begin, begin + numBytes, firstStartTagEnd);
}
} // namespace

bool SafeXml::isParseable (const char* utf8, size_t numBytes) noexcept
{
    return check (utf8, numBytes, nullptr);
}

bool SafeXml::isParseable (const juce::String& text) noexcept
{
    return isParseable (text.toRawUTF8(), std::strlen (text.toRawUTF8()));
}

bool SafeXml::isValidUtf8 (const juce::String& text) noexcept
{
    auto* begin = reinterpret_cast<const Byte*> (text.toRawUTF8());
    return isStrictUtf8 (begin, begin + std::strlen (text.toRawUTF8()));
}

juce::String SafeXml::checked (const juce::String& text)
{
    return isParseable (text) ? text : juce::String();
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

    juce::String text;
    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
    {
        text = juce::String::createStringFromData (bytes, (int) size);
    }
    else
    {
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
        text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);
    }

    if (maxBytes == 0)
        return checked (text);

    // Only the outer element is wanted: the text up to the end of the first start tag.
    size_t cut = 0;
    if (! check (text.toRawUTF8(), std::strlen (text.toRawUTF8()), &cut))
        return {};
    return juce::String::fromUTF8 (text.toRawUTF8(), (int) cut);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text)
{
    if (! isParseable (text))
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseFile (const juce::File& file)
{
    const auto text = readFile (file);
    if (text.isEmpty())
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseStateChunk (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto declared = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declared <= 0)
        return nullptr;
    auto* text = static_cast<const char*> (data) + 8;
    const auto length = (size_t) juce::jmin (sizeInBytes - 8, declared);
    if (! isParseable (text, length))
        return nullptr;
    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}
} // namespace platform
