#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ScratchHome.h"
#include "vornax/engine/Vornax.h"

#include <cmath>

namespace
{
// Renders a held note; returns channel 0 of the last `keep` blocks.
std::vector<float> renderHeldNote (Vornax& p, int blocks, int keep, int blockSize = 512)
{
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        if (b >= blocks - keep)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        for (int s = 0; s < blockSize; ++s)
            EXPECT_EQ (buffer.getSample (0, s), buffer.getSample (1, s));
    }
    return out;
}

void set (Vornax& p, const char* id, float plainValue)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

double rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (double) (a[i] - b[i]);
    return std::sqrt (sum / (double) a.size());
}

double rms (const std::vector<float>& a)
{
    double sum = 0.0;
    for (auto v : a)
        sum += v * (double) v;
    return std::sqrt (sum / (double) a.size());
}
} // namespace

TEST (VornaxOverdriveStage, SwitchOffPassesTheVoiceAndDryWetZeroGivesTheDrySignal)
{
    Vornax plain;
    const auto voiceOnly = renderHeldNote (plain, 40, 8);
    ASSERT_GT (rms (voiceOnly), 1e-3);

    Vornax dryOnly;
    set (dryOnly, "switchOverdriveState", 1.0f);
    set (dryOnly, "overdriveDryWet", 0.0f);
    const auto dry = renderHeldNote (dryOnly, 40, 8);
    EXPECT_LT (rmsDifference (dry, voiceOnly), 1e-5);

    Vornax wet;
    set (wet, "switchOverdriveState", 1.0f);
    set (wet, "overdriveDryWet", 1.0f);
    set (wet, "overdriveLevel", 0.8f);
    const auto driven = renderHeldNote (wet, 40, 8);
    for (auto v : driven)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_GT (rms (driven), 1e-4);
    EXPECT_GT (rmsDifference (driven, voiceOnly), 1e-3); // the amp really changed the sound
}

TEST (VornaxOverdriveStage, UserModelsExtendTheIndexRange)
{
    // A fresh home has only the 37 built-ins.
    {
        Vornax p;
        auto* index = p.parameters.getParameter ("overdriveModelIndex");
        EXPECT_FLOAT_EQ (index->getNormalisableRange().end, 36.0f);
        EXPECT_EQ (p.overdrive.modelNames.size(), 37);
        EXPECT_TRUE (p.modelFolder.isDirectory());
        EXPECT_EQ (p.modelFolder.getParentDirectory(), p.dataFolder);
    }

    // One user file (copied from a built-in) gives 0..37.
    {
        Vornax source;
        ASSERT_TRUE (source.modelFolder.isDirectory());
    }
    Vornax probe;
    auto builtIn = juce::File (probe.modelFolder).getChildFile ("my amp.json");
    ASSERT_TRUE (builtIn.replaceWithText ("{\"not\": \"a model\"}"));
    Vornax withUser;
    EXPECT_FLOAT_EQ (withUser.parameters.getParameter ("overdriveModelIndex")->getNormalisableRange().end, 37.0f);
    builtIn.deleteFile();
}

TEST (VornaxOverdriveStage, RendersWithoutAllocating)
{
    Vornax p;
    set (p, "switchOverdriveState", 1.0f);
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (64);
    for (int b = 0; b < 60; ++b)
    {
        midi.clear();
        if (b == 2)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 120), 5);
        buffer.clear();
        testsupport::ScopedAllocationCounter counter;
        p.processBlock (buffer, midi);
        EXPECT_EQ (counter.allocations(), 0u) << "block " << b;
    }
}
