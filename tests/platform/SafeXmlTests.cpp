/*
 * Holds the XML and number readers to JUCE's results on good input and to a clean refusal on
 * damaged input. Good documents go through both JUCE's parser and this one, and the two trees are
 * compared as flat strings. Damaged ones must give a null pointer, and must not hang or read past
 * their end. The same parser is then reached through plugin state chunks and through files in
 * several encodings. The number tests fix when a text gives its value, zero, or the caller's
 * fallback.
 */
#include <gtest/gtest.h>

#include "platform/NumberText.h"
#include "platform/SafeXml.h"

#include <string>

using platform::NumberText;
using platform::SafeXml;

namespace
{
// Passes the length explicitly, so the text need not end in a zero and may contain one.
std::unique_ptr<juce::XmlElement> parseBytes (const std::string& s) { return SafeXml::parse (s.data(), s.size()); }

// nested (2) gives "<a><a></a></a>", so the argument is the depth of the innermost element,
// counting the root as 1.
std::string nested (int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

// The whole tree, text elements and attribute order included, so two parsers' trees compare.
juce::String describe (const juce::XmlElement* e)
{
    // A missing tree gets a text of its own, so a refusal by one parser never matches a tree from
    // the other.
    if (e == nullptr)
        return "(none)";
    // Brackets mark where each text element starts and ends: "[x][y]" is two elements and "[xy]"
    // one, so wrongly joined or split text shows. Line breaks and tabs are spelled out to make
    // them visible in a failure message.
    if (e->isTextElement())
        return "[" + e->getText().replace ("\r", "\\r").replace ("\n", "\\n").replace ("\t", "\\t") + "]";
    juce::String s = "<" + e->getTagName();
    for (int i = 0; i < e->getNumAttributes(); ++i)
        s << " " << e->getAttributeName (i) << "=\""
          << e->getAttributeValue (i).replace ("\r", "\\r").replace ("\n", "\\n").replace ("\t", "\\t") << "\"";
    s << ">";
    // Recurses before the closing "</>" is added, so the nesting can be read from the string:
    // "<r><a></></>" has a as a child of r.
    for (auto* child = e->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        s << describe (child);
    return s + "</>";
}
} // namespace

// The readers are handed the tree JUCE's parser builds, on every document JUCE reads to its end.
TEST (SafeXml, BuildsTheTreeJuceBuildsForWellFormedText)
{
    // Each entry must be one that JUCE itself can read, since JUCE's tree is the expected result;
    // text on which it fails or hangs cannot go here. The last entry is nested exactly as deep as
    // the limit allows, and its counterpart, one level deeper, is in the refused list.
    const std::string documents[] = {
        "<r/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\" b='x&amp;y&lt;&gt;&quot;&apos;'/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xc3\xa9\"/>",  // declaration ignored: UTF-8
        "<?xml version=\"1.0\"?>\r\n<!-- before -->\n<r><!-- inside --></r>\n<!-- after -->\n",
        "  \n\t<?xml version=\"1.0\"?><r/>",                                   // blanks before the declaration
        "<r a=\"&#10;&#x1F600;&#9;&#13;\" b=\"line\nbreak\ttab\r\nend\"/>",  // tabs and breaks kept as written
        "<r a = \"1\"\n   b\t=\t'2' ></r>",
        "<r>text \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 &amp; more</r>",
        "<r>  lead and trail  </r>",
        "<r>\n  <a/>\n  <b>x</b>\n</r>",                                     // blank text dropped
        "<r>one<!-- joined -->two<a/>three</r>",                             // comments join text
        "<r>one\r\ntwo\rthree&#13;</r>",
        "<r><![CDATA[<?x?> & <<]]><![CDATA[]]><![CDATA[  ]]>tail</r>",        // CDATA: elements of their own
        "<r>a<![CDATA[b]]>c</r>",
        "<r><?pi data?><a/></r>",
        "<r>before<?pi?><a/></r>",
        "<r><a/><?pi?>\n<b/></r>",
        "<?pi before?><r/>",
        "<r a=\"x > y\" b=\"&#60;&#x3e;\"><b c=\"\"/></r>",
        "<ns:r xmlns:ns=\"u\" ns:a=\"1\"><ns:b/></ns:r>",
        "<r><a><b><c/></b></a><d e=\"f\">g</d></r>",
        "<r/>trailing text, <unclosed and <?pi?> are not read",
        "<r>&#32;&#32;</r>",
        "<r>&lt;b/&gt;</r>",
        "<theme-1.0><COLOURS 0_area_colour=\"ff102030\" c_1.x=\"zz\"/></theme-1.0>",  // JUCE's names
        "<r a=\"&AMP;&Lt;&GT;&QUOT;&Apos;\">&Amp;</r>",                          // any letter case
        "<r a=\"&#1;&#x1f;&#X41;\">&#8;</r>",                                    // JUCE writes controls so
        "<r><!-- -- dashes -- --><a/></r>",
        "<r <!-- between attributes --> a=\"1\"/>",
        "< r a=\"1\"/>",
        "<r a=\"<>\" b='\"' c=\"'\"/>",
        "<r>\xc2\xa0<a/></r>",
        nested (SafeXml::maxDepth),
    };
    for (const auto& text : documents)
    {
        const auto juceText = juce::String::fromUTF8 (text.data(), (int) text.size());
        auto expected = juce::XmlDocument (juceText).getDocumentElement();
        // Two null results would compare as equal, so an entry that JUCE refuses has to stop the
        // test here.
        ASSERT_NE (expected, nullptr) << text;
        EXPECT_EQ (describe (parseBytes (text).get()), describe (expected.get())) << text;
        // The parser takes raw bytes or a juce::String, and both ways in must give the same tree.
        EXPECT_EQ (describe (SafeXml::parse (juceText).get()), describe (expected.get())) << text;

        // With true, JUCE reads only the outer element and its attributes; the second argument of
        // parse must give that same shortened result.
        auto outer = juce::XmlDocument (juceText).getDocumentElement (true);
        EXPECT_EQ (describe (SafeXml::parse (juceText, true).get()), describe (outer.get())) << text;
    }

    // Picks the second entry by its index, the one with the five named entities, so inserting a
    // document before it would break this check.
    auto xml = parseBytes (documents[1]);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("b"), "x&y<>\"'");

    // JUCE skips a byte-order mark only in a file; the readers' text may come from one.
    EXPECT_EQ (describe (parseBytes ("\xef\xbb\xbf<?xml version=\"1.0\"?><r a=\"1\"/>").get()), "<r a=\"1\"></>");
    EXPECT_EQ (describe (parseBytes ("\xef\xbb\xbf<r/>").get()), "<r></>");
    // Text after an instruction, where JUCE loops forever.
    EXPECT_EQ (describe (parseBytes ("<r a=\"1\">x<?x?>y</r>").get()), "<r a=\"1\">[x][y]</>");
}

TEST (SafeXml, EndsOnEveryDamagedText)
{
    const std::string refused[] = {
        "<r><a b c=\"<?x?>y\"/></r>",                       // loops forever in JUCE 7.0.5
        std::string ("<0><?" "?>0", 8),
        "<r><?</r>",
        "<?xml version=\"1.0\"",                             // unterminated declaration
        std::string ("<e\xf9", 3),                          // lead byte of 4 with nothing after it
        "<r a=\"\xc3\"/>",                                  // truncated 2-byte sequence
        "<r a=\"\xe2\x82\"/>",                              // truncated 3-byte sequence
        "<r a=\"\xc0\xbc\"/>",                              // overlong '<'
        "<r a=\"\xe0\x80\xbc\"/>",                          // overlong, 3 bytes
        "<r a=\"\xed\xa0\x80\"/>",                          // a surrogate
        "<r a=\"\xf4\x90\x80\x80\"/>",                      // above U+10FFFF
        "<r a=\"\x80\"/>",                                  // stray continuation byte
        "<r a=\"\xff\"/>",
        "<r a=\"&#x",                                       // JUCE steps past the end here
        "<r a=\"&#x\"/>",
        "<r>&#xD800;</r>",                                  // references to non-characters
        "<r>&#1114112;</r>",
        "<r>&#0;</r>",
        "<r>&#99999999999999;</r>",
        "<r a=\"&x\";\"><b/></r>",                          // undeclared entity
        "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>",     // self-referring entity
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>",
        "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>",
        "<r><!ELEMENT x></r>",
        "<r><!-- unterminated</r>",
        "<r><![CDATA[ unterminated</r>",
        "<r a=\"unterminated/>",
        "<r <b/>",
        "<r><a></r>",                                        // the inner end tag closes nothing
        "<r a=b/>",                                           // unquoted value
        "<r a=\"1\"",                                        // cut inside the root's start tag
        "<r></r",
        "<r a=\"&unknown;\"/>",
        "<r>&#;</r>",
        "<r><!X/></r>",
        "<r a=\"1\" a=\"2\"/>",
        "<r>",
        "text<r/>",
        "",
        "   ",
        nested (SafeXml::maxDepth + 1),
    };
    for (const auto& text : refused)
    {
        EXPECT_EQ (parseBytes (text), nullptr) << text;
        // The same damage as a juce::String must be refused too, so the rules hold for both ways
        // in.
        EXPECT_EQ (SafeXml::parse (juce::String::fromUTF8 (text.data(), (int) text.size())), nullptr) << text;
    }

    // Attributes beyond what the readers can take in reasonable time.
    std::string many = "<r";
    // The <= makes one attribute more than the limit. Their names all differ, so the count is the
    // reason for the refusal and not a duplicate name.
    for (int i = 0; i <= SafeXml::maxAttributesPerElement; ++i)
        many += " a" + std::to_string (i) + "=\"\"";
    EXPECT_EQ (parseBytes (many + "/>"), nullptr);
}

TEST (SafeXml, LargeDocumentsAreReadInLinearTime)
{
    // 200,000 children and the most attributes: adding each child at the end of its list would take minutes.
    std::string text = "<r";
    // Here < gives exactly the permitted number of attributes, the other side of the limit checked
    // in the test above.
    for (int i = 0; i < SafeXml::maxAttributesPerElement; ++i)
        text += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
    text += ">";
    for (int i = 0; i < 200000; ++i)
        text += "<c/>";
    text += "</r>";
    auto xml = parseBytes (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), SafeXml::maxAttributesPerElement);
    // The last attribute is numbered one below the limit and carries its own number as value, so
    // this shows that the final one arrived intact.
    EXPECT_EQ (xml->getIntAttribute ("a" + juce::String (SafeXml::maxAttributesPerElement - 1)), SafeXml::maxAttributesPerElement - 1);
    EXPECT_EQ (xml->getNumChildElements(), 200000);
}

