/*
 * Checks how a CZIRKFXBus holds, changes, stores and restores the order of its fourteen effects.
 * The fixture gives each test a fresh bus in the default order 0 to 13; a test swaps positions or
 * reads a stored tree and then compares the whole sequence. busElement builds by hand the layout
 * that writeFXSequence produces, so bad input can be fed to readFXSequence. In the cases here a
 * restored list may run past fourteen positions and repeat a number, but if one of 0 to 13 is
 * missing the default order comes back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "nebulor/effects/CZIRKFXBus.h"

namespace
{
// Copies into a std::vector so that gtest can compare whole orders and print both on a failure.
std::vector<int> toVector (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

std::vector<int> defaultOrder()
{
    std::vector<int> order;
    for (int i = 0; i < CZIRKFXBus::numEffects; ++i)
        order.push_back (i);
    return order;
}

// An "fxBusData" element as the state writer lays it out; a void numFX leaves the property out.
juce::ValueTree busElement (const juce::var& numFX, const std::vector<int>& numbers)
{
    juce::ValueTree tree ("fxBusData1");
    // Void and 0 are different inputs: void leaves the property out, while 0 is written as a count
    // of zero. Passing {} for numFX gives the void case.
    if (! numFX.isVoid())
        tree.setProperty ("numFX", numFX, nullptr);
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        juce::ValueTree child ("fxSequence" + juce::String ((int) i));
        child.setProperty ("fxNo", numbers[i], nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

// The order is data only: a bus without a processor is enough, as long as init is not run.
struct FXBusSequence : ::testing::Test
{
    CZIRKFXBus bus { nullptr, nullptr, 0 };
};
} // namespace

TEST_F (FXBusSequence, HoldsTheFourteenEffectsFullyOffWithFourOversampled)
{
    struct Row { int number; const char* name; bool oversampled; };
    const Row rows[] = {
        { 0, "EQUALIZER", false },   { 1, "CHORUS", false },          { 2, "PHASER", false },
        { 3, "FLANGER", false },     { 4, "ATOMIZER", false },        { 5, "DISTORTION", true },
        { 6, "BITCRUSH", true },     { 7, "COMB FILTER", true },      { 8, "FORMANT FILTER", false },
        { 9, "COMPRESSOR", false },  { 10, "LIMITER / GATE", false }, { 11, "STEREO DELAY", false },
        { 12, "REVERB", false },     { 13, "WAVESHAPER", true },
    };

    for (auto& row : rows)
    {
        // The pointer is asserted before it is used, because a null effect would crash the checks
        // that follow instead of failing them.
        auto* effect = bus.getEffect (row.number);
        ASSERT_NE (effect, nullptr) << row.number;
        EXPECT_EQ (effect->getEffectName(), row.name);
        EXPECT_EQ (bus.isEffectOversampled (row.number), row.oversampled) << row.name;
        EXPECT_TRUE (effect->isFullyOff()) << row.name;
    }
    // The valid numbers are 0 to 13, so -1 and 14 probe the first value outside each end.
    EXPECT_EQ (bus.getEffect (-1), nullptr);
    EXPECT_EQ (bus.getEffect (14), nullptr);
    EXPECT_FALSE (bus.isEffectOversampled (14));
    EXPECT_EQ (toVector (bus.getFXSequence()), defaultOrder());
}

TEST_F (FXBusSequence, WritesTheDefaultOrderAsNumberedChildren)
{
    juce::ValueTree tree ("fxBusData1");
    // Leftovers from an earlier write: the exact counts of one property and fourteen children
    // below show that writing replaces the content instead of adding to it.
    tree.setProperty ("stale", 1, nullptr);
    tree.appendChild (juce::ValueTree ("old"), nullptr);

    bus.writeFXSequence (tree);

    EXPECT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ ((int) tree.getProperty ("numFX"), 14);
    ASSERT_EQ (tree.getNumChildren(), 14);
    for (int i = 0; i < 14; ++i)
    {
        auto child = tree.getChild (i);
        EXPECT_EQ (child.getType().toString(), "fxSequence" + juce::String (i));
        EXPECT_EQ (child.getNumProperties(), 1);
        // The fallback of -1 keeps a missing fxNo from passing as effect 0 in the first child.
        EXPECT_EQ ((int) child.getProperty ("fxNo", -1), i);
    }

    auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->toString().contains ("<fxSequence13 fxNo=\"13\"/>"));
}

TEST_F (FXBusSequence, SwapsAndFindsPositionsIgnoringBadOnes)
{
    // The arguments are positions, not effect numbers. Starting from the default order the two
    // agree, so effect 5 lands at position 0 and effect 0 at position 5.
    bus.swapPositionsInSequence (5, 0);
    EXPECT_EQ (bus.findPositionInSequence (5), 0);
    EXPECT_EQ (bus.findPositionInSequence (0), 5);
    EXPECT_EQ (bus.findPositionInSequence (14), -1);

    const auto before = toVector (bus.getFXSequence());
    // Three of the pairs join one valid position with one outside 0 to 13. The valid one must stay
    // untouched as well, so the whole order is compared.
    for (auto [a, b] : { std::pair { -1, 3 }, { 3, 14 }, { 14, 14 }, { 2, 100 } })
        bus.swapPositionsInSequence (a, b);
    EXPECT_EQ (toVector (bus.getFXSequence()), before);

    bus.resetFXSequence();
    EXPECT_EQ (toVector (bus.getFXSequence()), defaultOrder());
}

TEST_F (FXBusSequence, ChangedOrderSurvivesWriteAndRead)
{
    bus.swapPositionsInSequence (0, 13);
    bus.swapPositionsInSequence (4, 7);
    juce::ValueTree tree ("fxBusData2");
    bus.writeFXSequence (tree);

    // A second bus with another index reads the tree, so the order can only have come from the
    // stored data.
    CZIRKFXBus other (nullptr, nullptr, 1);
    other.readFXSequence (tree);

    const std::vector<int> expected { 13, 1, 2, 3, 7, 5, 6, 4, 8, 9, 10, 11, 12, 0 };
    EXPECT_EQ (toVector (other.getFXSequence()), expected);
}

TEST_F (FXBusSequence, ReadsStoredOrdersAndFallsBackOnBadOnes)
{
    // Completes a head with the running numbers up to 13: withTail ({ 2, 0, 1 }, 3) gives 2, 0, 1,
    // 3, 4 and so on, fourteen entries in all.
    auto withTail = [] (std::vector<int> head, int from)
    {
        for (int i = from; i < 14; ++i)
            head.push_back (i);
        return head;
    };
    // Every number once, with 0 repeated at 3 and 3 moved behind the 14 running positions.
    const std::vector<int> sixteen { 0, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 0 };
    // Without fxSequence3 that position reads as 0, so 0 appears twice and 3 not at all, which
    // brings back the default.
    auto withoutChild3 = busElement (14, defaultOrder());
    withoutChild3.removeChild (3, nullptr);

    struct Case { const char* what; juce::ValueTree tree; std::vector<int> expected; };
    // For { 5, 6 } the tail starts at position 2 and gives 5, 6, 2, 3 up to 13. Effects 0 and 1
    // are then lost, so the list is rejected.
    const Case cases[] = {
        { "short list completed by the default tail", busElement (3, { 2, 0, 1 }), withTail ({ 2, 0, 1 }, 3) },
        { "short list that loses 0 and 1", busElement (2, { 5, 6 }), defaultOrder() },
        { "no numFX", busElement ({}, { 13, 12, 11 }), defaultOrder() },
        { "numFX 0", busElement (0, { 13, 12, 11 }), defaultOrder() },
        { "negative numFX", busElement (-5, {}), defaultOrder() },
        { "sixteen positions with a repeat", busElement (16, sixteen), sixteen },
        { "number above 13", busElement (14, withTail ({ 1, 0, 14 }, 3)), defaultOrder() },
        { "negative number", busElement (14, withTail ({ -1, 0 }, 2)), defaultOrder() },
        { "missing child reads as 0", withoutChild3, defaultOrder() },
        { "more children than numFX", busElement (2, withTail ({ 1, 0 }, 2)), withTail ({ 1, 0 }, 2) },
    };

    for (auto& c : cases)
    {
        bus.swapPositionsInSequence (0, 13); // the previous order must not leak into the result
        bus.readFXSequence (c.tree);
        EXPECT_EQ (toVector (bus.getFXSequence()), c.expected) << c.what;
    }
}

TEST_F (FXBusSequence, ForgedCountDoesNotGrowTheList)
{
    auto tree = busElement (14, { 3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 });
    // Fourteen children are present while the count claims the largest int. The result must have
    // the length of the real data, not of the claim.
    tree.setProperty ("numFX", std::numeric_limits<int>::max(), nullptr);

    bus.readFXSequence (tree);

    const std::vector<int> expected { 3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    EXPECT_EQ (toVector (bus.getFXSequence()), expected);
}

TEST_F (FXBusSequence, ChainCopyTakesTheFirstFourteenPositions)
{
    const std::vector<int> sixteen { 0, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 0 };
    // The last two positions, 3 and 0, are cut off. The copy therefore holds effect 0 twice and
    // effect 3 not at all, and it is not repaired.
    bus.readFXSequence (busElement (16, sixteen));

    std::array<int, CZIRKFXBus::numEffects> order {};
    ASSERT_TRUE (bus.tryCopySequenceForBlock (order));
    EXPECT_EQ (std::vector<int> (order.begin(), order.end()), std::vector<int> (sixteen.begin(), sixteen.begin() + 14));
}
