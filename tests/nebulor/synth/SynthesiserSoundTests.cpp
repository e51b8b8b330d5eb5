#include <gtest/gtest.h>

#include "nebulor/engine/ZIRKSynthesiserSound.h"

namespace
{
ZIRKSamplerSound::Ptr makeSampler (float value)
{
    juce::AudioBuffer<float> audio (1, 64);
    audio.clear();
    audio.setSample (0, 10, value);
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    return new ZIRKSamplerSound ("Probe", audio, 64, 44100, notes, 60);
}
} // namespace

// The end-of-block hand-over: what the message thread handed over becomes what the voices play.
TEST (SynthesiserSound, HandOverPlaysACopyOfTheHandedSoundAndClearingStopsIt)
{
    ZIRKSynthesiserSound::Ptr sound (new ZIRKSynthesiserSound());
    EXPECT_EQ (sound->getSamplerSound(), nullptr);

    auto original = makeSampler (0.5f);
    sound->setSamplerSound (original);
    ASSERT_EQ (sound->getSamplerSound(), original.get());
    ASSERT_NE (sound->getSamplerSoundChanged(), nullptr);
    EXPECT_NE (sound->getSamplerSoundChanged(), original.get());
    EXPECT_TRUE (sound->isChanged());

    // An edit of the handed-over copy (its pending audio) reaches the played sound at the hand-over.
    auto* handed = sound->getSamplerSoundChanged();
    handed->getAudioDataPending()->setSample (0, 10, 0.25f);
    handed->setAudioChanged();
    sound->applyPendingSamplerSound();
    auto* playing = sound->getSamplerSound();
    ASSERT_NE (playing, nullptr);
    EXPECT_NE (playing, original.get());
    EXPECT_NE (playing, handed);
    EXPECT_FLOAT_EQ (playing->getAudioData()->getSample (0, 10), 0.25f);
    EXPECT_FALSE (sound->isChanged());

    // Nothing pending: the played sound stays.
    sound->applyPendingSamplerSound();
    EXPECT_EQ (sound->getSamplerSound(), playing);

    sound->clearSamplerSoundChanged();
    EXPECT_EQ (sound->getSamplerSoundChanged(), nullptr);
    EXPECT_TRUE (sound->isChanged());
    sound->applyPendingSamplerSound();
    EXPECT_EQ (sound->getSamplerSound(), nullptr);
}