TEST (SafeXml, StateChunkIsBoundedByItsSize)
{
    // Builds a chunk from a fixed four-byte value, the declared length and then the text. The
    // declared length is separate from the real one so that the two can disagree.
    auto chunk = [] (const std::string& text, juce::uint32 declared)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) declared);
        out.write (text.data(), text.size());
        // MemoryOutputStream may grow its block beyond what was written; flush() trims it, so
        // getSize() is the true chunk length.
        out.flush();
        return block;
    };

    // The text is 10 bytes and the literal adds a zero, so the declared length leaves the zero
    // out. With the 8 bytes in front the chunk is 19 bytes long.
    const auto good = chunk (std::string ("<r a=\"1\"/>\0", 11), 10);
    auto xml = SafeXml::parseStateChunk (good.getData(), (int) good.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "1");

    // What AudioProcessor::copyXmlToBinary writes (single-line text, then a zero) reads back.
    juce::XmlElement written ("s");
    // Quotes, markup characters, a line break, a tab and two control characters all have to
    // survive being written as references and read back.
    written.setAttribute ("name", "a \"b\" <c> & d\n\te\x01\x1f");
    written.addChildElement (new juce::XmlElement ("child"));
    const auto writtenText = written.toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    const auto binary = chunk (writtenText + '\0', (juce::uint32) writtenText.size());
    auto back = SafeXml::parseStateChunk (binary.getData(), (int) binary.getSize());
    ASSERT_NE (back, nullptr);
    // The false makes the order of attributes count in the comparison.
    EXPECT_TRUE (back->isEquivalentTo (&written, false));

    // A length beyond the chunk reads only the chunk; the 12-byte chunk that overran JUCE.
    const auto longLength = chunk ("<r a=\"1\"/>", 0x7fffffff);
    // The text itself is complete, so the oversized length is cut down to what is there and the
    // chunk is still accepted.
    EXPECT_NE (SafeXml::parseStateChunk (longLength.getData(), (int) longLength.getSize()), nullptr);
    const auto overrun = chunk (std::string ("<e\xf9\0", 4), 3);
    EXPECT_EQ (SafeXml::parseStateChunk (overrun.getData(), (int) overrun.getSize()), nullptr);
    // As a signed 32-bit value this length is negative, and the chunk is refused even though its
    // text is well formed.
    const auto negative = chunk ("<r/>", 0x80000000u);
    EXPECT_EQ (SafeXml::parseStateChunk (negative.getData(), (int) negative.getSize()), nullptr);
    const auto hang = chunk ("<r><a b c=\"<?x?>y\"/></r>", 25);
    EXPECT_EQ (SafeXml::parseStateChunk (hang.getData(), (int) hang.getSize()), nullptr);
    // Eight bytes are just the two leading integers, so no text is left to parse.
    EXPECT_EQ (SafeXml::parseStateChunk (good.getData(), 8), nullptr);
    // The size claims data that the null pointer does not have, so the pointer must be tested
    // before anything is read.
    EXPECT_EQ (SafeXml::parseStateChunk (nullptr, 100), nullptr);
}

