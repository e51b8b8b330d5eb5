// Damaged state chunks: answered as a failed parse, never a hang or an overrun.
#include <gtest/gtest.h>

#include "support/DamagedInputs.h"
#include "vornax/processor/Vornax.h"

// The helper holds each damaged chunk against the state after a plain parse failure and ends by
// loading the real text with readable additions. The last comparison here therefore checks that
// reloaded state against the one saved at the start.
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
    // 5000 nines lie far beyond the range of a double, so no finite value can stand for them.
    xml->getChildByAttribute ("id", "resonance")->setAttribute ("value", juce::String::repeatedString ("9", 5000));
    xml->getChildByAttribute ("id", "seqTempo")->setAttribute ("value", "12x");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    testsupport::feedState (p, chunk, "long digit runs");

    // Raw parameter values are in plain units, not 0 to 1. The digit 1 after 5000 zeros is too
    // small to move a float away from 0.25.
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("cutoff")->load(), 0.25f);
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("resonance")->load(), 0.92f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("seqTempo")->load(), 20.0f);
}

// The parameter tree finds a parameter's element by its id whatever its tag name: such an element's
// number is read as carefully (a fuzzer's find).
TEST (VornaxDamagedState, ParameterElementsOfAnyTagNameAreReadInFullOrDefaulted)
{
    Vornax p;
    const auto saved = testsupport::stateOf (p);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    auto* cutoff = xml->getChildByAttribute ("id", "cutoff");
    auto* accent = xml->getChildByAttribute ("id", "accent");
    auto* resonance = xml->getChildByAttribute ("id", "resonance");
    // The pointers are taken while the elements still have their own tag names, and a missing
    // element stops the test before it is dereferenced.
    ASSERT_TRUE (cutoff != nullptr && accent != nullptr && resonance != nullptr);
    cutoff->setTagName ("PARAT");
    cutoff->setAttribute ("value", "1e999");
    accent->setTagName ("X");
    // The exponent has 13 digits, more than a 32-bit integer can hold, while 1e999 above has a
    // short exponent but exceeds the largest double.
    accent->setAttribute ("value", "0940395E9999910593033");
    resonance->setTagName ("PARAMS");
    resonance->setAttribute ("value", "0.25" + juce::String::repeatedString ("0", 5000) + "1");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    testsupport::feedState (p, chunk, "parameter elements of other tag names");

    auto defaultOf = [&p] (const char* id)
    {
        // getDefaultValue is normalised, so it is converted to the plain units of the raw values
        // it is compared with.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p.parameters.getParameter (id));
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    };
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("cutoff")->load(), defaultOf ("cutoff"));
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("accent")->load(), defaultOf ("accent"));
    EXPECT_NEAR (p.parameters.getRawParameterValue ("resonance")->load(), 0.25f, 1e-6f);
}

// The fixed seed gives the same 400 mutations on each run, so the number in a hang's label
// identifies the chunk. The edits can hit the chunk's header as well as its text, and each chunk
// meets the state left by the one before.
TEST (VornaxDamagedState, SeededMutationsOfARealChunk)
{
    Vornax p;
    p.parameters.getParameter ("cutoff")->setValueNotifyingHost (0.61f);
    testsupport::expectMutatedChunksSurvive (p, 400, 2801);
}
