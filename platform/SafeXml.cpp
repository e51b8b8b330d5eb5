#include "platform/SafeXml.h"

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

// The grammar of JUCE 7.0.5's XmlDocument, read so that every step consumes input or ends the
// read: the text is decoded first (strict UTF-8) and read by index, nesting and attribute counts
// are bounded, and whatever JUCE would only report and read past (unknown entities, broken
// references, a document type, text where a tag must be) ends the read as a failure.
class Reader
{
public:
    Reader (std::vector<juce::juce_wchar> decoded, bool outerOnly)
        : text (std::move (decoded)), outerElementOnly (outerOnly)
    {
    }

    std::unique_ptr<juce::XmlElement> run()
    {
        skipBlanks();
        if (startsWith ("<?xml"))
        {
            if (! skipPast (5, "?>"))
                return nullptr;
        }
        if (! skipWhitespaceAndMarkup())
            return nullptr;
        if (startsWith ("<!DOCTYPE"))
            return nullptr; // entities of a DTD can multiply the text without bound

        auto root = readElement (0);
        if (failed)
            return nullptr;
        return root; // JUCE reads nothing after the root element
    }

private:
    juce::juce_wchar at (size_t i) const noexcept { return i < text.size() ? text[i] : 0; }
    juce::juce_wchar peek (size_t ahead = 0) const noexcept { return at (pos + ahead); }
    bool atEnd() const noexcept { return pos >= text.size(); }

    bool startsWith (const char* s) const noexcept
    {
        for (size_t i = 0; s[i] != 0; ++i)
            if (peek (i) != (juce::juce_wchar) (unsigned char) s[i])
                return false;
        return true;
    }

    // From pos + openLength to just past the next close; false (pos unchanged) if there is none.
    bool skipPast (size_t openLength, const char* close) noexcept
    {
        const auto length = std::strlen (close);
        for (size_t i = pos + openLength; i + length <= text.size(); ++i)
        {
            bool match = true;
            for (size_t k = 0; k < length && match; ++k)
                match = text[i + k] == (juce::juce_wchar) (unsigned char) close[k];
            if (match)
            {
                pos = i + length;
                return true;
            }
        }
        return false;
    }

    void skipBlanks() noexcept
    {
        while (! atEnd() && juce::CharacterFunctions::isWhitespace (peek()))
            ++pos;
    }