TEST (SafeXml, FilesAreReadInTheirEncodingAndTheOuterElementFromTheStart)
{
    const auto file = juce::File::createTempFile (".xml");
    const std::string start = "<r name=\"\xc3\xa9t\xc3\xa9\" v=\"2\">";
    std::string body = start;
    int children = 0;
    // The start tag takes 22 bytes and each child 12, so the loop ends at 9010 bytes with 749
    // children. That is well past the 8192 bytes asked for below.
    for (; body.size() < 9000; ++children)
        body += "<c x=\"\xe2\x82\xac\"/>";
    body += "</r>";
    ASSERT_TRUE (file.replaceWithData (body.data(), body.size()));

    EXPECT_EQ (SafeXml::parseFile (file)->getNumChildElements(), children);
    // Only the start is read, cut inside a character, and the outer element is all there is.
    auto outer = SafeXml::parseFile (file, true);
    ASSERT_NE (outer, nullptr);
    EXPECT_EQ (outer->getStringAttribute ("name"), juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ (outer->getNumChildElements(), 0);
    const auto prefix = SafeXml::readFile (file, 8192).toStdString();
    // A euro sign is three bytes long. If the limit falls inside one, up to two bytes of it have
    // to be dropped, hence 8190 and not 8192.
    EXPECT_GE (prefix.size(), 8190u);
    // What was read must match the file byte for byte from its first byte.
    EXPECT_EQ (body.substr (0, prefix.size()), prefix);

    // Past the start tag only the full read sees damage.
    ASSERT_TRUE (file.replaceWithText ("<r v=\"3\"><a b c=\"<?x?>y\"/></r>"));
    EXPECT_EQ (SafeXml::parseFile (file), nullptr);
    EXPECT_EQ (SafeXml::parseFile (file, true)->getIntAttribute ("v"), 3);
    // Now the damage is in the start tag itself, so reading just the outer element no longer
    // avoids it.
    ASSERT_TRUE (file.replaceWithText ("<r a=\"&#x\">"));
    EXPECT_EQ (SafeXml::parseFile (file, true), nullptr);
    EXPECT_EQ (SafeXml::parseFile (file), nullptr);

    // UTF-16 with a byte-order mark, both byte orders.
    for (bool bigEndian : { false, true })
    {
        juce::MemoryOutputStream out;
        // The mark is FE FF for big-endian and FF FE for little-endian, and the bytes of each
        // character follow in that same order.
        out.writeByte ((char) (bigEndian ? 0xfe : 0xff));
        out.writeByte ((char) (bigEndian ? 0xff : 0xfe));
        // Each character here fits in one 16-bit unit, so two bytes are enough: U+00E9 becomes 00
        // E9 in big-endian and E9 00 in little-endian.
        for (auto c : juce::String::fromUTF8 ("<r a=\"\xc3\xa9\"/>"))
        {
            out.writeByte ((char) (bigEndian ? (c >> 8) : (c & 0xff)));
            out.writeByte ((char) (bigEndian ? (c & 0xff) : (c >> 8)));
        }
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        auto xml = SafeXml::parseFile (file);
        ASSERT_NE (xml, nullptr) << bigEndian;
        EXPECT_EQ (xml->getStringAttribute ("a"), juce::String::fromUTF8 ("\xc3\xa9"));
    }

    ASSERT_TRUE (file.replaceWithData ("<r a=\"\xff\"/>", 11));
    EXPECT_EQ (SafeXml::parseFile (file), nullptr);
    // Bytes that are not valid UTF-8 give an empty string, not the readable part before them.
    EXPECT_EQ (SafeXml::readFile (file), juce::String());
    EXPECT_EQ (SafeXml::parseFile (file.getSiblingFile ("missing.xml")), nullptr);
    file.deleteFile();
}

TEST (NumberText, ReadsTheLeadingNumberAndFallsBackOnlyWhenItIsNotFinite)
{
    // Leading blanks are skipped and reading stops at the x, so 12.5e1 gives 125.
    EXPECT_EQ (NumberText::toDouble (" 12.5e1x", -1.0), 125.0);
    EXPECT_EQ (NumberText::toDouble ("+0.25", -1.0), 0.25);
    EXPECT_EQ (NumberText::toDouble ("-3", -1.0), -3.0);
    EXPECT_EQ (NumberText::toDouble (".5", -1.0), 0.5);
    // An exponent mark with no digits after it is not part of the number, so 1 remains.
    EXPECT_EQ (NumberText::toDouble ("1e", -1.0), 1.0);
    // Hexadecimal is not recognised: the number ends at the x and its value is the leading 0.
    EXPECT_EQ (NumberText::toDouble ("0x10", -1.0), 0.0);
    // No number reads as 0, as getDoubleValue reads it; a number that is not finite falls back.
    for (const char* none : { "", "abc", "-", "+-1" })
        EXPECT_EQ (NumberText::toDouble (none, -7.0), 0.0) << none;
    // 1e999 is written as an ordinary number but is too large for a double, so it counts as
    // infinite and gives the fallback.
    for (const char* nonFinite : { "nan", "inf", "-Infinity", "1e999" })
        EXPECT_EQ (NumberText::toDouble (nonFinite, -7.0), -7.0) << nonFinite;

    // Long digit runs overflowed JUCE's reader; here they are read in full.
    const juce::String longDigits = juce::String ("0.") + juce::String::repeatedString ("3", 5000);
    EXPECT_NEAR (NumberText::toDouble (longDigits, -1.0), 1.0 / 3.0, 1e-15);
    EXPECT_EQ (NumberText::toDouble ("1e" + juce::String::repeatedString ("9", 50), -1.0), -1.0);
    EXPECT_EQ (NumberText::toDouble (juce::String::repeatedString ("9", 400), -1.0), -1.0);

    // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so the test for a
    // finite value has to hold for the narrower type.
    EXPECT_EQ (NumberText::toFloat ("1e39", 2.0f), 2.0f);
    EXPECT_EQ (NumberText::toFloat ("-1.5", 2.0f), -1.5f);

    // The fraction is cut off towards zero; rounding down would give -43.
    EXPECT_EQ (NumberText::toInt (" -42.9"), -42);
    EXPECT_EQ (NumberText::toInt ("x"), 0);
    // Values outside the int range stop at its ends and do not wrap.
    EXPECT_EQ (NumberText::toInt (juce::String::repeatedString ("9", 100)), std::numeric_limits<int>::max());
    EXPECT_EQ (NumberText::toInt ("-" + juce::String::repeatedString ("9", 100)), std::numeric_limits<int>::min());

    juce::XmlElement e ("e");
    e.setAttribute ("a", "0.5");
    e.setAttribute ("b", "junk");
    e.setAttribute ("c", "inf");
    EXPECT_EQ (NumberText::attribute (e, "a", 1.0), 0.5);
    // The attribute exists but holds no number, so the result is 0; the default is for a missing
    // attribute or a value that is not finite.
    EXPECT_EQ (NumberText::attribute (e, "b", 1.0), 0.0);
    EXPECT_EQ (NumberText::attribute (e, "c", 1.0), 1.0);
    EXPECT_EQ (NumberText::floatAttribute (e, "missing", 3.0f), 3.0f);
    // 0.5 is present and is cut to 0, so the default of 9 plays no part.
    EXPECT_EQ (NumberText::intAttribute (e, "a", 9), 0);
    EXPECT_EQ (NumberText::intAttribute (e, "missing", 9), 9);
}
