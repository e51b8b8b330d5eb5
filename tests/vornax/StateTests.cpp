/*
 * Takes the processor's state through a full save and load: a chunk is written, often edited as
 * XML, and handed back to setStateInformation. The helpers convert between chunk and XML, so a
 * test can change one attribute or swap the pattern element and keep the rest as the processor
 * wrote it. Results are read from both the parameters and the sequencer, because a load has to
 * bring the two into agreement.
 */
#include <gtest/gtest.h>

#include "vornax/processor/Vornax.h"

#include <cmath>

namespace
{
std::unique_ptr<juce::XmlElement> stateXml (Vornax& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restore (Vornax& p, const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::vector<Acid303Step> patternOf (const Vornax& p)
{
    std::vector<Acid303Step> r;
    for (int i = 0; i < 16; ++i)
        r.push_back (p.sequencer.getStep (i));
    return r;
}

// A saved state with its pattern element replaced by the given text.
std::unique_ptr<juce::XmlElement> withPattern (Vornax& p, const char* patternXml)
{
    auto xml = stateXml (p);
    // The true flag deletes the removed element; addChildElement takes ownership of the new one,
    // hence the release.
    xml->removeChildElement (xml->getChildByName (Vornax::patternTag), true);
    if (patternXml != nullptr)
        xml->addChildElement (juce::parseXML (patternXml).release());
    return xml;
}
} // namespace

TEST (VornaxState, PatternAndParametersComeBackInAnotherInstance)
{
    Vornax a;
    auto* length = a.parameters.getParameter ("seqLength");
    // setValueNotifyingHost takes a normalised 0 to 1 value, so the 7 steps are converted first.
    // The assertion after it shows that the change reaches the sequencer before the call returns.
    length->setValueNotifyingHost (length->convertTo0to1 (7.0f));
    ASSERT_EQ (a.sequencer.getLength(), 7);
    {
        const juce::SpinLock::ScopedLockType sl (a.sequencer.lock);
        a.sequencer.setTransposeLocked (-5);
    }
    // Different divisors vary the flags from step to step, so swapped flags would show: step 0 has
    // rest, accent and tie, step 1 only slide, step 3 only rest. Notes run from 30 to 75.
    for (int i = 0; i < 16; ++i)
    {
        a.sequencer.setStepNote (i, (uint8_t) (30 + i * 3));
        a.sequencer.setStepRest (i, i % 3 == 0);
        a.sequencer.setStepAccent (i, i % 2 == 0);
        a.sequencer.setStepSlide (i, i % 5 == 1);
        a.sequencer.setStepTie (i, i % 4 == 0);
    }
    a.parameters.getParameter ("cutoff")->setValueNotifyingHost (0.37f);
    a.parameters.getParameter ("seqTempo")->setValueNotifyingHost (a.parameters.getParameter ("seqTempo")->convertTo0to1 (140.0f));

    juce::MemoryBlock saved;
    a.getStateInformation (saved);

    Vornax b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (patternOf (b), patternOf (a));
    EXPECT_EQ (b.sequencer.getLength(), 7);
    EXPECT_EQ (b.sequencer.getTranspose(), -5);
    EXPECT_EQ (b.parameters.getRawParameterValue ("seqLength")->load(), 7.0f);
    EXPECT_NEAR (b.parameters.getParameter ("cutoff")->getValue(), 0.37f, 1e-6);
    EXPECT_EQ (b.sequencer.bpm.load(), 140.0f);

    juce::MemoryBlock again;
    b.getStateInformation (again);
    // Saving what was just loaded must give the same bytes, which also covers the parameters not
    // checked one by one above.
    EXPECT_EQ (again, saved);


    // The chunk is JUCE's binary XML with the pattern as the root's last child.
    auto xml = stateXml (b);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("APVTS"));
    auto* pattern = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (pattern->hasTagName ("AcidSeq303"));
    EXPECT_EQ (pattern->getStringAttribute ("stepLength"), "7");
    EXPECT_EQ (pattern->getStringAttribute ("transpose"), "-5");
    EXPECT_EQ (pattern->getNumChildElements(), 16);
    EXPECT_EQ (pattern->getChildElement (3)->getStringAttribute ("note"), "39");
}

TEST (VornaxState, HandEditedPatternIsClampedAndDefaulted)
{
    struct Case
    {
        const char* pattern;
        int length;
    };
    // The length is cut to its low 8 bits and then limited to 1 to 16: 261 becomes 5, while 99
    // becomes 16. Text that is not a number reads as 0 and so becomes 1; a missing attribute gives
    // 16.
    for (const auto& c : { Case { "<AcidSeq303 stepLength=\"0\"/>", 1 }, Case { "<AcidSeq303 stepLength=\"99\"/>", 16 },
                           Case { "<AcidSeq303/>", 16 }, Case { "<AcidSeq303 stepLength=\"abc\"/>", 1 },
                           Case { "<AcidSeq303 stepLength=\"261\"/>", 5 } })
    {
        Vornax p;
        p.sequencer.setLength (9);
        restore (p, *withPattern (p, c.pattern));
        EXPECT_EQ (p.sequencer.getLength(), c.length) << c.pattern;
        EXPECT_EQ (p.parameters.getRawParameterValue ("seqLength")->load(), (float) c.length) << c.pattern;
    }

    Vornax p;
    const auto before = patternOf (p);
    // Elements with an index of 16, -1 or none are ignored. Step 3 has only an index and gets the
    // defaults. The element named Other is still applied to step 5, since the tag name does not
    // matter.
    restore (p, *withPattern (p, "<AcidSeq303 transpose=\"200\"><Step i=\"16\" note=\"50\"/><Step i=\"-1\" note=\"50\"/>"
                                 "<Step note=\"50\"/><Step i=\"3\"/><Other i=\"5\" note=\"300\" rest=\"0\" slide=\"x\" tie=\"7\"/>"
                                 "<Step i=\"6\" note=\"60\" rest=\"0\"/><Step i=\"6\" note=\"61\" rest=\"0\" accent=\"1\"/></AcidSeq303>"));
    auto after = patternOf (p);
    EXPECT_EQ (p.sequencer.getTranspose(), -56); // low 8 bits, signed

    Acid303Step restDefault;
    restDefault.rest = true;
    EXPECT_EQ (after[3], restDefault);

    // 300 keeps its low 8 bits, 44. The text x reads as false and 7 as true.
    Acid303Step fifth;
    fifth.note = 300 & 0xFF;
    fifth.tie = true;
    EXPECT_EQ (after[5], fifth);

    Acid303Step sixth;
    sixth.note = 61;
    sixth.accent = true;
    EXPECT_EQ (after[6], sixth) << "the later element wins";

    // No valid element named these steps. Steps 0 and 15 are where a bad index would land if it
    // were forced into range.
    for (int i : { 0, 1, 2, 4, 7, 15 })
        EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << i;
}

TEST (VornaxState, MissingPatternKeepsTheCurrentOne)
{
    Vornax p;
    p.sequencer.setStepNote (2, 77);
    auto xml = withPattern (p, nullptr);
    // Editing a parameter in the same chunk shows that the load was carried out, so the kept
    // pattern is not just the result of a rejected state.
    xml->getChildByAttribute ("id", "cutoff")->setAttribute ("value", 0.5);
    restore (p, *xml);
    EXPECT_EQ (p.sequencer.getStep (2).note, 77);
    EXPECT_NEAR (p.parameters.getRawParameterValue ("cutoff")->load(), 0.5f, 1e-6);
}

TEST (VornaxState, BadChunksChangeNothing)
{
    Vornax p;
    p.sequencer.setStepNote (1, 70);
    juce::MemoryBlock before;
    p.getStateInformation (before);

    // A JUCE chunk starts with a 4-byte marker and a 4-byte text length; clearing bytes 4 to 7
    // announces a text of no length.
    juce::MemoryBlock zeroLength = before;
    static_cast<char*> (zeroLength.getData())[4] = 0;
    static_cast<char*> (zeroLength.getData())[5] = 0;
    static_cast<char*> (zeroLength.getData())[6] = 0;
    static_cast<char*> (zeroLength.getData())[7] = 0;
    p.setStateInformation (zeroLength.getData(), (int) zeroLength.getSize());
    // Eight bytes hold the header alone, with no text after it.
    p.setStateInformation (before.getData(), 8);

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (after, before);
}

TEST (VornaxState, OutOfRangeAndNonNumericValuesAreClamped)
{
    Vornax p;
    auto xml = stateXml (p);
    // Values in the chunk are in the parameter's own units, not normalised, so 1000 is a tempo of
    // 1000 and is limited to 300.
    xml->getChildByAttribute ("id", "seqTempo")->setAttribute ("value", "1000");
    xml->getChildByAttribute ("id", "cutoff")->setAttribute ("value", "nan");
    xml->getChildByAttribute ("id", "resonance")->setAttribute ("value", "-3");
    xml->getChildByAttribute ("id", "lfoWaveform")->setAttribute ("value", "17");
    xml->getChildByAttribute ("id", "overdriveModelIndex")->setAttribute ("value", "500");
    restore (p, *xml);

    EXPECT_EQ (p.parameters.getRawParameterValue ("seqTempo")->load(), 300.0f);
    EXPECT_EQ (p.sequencer.bpm.load(), 300.0f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("cutoff")->load(), 0.0f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("resonance")->load(), 0.0f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("lfoWaveform")->load(), 5.0f);
    EXPECT_EQ (p.parameters.getRawParameterValue ("overdriveModelIndex")->load(), 36.0f);

    // The engine sees the clamped values and plays finite audio.
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 127), 0);
    for (int i = 0; i < 40; ++i)
    {
        p.processBlock (buffer, midi);
        midi.clear();
        for (int s = 0; s < 256; ++s)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, s)));
    }
    EXPECT_TRUE (std::isfinite (p.voice.cutoff));

    // And writes them back clamped.
    auto saved = stateXml (p);
    EXPECT_EQ (saved->getChildByAttribute ("id", "seqTempo")->getDoubleAttribute ("value"), 300.0);
}

TEST (VornaxState, TempoIsTakenFromTheRestoredParameterEvenWhenUnchanged)
{
    Vornax p;
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    // Writing bpm directly leaves the seqTempo parameter at 120, the same value as in the chunk.
    // The load therefore changes no parameter, and an update driven only by change callbacks would
    // leave 97 here.
    p.sequencer.bpm = 97.0f;
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (p.sequencer.bpm.load(), 120.0f);
}
