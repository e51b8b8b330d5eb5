/*
 * Checks how a wavetable's positions are stored in a value tree and which damaged trees the reader
 * turns down. Samples travel as text with eight hex digits per float, so a cycle of 2048 samples
 * takes 16384 characters. The fixture's table is filled and written by each test, and further
 * tables on the same host read the result. The reader reports a bad count, position index or text
 * by returning false, so its result has to be checked before positions are used.
 */
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

using wttest::N;

namespace
{
struct OscBankElement : ::testing::Test
{
    // Declared before the table that is built from it: members are destroyed in reverse order, so
    // the host outlives the table.
    wttest::Host host;
    CZIRKWaveTable wt { host };

    juce::ValueTree written()
    {
        juce::ValueTree e ("oscBank0");
        wt.writeToValueTree (e);
        return e;
    }
};
} // namespace

TEST_F (OscBankElement, FreshBankTable)
{
    wt.addPosition();
    const auto xml = written().createXml()->toString();
    const auto e = written();
    EXPECT_EQ (e["numPositions"].toString(), "1");
    ASSERT_EQ (e.getNumChildren(), 1);
    const auto child = e.getChild (0);
    EXPECT_EQ (child.getType().toString(), "waveTablePosition0");
    EXPECT_EQ (child["isInitial"].toString(), "1");
    // A position still marked as initial is written without sample text, and the reader must
    // accept that only together with the mark.
    EXPECT_FALSE (child.hasProperty ("naiveTable"));
    EXPECT_EQ (child["maxHarmonics"].toString(), "0");
    EXPECT_EQ (child["numWaveTableFreqs"].toString(), "1");
    EXPECT_EQ (child["wtPos"].toString(), "0");
    // Writing also leaves an equivalent element in the table's cache.
    EXPECT_TRUE (wt.getCachedElement().isEquivalentTo (e));
}

TEST_F (OscBankElement, SineRoundTripsBitForBit)
{
    wt.setWaveTableName ("Sines");
    wt.addPositions (2);
    std::vector<float> sine ((size_t) N);
    CZIRKWaveTable::generateWaveform (sine.data(), 0);
    wt.setNaiveTable (1, sine, true, 0);
    const auto e = written();
    const auto text = e.getChild (1)["naiveTable"].toString();
    ASSERT_EQ (text.length(), 16384);
    EXPECT_EQ (text.substring (0, 8), "00000000");
    // Sample 512 is a quarter of the cycle, where the sine reaches 1.0, which is 3f800000 with the
    // highest digit first. Its text starts at character 512 * 8 = 4096.
    EXPECT_EQ (text.substring (512 * 8, 512 * 8 + 8), "3f800000");

    // Through XML text, as a preset file carries it.
    const auto reread = juce::ValueTree::fromXml (e.toXmlString());
    CZIRKWaveTable copy (host);
    ASSERT_TRUE (copy.readFromValueTree (reread, 0));
    EXPECT_EQ (copy.getWaveTableName(), "Sines");
    ASSERT_EQ (copy.getNumPositions(), 2);
    for (int i = 0; i < 2; ++i)
    {
        CZIRKWaveTablePosition* p = nullptr;
        ASSERT_TRUE (copy.getPosition (i, p));
        // Holds for position 0 too, although only position 1 was given a table.
        EXPECT_FALSE (p->isInitial);
        EXPECT_FALSE (p->dirty);
        // Compares bits, not values, so even a zero that changed its sign would be noticed.
        EXPECT_EQ (std::memcmp (p->naiveTable.data(), wt.getNaiveTable (i).data(), N * sizeof (float)), 0);
    }

    // This copy refers to the same tree, which already has two children. Writing again must
    // replace them; appending would give four.
    auto again = e;
    wt.writeToValueTree (again);
    EXPECT_EQ (again.getNumChildren(), 2);
}

TEST_F (OscBankElement, BadElementsAreRefused)
{
    wt.addPositions (2);
    wt.setNaiveTable (0, wttest::ramp(), true, 0);
    wt.setNaiveTable (1, wttest::ramp(), true, 0);
    const auto good = written();

    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&)> damage;
    };
    // 16375 characters are 2046 full groups and seven digits, so the last sample has no text at
    // all. Position indices must run without a gap, and counts must be within 1 to 256 and backed
    // by children.
    const Case cases[] = {
        { "text of 16375 characters", [] (juce::ValueTree& e) { e.getChild (0).setProperty ("naiveTable", e.getChild (0)["naiveTable"].toString().substring (0, 16375), nullptr); } },
        { "non-initial child without text", [] (juce::ValueTree& e) { e.getChild (1).removeProperty ("naiveTable", nullptr); } },
        { "wtPos 0, 2", [] (juce::ValueTree& e) { e.getChild (1).setProperty ("wtPos", 2, nullptr); } },
        { "no positions", [] (juce::ValueTree& e) { e.setProperty ("numPositions", 0, nullptr); } },
        { "negative count", [] (juce::ValueTree& e) { e.setProperty ("numPositions", -4, nullptr); } },
        { "count above 256", [] (juce::ValueTree& e) { e.setProperty ("numPositions", 1000000000, nullptr); } },
        { "missing children", [] (juce::ValueTree& e) { e.removeAllChildren (nullptr); } },
    };
    for (const auto& c : cases)
    {
        // A plain assignment would share the tree, and the damage would carry over into the cases
        // that follow.
        auto e = good.createCopy();
        c.damage (e);
        CZIRKWaveTable target (host);
        EXPECT_FALSE (target.readFromValueTree (e, 0)) << c.what;
        // A refused read may leave positions behind, but never as many as a corrupt count
        // announces.
        EXPECT_LE (target.getNumPositions(), 2) << c.what;
    }
}

TEST_F (OscBankElement, ShortLastGroupCountsBlanks)
{
    wt.addPosition();
    wt.setNaiveTable (0, wttest::ramp(), true, 0);
    auto e = written();
    e.getChild (0).setProperty ("naiveTable", e.getChild (0)["naiveTable"].toString().substring (0, 16383), nullptr);
    CZIRKWaveTable target (host);
    ASSERT_TRUE (target.readFromValueTree (e, 0));

    uint32_t original, decoded;
    std::memcpy (&original, &wt.getNaiveTable (0)[2047], 4);
    std::memcpy (&decoded, &target.getNaiveTable (0)[2047], 4);
    // The missing last digit counts as -16, not as 0. A word ending in hex 35 thus becomes 30 - 10
    // = 20 in its last two digits, with unsigned wrap-around if the rest is too small.
    EXPECT_EQ (decoded, (original & 0xFFFFFFF0u) + (uint32_t) -16);

    // A text that stops exactly where the last group begins still reads (all blanks).
    e.getChild (0).setProperty ("naiveTable", e.getChild (0)["naiveTable"].toString().substring (0, 16376), nullptr);
    CZIRKWaveTable blanks (host);
    EXPECT_TRUE (blanks.readFromValueTree (e, 0));
}