    // Blanks, comments and processing instructions, as JUCE skips them between markup; false at
    // an unterminated comment or instruction.
    bool skipWhitespaceAndMarkup() noexcept
    {
        for (;;)
        {
            skipBlanks();
            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
                continue;
            }
            if (startsWith ("<?"))
            {
                if (! skipPast (2, "?>"))
                    return false;
                continue;
            }
            return true;
        }
    }

    static bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        if (c < 128)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.';
        return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
    }

    juce::String readIdentifier()
    {
        const auto start = pos;
        while (! atEnd() && isIdentifierChar (peek()))
            ++pos;
        return toString (start, pos);
    }

    juce::String toString (size_t from, size_t to) const
    {
        juce::String s;
        s.preallocateBytes ((size_t) (to - from) * 2);
        for (auto i = from; i < to; ++i)
            s += text[i];
        return s;
    }

    static int digitValue (juce::juce_wchar c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return (int) (c - '0');
        if (hex && c >= 'a' && c <= 'f')
            return (int) (c - 'a' + 10);
        if (hex && c >= 'A' && c <= 'F')
            return (int) (c - 'A' + 10);
        return -1;
    }

    bool startsWithIgnoringCase (const char* s) const noexcept
    {
        for (size_t i = 0; s[i] != 0; ++i)
            if (juce::CharacterFunctions::toLowerCase (peek (i)) != (juce::juce_wchar) (unsigned char) s[i])
                return false;
        return true;
    }

    // pos is at '&'. The five named references in any letter case, as JUCE reads them, and
    // references to characters that exist; anything else fails.
    bool readReference (juce::String& out)
    {
        ++pos;
        static const struct { const char* name; char value; } named[] = {
            { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
        };
        for (const auto& n : named)
            if (startsWithIgnoringCase (n.name))
            {
                pos += std::strlen (n.name);
                out += n.value;
                return true;
            }

        if (peek() != '#')
            return false;
        ++pos;
        const bool hex = peek() == 'x' || peek() == 'X';
        if (hex)
            ++pos;
        juce::uint32 value = 0;
        int digits = 0;
        for (; ! atEnd() && peek() != ';'; ++pos)
        {
            const int d = digitValue (peek(), hex);
            if (d < 0 || ++digits > (hex ? 8 : 12))
                return false;
            value = value * (hex ? 16u : 10u) + (juce::uint32) d;
            if (value > 0x10ffff)
                return false;
        }
        if (atEnd() || digits == 0 || value == 0 || (value >= 0xd800 && value <= 0xdfff))
            return false;
        ++pos;
        out += (juce::juce_wchar) value;
        return true;
    }

    // pos is at the opening quote.
    bool readQuoted (juce::String& out)
    {
        const auto quote = peek();
        ++pos;
        auto runStart = pos;
        while (! atEnd() && peek() != quote)
        {
            if (peek() == '&')
            {
                out += toString (runStart, pos);
                if (! readReference (out))
                    return false;
                runStart = pos;
            }
            else
            {
                ++pos;
            }
        }
        if (atEnd())
            return false;
        out += toString (runStart, pos);
        ++pos;
        return true;
    }

    std::unique_ptr<juce::XmlElement> fail()
    {
        failed = true;
        return nullptr;
    }

    // pos is at markup that must be a start tag.
    std::unique_ptr<juce::XmlElement> readElement (int depth)
    {
        if (depth >= SafeXml::maxDepth || peek() != '<')
            return fail();
        ++pos;
        auto name = readIdentifier();
        if (name.isEmpty())
        {
            // JUCE allows a gap after the '<'.
            if (! skipWhitespaceAndMarkup())
                return fail();
            name = readIdentifier();
            if (name.isEmpty())
                return fail();
        }

        auto element = std::make_unique<juce::XmlElement> (name);
        int attributes = 0;
        for (;;)
        {
            if (! skipWhitespaceAndMarkup() || atEnd())
                return fail();
            const auto c = peek();
            if (c == '/' && peek (1) == '>')
            {
                pos += 2;
                return element;
            }
            if (c == '>')
            {
                ++pos;
                if (outerElementOnly || readChildren (*element, depth))
                    return element;
                return fail();
            }
            if (! isIdentifierChar (c))
                return fail();

            const auto attributeName = readIdentifier();
            if (! skipWhitespaceAndMarkup() || peek() != '=')
                return fail();
            ++pos;
            if (! skipWhitespaceAndMarkup() || (peek() != '"' && peek() != '\''))
                return fail();
            juce::String value;
            if (! readQuoted (value) || ++attributes > SafeXml::maxAttributesPerElement
                || element->hasAttribute (attributeName))
                return fail();
            element->setAttribute (attributeName, value);
        }
    }

    // After the parent's start tag, up to and including its end tag (of any name, as in JUCE).
    // Children are collected and prepended at the end: addChildElement walks the whole list.
    bool readChildren (juce::XmlElement& parent, int depth)
    {
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        auto finish = [&]
        {
            for (auto i = children.size(); i > 0; --i)
                parent.prependChildElement (children[i - 1].release());
            return true;
        };

        for (;;)
        {
            const auto stepStart = pos;
            if (! skipWhitespaceAndMarkup() || atEnd())
                return false;

            if (peek() == '<')
            {
                if (peek (1) == '/')
                {
                    if (! skipPast (2, ">"))
                        return false;
                    return finish();
                }
                if (startsWith ("<![CDATA["))
                {
                    const auto contentStart = pos + 9;
                    if (! skipPast (9, "]]>"))
                        return false;
                    children.push_back (std::unique_ptr<juce::XmlElement> (
                        juce::XmlElement::createTextElement (toString (contentStart, pos - 3))));
                    continue;
                }
                auto child = readElement (depth + 1);
                if (child == nullptr)
                    return false;
                children.push_back (std::move (child));
                continue;
            }

            // Text, from before the blanks and markup skipped above: JUCE keeps leading blanks
            // and joins the text around comments; an instruction ends the text.
            pos = stepStart;
            juce::String content;
            auto runStart = pos;
            for (;;)
            {
                if (atEnd())
                    return false;
                const auto c = peek();
                if (c == '<')
                {
                    content += toString (runStart, pos);
                    if (startsWith ("<!--"))
                    {
                        if (! skipPast (4, "-->"))
                            return false;
                        runStart = pos;
                        continue;
                    }
                    if (startsWith ("<?"))
                    {
                        if (! skipPast (2, "?>"))
                            return false;
                    }
                    break;
                }
                if (c == '&')
                {
                    content += toString (runStart, pos);
                    if (! readReference (content))
                        return false;
                    runStart = pos;
                    continue;
                }
                if (c == '\r')
                {
                    // Line ends become '\n', as JUCE reads them.
                    content += toString (runStart, pos);
                    content += '\n';
                    ++pos;
                    if (peek() == '\n')
                        ++pos;
                    runStart = pos;
                    continue;
                }
                ++pos;
            }
            if (content.containsNonWhitespaceChars())
                children.push_back (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (content)));

            // Every step reads at least one character; anything else would be a fault here.
            if (pos == stepStart)
                return false;
        }
    }

    const std::vector<juce::juce_wchar> text;
    const bool outerElementOnly;
    size_t pos = 0;
    bool failed = false;
};

std::vector<juce::juce_wchar> decodeUtf8 (const Byte* p, const Byte* end)
{
    std::vector<juce::juce_wchar> out;
    out.reserve ((size_t) (end - p));
    while (p < end)
    {
        juce::uint32 c = *p++;
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (extra > 0)
            c &= (0x3fu >> extra);
        for (; extra > 0 && p < end; --extra)
            c = (c << 6) | (*p++ & 0x3fu);
        out.push_back ((juce::juce_wchar) c);
    }
    return out;
}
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

    auto* p = reinterpret_cast<const Byte*> (utf8);
    auto* end = p + numBytes;
    if (end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;
    if (outerElementOnly)
    {
        // The start of a longer text may end inside a character.
        for (int back = 1; back <= 3 && back <= end - p; ++back)
        {
            const Byte b = end[-back];
            if ((b & 0xc0) == 0x80)
                continue;
            const int length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
            if (length > back)
                end -= back;
            break;
        }
    }
    if (p == end || ! isStrictUtf8 (p, end))
        return nullptr;
    return Reader (decodeUtf8 (p, end), outerElementOnly).run();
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
