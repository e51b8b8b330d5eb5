#include <gtest/gtest.h>

#include "platform/NumberText.h"
#include "platform/SafeXml.h"

#include <string>

using platform::NumberText;
using platform::SafeXml;

namespace
{
bool parseable (const std::string& s) { return SafeXml::isParseable (s.data(), s.size()); }

std::string nested (int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}
} // namespace

TEST (SafeXml, RefusesWhatHangsOrOverrunsTheParser)
{
    const std::string refused[] = {
        std::string ("<0><?" "?>0", 8),                      // loops forever in JUCE 7.0.5
        "<r a=\"1\"><?x?>y</r>",                            // processing instruction inside an element
        "<?xml version=\"1.0\"?><?x?><r/>",                 // one after the declaration
        "<r><?</r>",                                        // a lone "<?"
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
        "<r a=\"&x\";\"><b/></r>",                          // undeclared entity: JUCE skips to the ';'
        "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>",     // self-referring entity recurses forever
        "<r><!ELEMENT x></r>",
        "<r><!-- unterminated</r>",
        "<r><![CDATA[ unterminated</r>",
        "<r a=\"unterminated/>",
        "<r <b/>",
        nested (SafeXml::maxDepth + 1),
    };
    for (const auto& text : refused)
    {
        EXPECT_FALSE (parseable (text)) << text;
        EXPECT_EQ (SafeXml::parse (juce::String::fromUTF8 (text.data(), (int) text.size())), nullptr) << text;
    }
}

TEST (SafeXml, AcceptsWellFormedStoredText)
{
    const std::string accepted[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\" b='x&amp;y&lt;&GT;&quot;&apos;'/>",
        "\xef\xbb\xbf<r/>",
        "<r a=\"&#10;&#x1F600;\">text \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 &amp; more</r>",
        "<r><!-- a comment with <?pi?> and <b> --><![CDATA[<?x?> & <<]]><c d=\"<?>\"/></r>",
        "<r <!-- between attributes --> a=\"1\"/>",
        "<r a=\"x > y\"><b/></r>",
        nested (SafeXml::maxDepth),
        "",
    };
    for (const auto& text : accepted)
        EXPECT_TRUE (parseable (text)) << text;

    auto xml = SafeXml::parse (accepted[0].c_str());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("b"), "x&y<>\"'");
}

TEST (SafeXml, StateChunkIsBoundedByItsSize)
{
    auto chunk = [] (const std::string& text, juce::uint32 declared)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) declared);
        out.write (text.data(), text.size());
        out.flush();
        return block;
    };

    const auto good = chunk (std::string ("<r a=\"1\"/>\0", 11), 10);
    auto xml = SafeXml::parseStateChunk (good.getData(), (int) good.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "1");

    // A length beyond the chunk reads only the chunk; the 12-byte chunk that overran JUCE.
    const auto longLength = chunk ("<r a=\"1\"/>", 0x7fffffff);
    EXPECT_NE (SafeXml::parseStateChunk (longLength.getData(), (int) longLength.getSize()), nullptr);
    const auto overrun = chunk (std::string ("<e\xf9\0", 4), 3);
    EXPECT_EQ (SafeXml::parseStateChunk (overrun.getData(), (int) overrun.getSize()), nullptr);
    const auto negative = chunk ("<r/>", 0x80000000u);
    EXPECT_EQ (SafeXml::parseStateChunk (negative.getData(), (int) negative.getSize()), nullptr);
    EXPECT_EQ (SafeXml::parseStateChunk (good.getData(), 8), nullptr);
    EXPECT_EQ (SafeXml::parseStateChunk (nullptr, 100), nullptr);
}

