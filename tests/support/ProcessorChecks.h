/*
 * Each function takes a processor the caller has built and reports through GoogleTest. The two
 * state checks compare saved bytes before and after a load, the block check prepares, plays and
 * releases the processor itself, and the layout check only asks questions.
 */
#pragma once

// Checks every processor must pass, whatever it plays.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "support/AllocationCounter.h"

namespace testsupport
{
inline void expectStateRoundTrip (juce::AudioProcessor& p)
{
    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    // The first 8 bytes are the magic and the length, so a larger chunk carries text; stopping
    // here also guards the 4-byte read below.
    ASSERT_GT (first.getSize(), 8u);
    EXPECT_EQ (juce::String (static_cast<const char*> (first.getData()), 4), "VC2!");
    p.setStateInformation (first.getData(), (int) first.getSize());
    p.getStateInformation (second);
    EXPECT_EQ (first, second);
}

inline void expectBadStateIgnored (juce::AudioProcessor& p)
{
    juce::MemoryBlock before, after;
    p.getStateInformation (before);

    // The magic is right, but the little-endian length reads 0x7fffffff, far more than the bytes
    // that follow.
    const char junk[] = "VC2!\xff\xff\xff\x7fnot xml at all";
    p.setStateInformation (junk, (int) sizeof (junk));
    p.setStateInformation (nullptr, 0);
    p.setStateInformation (junk, 3);

    // This chunk parses well and is wrong only in its root's name.
    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), otherRoot);
    p.setStateInformation (otherRoot.getData(), (int) otherRoot.getSize());

    p.getStateInformation (after);
    EXPECT_EQ (before, after);
}

inline void expectFiniteBlocks (juce::AudioProcessor& p, double rate, int block)
{
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (juce::jmax (2, p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), block);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        buffer.clear();
        midi.clear();
        // Block 0 runs without a note, blocks 1 to 9 hold it and blocks 10 to 19 render its
        // release. Offset 10 needs blocks longer than 10 samples.
        if (i == 1)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 10);
        if (i == 10)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 0);
        {
            ScopedAllocationCounter allocationsInBlock;
            p.processBlock (buffer, midi);
            EXPECT_EQ (allocationsInBlock.allocations(), 0u) << "block " << i << " allocated on the audio thread";
        }
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
    }
    p.releaseResources();
}

inline void expectOutputOnlyLayouts (juce::AudioProcessor& p)
{
    using S = juce::AudioChannelSet;
    // discreteChannels (2) has as many channels as stereo but is another set, so counting channels
    // is not enough to pass.
    const std::pair<S, bool> cases[] = {
        { S::stereo(), true }, { S::mono(), true }, { S::create5point1(), false },
        { S::discreteChannels (2), false }, { S::disabled(), false },
    };
    for (auto& [out, accepted] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), accepted) << out.getDescription();
    }
}
} // namespace testsupport
