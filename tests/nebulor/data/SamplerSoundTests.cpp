/*
 * Checks a sample's audio, loop and note data: how they pass through a value tree, which damaged
 * trees build no sound, and how edits take effect. Edits go to a pending set of values, and
 * applyPendingChanges moves them to the set that the plain getters read. A test therefore has to
 * apply before it looks at the result, and after writing into the pending audio it also has to
 * call setAudioChanged. Cases start from makeSound, which builds a small sound from literal
 * samples.
 */
#include "nebulor/engine/ZIRKSamplerSound.h"

#include <gtest/gtest.h>

namespace
{
// The first channel sets the length of the buffer, so the others must not be longer, or setSample
// would write past the end. The sound covers all 128 MIDI notes and has root note 48.
ZIRKSamplerSound::Ptr makeSound (const std::vector<std::vector<float>>& channels, int rate = 44100)
{
    juce::AudioBuffer<float> buffer ((int) channels.size(), channels.empty() ? 0 : (int) channels[0].size());
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t s = 0; s < channels[c].size(); ++s)
            buffer.setSample ((int) c, (int) s, channels[c][s]);
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    return new ZIRKSamplerSound ("kick", buffer, buffer.getNumSamples(), rate, notes, 48);
}
} // namespace

TEST (SamplerSound, RoundTripThroughTheElement)
{
    auto sound = makeSound ({ { 0.5f, -0.25f, 1.0f, 0.0f, -1.0f, 0.125f }, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f } }, 48000);
    sound->setLoopPending (1, 4);
    // The loop is only pending until this call; getHasLoop, getLoopStart and getLoopEnd report the
    // applied values.
    sound->applyPendingChanges();
    juce::ValueTree e ("sampleData");
    sound->writeToValueTree (e);
    // 0.5f has the bits 3f000000, written with the highest digit first.
    EXPECT_EQ (e["audioChannelData0"].toString().substring (0, 8), "3f000000");

    auto back = ZIRKSamplerSound::createFromValueTree (juce::ValueTree::fromXml (e.toXmlString()));
    // Must stop the test, since everything below dereferences the result.
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), "kick");
    EXPECT_EQ (back->getMidiRootNote(), 48);
    EXPECT_EQ (back->getSourceSampleRate(), 48000);
    EXPECT_EQ (back->getMidiNotes().countNumberOfSetBits(), 128);
    EXPECT_TRUE (back->getHasLoop());
    EXPECT_EQ (back->getLoopStart(), 1);
    EXPECT_EQ (back->getLoopEnd(), 4);
    ASSERT_EQ (back->getAudioData()->getNumChannels(), 2);
    ASSERT_EQ (back->getLength(), 6);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (back->getAudioData()->getReadPointer (c), sound->getAudioData()->getReadPointer (c),
                                6 * sizeof (float)),
                   0);
}

TEST (SamplerSound, ChannelsInTheElement)
{
    auto mono = makeSound ({ { 0.5f, 0.5f } });
    juce::ValueTree e ("sampleData");
    mono->writeToValueTree (e);
    EXPECT_TRUE (e.hasProperty ("audioChannelData0"));
    EXPECT_FALSE (e.hasProperty ("audioChannelData1"));

    auto stereo = makeSound ({ { 0.5f, 0.5f }, { 0.25f, 0.25f } });
    stereo->writeToValueTree (e);
    // The third channel has valid text, 1.0 twice for a length of two, so only the limit of two
    // channels can keep it out.
    e.setProperty ("audioDataChannels", 3, nullptr);
    e.setProperty ("audioChannelData2", "3f8000003f800000", nullptr);
    auto read = ZIRKSamplerSound::createFromValueTree (e);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getAudioData()->getNumChannels(), 2);
}