TEST (SafeXml, FilesAreCheckedAndTheOuterElementIsReadFromTheStart)
{
    const auto file = juce::File::createTempFile (".xml");
    const std::string start = "<r name=\"\xc3\xa9t\xc3\xa9\" v=\"2\">";
    std::string body = start;
    int children = 0;
    for (; body.size() < 9000; ++children)
        body += "<c x=\"\xe2\x82\xac\"/>";
    body += "</r>";
    ASSERT_TRUE (file.replaceWithData (body.data(), body.size()));

    EXPECT_EQ (SafeXml::parseFile (file)->getNumChildElements(), children);
    // The first bytes cut inside a character, and the cut start tag is all that is handed on.
    const auto outer = SafeXml::readFile (file, 8192);
    EXPECT_EQ (outer, juce::String::fromUTF8 (start.data(), (int) start.size()));
    EXPECT_EQ (juce::XmlDocument (outer).getDocumentElement (true)->getStringAttribute ("v"), "2");

    // Past the start tag the outer read hands nothing on, so only the full read sees damage there.
    ASSERT_TRUE (file.replaceWithText ("<r><?x?>y</r>"));
    EXPECT_EQ (SafeXml::readFile (file), juce::String());
    EXPECT_EQ (SafeXml::readFile (file, 8192), "<r>");
    ASSERT_TRUE (file.replaceWithText ("<r a=\"&#x\">"));
    EXPECT_EQ (SafeXml::readFile (file, 8192), juce::String());
    EXPECT_EQ (SafeXml::parseFile (file), nullptr);
    EXPECT_EQ (SafeXml::readFile (file.getSiblingFile ("missing.xml")), juce::String());
    file.deleteFile();
}

TEST (NumberText, ReadsTheLeadingNumberAndFallsBackOnlyWhenItIsNotFinite)
{
    EXPECT_EQ (NumberText::toDouble (" 12.5e1x", -1.0), 125.0);
    EXPECT_EQ (NumberText::toDouble ("+0.25", -1.0), 0.25);
    EXPECT_EQ (NumberText::toDouble ("-3", -1.0), -3.0);
    EXPECT_EQ (NumberText::toDouble (".5", -1.0), 0.5);
    EXPECT_EQ (NumberText::toDouble ("1e", -1.0), 1.0);
    EXPECT_EQ (NumberText::toDouble ("0x10", -1.0), 0.0);
    // No number reads as 0, as getDoubleValue reads it; a number that is not finite falls back.
    for (const char* none : { "", "abc", "-", "+-1" })
        EXPECT_EQ (NumberText::toDouble (none, -7.0), 0.0) << none;
    for (const char* nonFinite : { "nan", "inf", "-Infinity", "1e999" })
        EXPECT_EQ (NumberText::toDouble (nonFinite, -7.0), -7.0) << nonFinite;

    // Long digit runs overflowed JUCE's reader; here they are read in full.
    const juce::String longDigits = juce::String ("0.") + juce::String::repeatedString ("3", 5000);
    EXPECT_NEAR (NumberText::toDouble (longDigits, -1.0), 1.0 / 3.0, 1e-15);
    EXPECT_EQ (NumberText::toDouble ("1e" + juce::String::repeatedString ("9", 50), -1.0), -1.0);
    EXPECT_EQ (NumberText::toDouble (juce::String::repeatedString ("9", 400), -1.0), -1.0);

    EXPECT_EQ (NumberText::toFloat ("1e39", 2.0f), 2.0f);
    EXPECT_EQ (NumberText::toFloat ("-1.5", 2.0f), -1.5f);

    EXPECT_EQ (NumberText::toInt (" -42.9"), -42);
    EXPECT_EQ (NumberText::toInt ("x"), 0);
    EXPECT_EQ (NumberText::toInt (juce::String::repeatedString ("9", 100)), std::numeric_limits<int>::max());
    EXPECT_EQ (NumberText::toInt ("-" + juce::String::repeatedString ("9", 100)), std::numeric_limits<int>::min());

    juce::XmlElement e ("e");
    e.setAttribute ("a", "0.5");
    e.setAttribute ("b", "junk");
    e.setAttribute ("c", "inf");
    EXPECT_EQ (NumberText::attribute (e, "a", 1.0), 0.5);
    EXPECT_EQ (NumberText::attribute (e, "b", 1.0), 0.0);
    EXPECT_EQ (NumberText::attribute (e, "c", 1.0), 1.0);
    EXPECT_EQ (NumberText::floatAttribute (e, "missing", 3.0f), 3.0f);
    EXPECT_EQ (NumberText::intAttribute (e, "a", 9), 0);
    EXPECT_EQ (NumberText::intAttribute (e, "missing", 9), 9);
}
