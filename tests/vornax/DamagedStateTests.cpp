// Damaged state chunks: answered as a failed parse, never a hang or an overrun.
#include <gtest/gtest.h>

#include "support/DamagedInputs.h"
#include "vornax/engine/Vornax.h"

TEST (VornaxDamagedState, DamagedChunksChangeNothing)
{
    Vornax p;
    p.parameters.getParameter ("cutoff")->setValueNotifyingHost (0.37f);
    const auto before = testsupport::stateOf (p);
    testsupport::expectDamagedChunksFailToParse (p);
    EXPECT_EQ (testsupport::stateOf (p), before);
}

TEST (VornaxDamagedState, LongDigitRunsAreReadInFullOrDefaulted)
{
    Vornax p;
    const auto saved = testsupport::stateOf (p);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // These overran JUCE's number reader; the first is a fine number, the second none.
    xml->getChildByAttribute ("id", "cutoff")->setAttribute ("value", "0.25" + juce::String::repeatedString ("0", 5000) + "1");
    xml->getChildByAttribute ("id", "resonance")->setAttribute ("value", juce::String::repeatedString ("9", 5000));
    xml->getChildByAttribute ("id", "seqTempo")->setAttribute ("value", "12x");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    testsupport::feedState (p, chunk, "long digit runs");

    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("cutoff")->load(), 0.25f);
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("resonance")->load(), 0.92f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("seqTempo")->load(), 20.0f);
}

TEST (VornaxDamagedState, SeededMutationsOfARealChunk)
{
    Vornax p;
    p.parameters.getParameter ("cutoff")->setValueNotifyingHost (0.61f);
    testsupport::expectMutatedChunksSurvive (p, 400, 2801);
}