TEST (SamplerSound, BadElementsBuildNoSound)
{
    auto sound = makeSound ({ { 0.5f, 0.5f, 0.5f } });
    juce::ValueTree good ("sampleData");
    sound->writeToValueTree (good);

    // The good element holds three samples, 24 digits. One group of eight is too little for that
    // length, and a length of 2000000000 must be refused for lack of text, not lead to a buffer of
    // that size.
    const std::pair<const char*, std::function<void (juce::ValueTree&)>> cases[] = {
        { "initial", [] (juce::ValueTree& e) { e.setProperty ("isInitial", true, nullptr); } },
        { "text too short", [] (juce::ValueTree& e) { e.setProperty ("audioChannelData0", "3f000000", nullptr); } },
        { "huge length", [] (juce::ValueTree& e) { e.setProperty ("audioDataLength", 2000000000, nullptr); } },
        { "negative length", [] (juce::ValueTree& e) { e.setProperty ("audioDataLength", -3, nullptr); } },
    };
    for (const auto& [what, damage] : cases)
    {
        // Each case damages its own deep copy, because plain copies of a value tree share their
        // data.
        auto e = good.createCopy();
        damage (e);
        EXPECT_EQ (ZIRKSamplerSound::createFromValueTree (e), nullptr) << what;
    }

    // A short last group still reads; characters that are not hex digits are skipped.
    auto e = good.createCopy();
    // Two full groups, the first with a capital digit, and a third that has only four hex digits
    // once the hyphen is skipped. The sound must still be built, and the first sample must still
    // be 0.5.
    e.setProperty ("audioChannelData0", "3F0000003f0000003f-00", nullptr);
    auto read = ZIRKSamplerSound::createFromValueTree (e);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getAudioData()->getSample (0, 0), 0.5f);
}

TEST (SamplerSound, PendingLoopAndApply)
{
    auto sound = makeSound ({ std::vector<float> (20, 0.1f) });
    // A new sound has changes waiting from its construction, so the first call reports true and
    // the second finds nothing left to do.
    ASSERT_TRUE (sound->applyPendingChanges());
    EXPECT_FALSE (sound->applyPendingChanges());

    sound->setLoopPending (3, 8);
    sound->applyPendingChanges();
    // The end lies before the start, so the call is ignored: the loop from 3 to 8 stays pending,
    // and the sound is not marked as changed.
    sound->setLoopPending (10, 5);
    EXPECT_TRUE (sound->getHasLoopPending());
    EXPECT_EQ (sound->getLoopStartPending(), 3);
    EXPECT_EQ (sound->getLoopEndPending(), 8);
    EXPECT_FALSE (sound->isChanged());

    sound->getAudioDataPending()->setSize (1, 5);
    sound->getAudioDataPending()->clear();
    // Writing into the pending buffer goes unnoticed by itself; this call announces it, so that
    // applying takes over the new length of 5.
    sound->setAudioChanged();
    ASSERT_TRUE (sound->applyPendingChanges());
    EXPECT_EQ (sound->getLength(), 5);
}

TEST (SamplerSound, ZeroCrossings)
{
    // A crossing is listed by the index of the sample before it: 1, -1, 1 changes sign after
    // samples 0 and 1. Leaving zero counts as well, but constant silence does not, and a single
    // sample has no neighbour to compare with.
    const std::pair<std::vector<float>, std::vector<int>> cases[] = {
        { { 1.0f, -1.0f, 1.0f }, { 0, 1 } },
        { { 0.0f, 0.0f, 0.0f }, {} },
        { { 0.0f, 1.0f }, { 0 } },
        { { 0.3f }, {} },
    };
    for (const auto& [samples, expected] : cases)
    {
        auto sound = makeSound ({ samples });
        std::vector<int> got (sound->getZeroCrossings().begin(), sound->getZeroCrossings().end());
        EXPECT_EQ (got, expected);
    }
}

TEST (SamplerSound, CopyIsIndependent)
{
    auto sound = makeSound ({ { 0.5f, 0.25f } });
    ZIRKSamplerSound copy (*sound);
    // Edits the original after the copy was made. The copy must keep 0.5, so the two may not share
    // an audio buffer.
    sound->getAudioDataPending()->setSample (0, 0, 0.9f);
    sound->setAudioChanged();
    sound->applyPendingChanges();
    EXPECT_EQ (copy.getAudioData()->getSample (0, 0), 0.5f);
    EXPECT_EQ (copy.getName(), "kick");
}
