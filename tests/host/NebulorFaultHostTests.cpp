// Nebulor2 faults as a host meets them: a state handed from instance to instance saves back
// byte-identical.
#include <gtest/gtest.h>

#include "PlugHost.h"

namespace
{
juce::String vstIdFor (const juce::String& id)
{
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

struct Instance
{
    Instance()
    {
        juce::String error;
        plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 512);
    }

    ~Instance()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    juce::AudioProcessorParameter* parameter (const juce::String& id)
    {
        for (auto& p : plughost::listParameters (*plugin))
            if (p.id == vstIdFor (id))
                return plugin->getParameters()[p.index];
        ADD_FAILURE() << id;
        return nullptr;
    }

    void setNormalised (const juce::String& id, float value)
    {
        if (auto* p = parameter (id))
            p->setValueNotifyingHost (value);
    }

    // Switches and choices step evenly through their range.
    void setStep (const juce::String& id, int step)
    {
        if (auto* p = parameter (id))
            p->setValueNotifyingHost ((float) step / (float) (p->getNumSteps() - 1));
    }

    // A short render, so parameter changes reach the processor as a host sends them.
    void play() { plughost::render (*plugin, {}, 48000.0, 512, 0.05); }

    plughost::Host host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST (HostedNebulorFaults, StatePassedOnThroughInstancesSavesBackIdentical)
{
    Instance first;
    ASSERT_NE (first.plugin, nullptr);
    first.setNormalised ("m_fAttackTime_MSEG1", 0.3f);
    first.play();
    first.setStep ("m_bMSEGSynch_MSEG1", 1);
    first.play();
    first.setStep ("m_uMSEGTimeBeats_MSEG1", 7); // 1/4
    first.play();
    auto state = plughost::saveState (*first.plugin);
    const auto original = state;

    for (int trip = 1; trip <= 3; ++trip)
    {
        Instance next;
        ASSERT_NE (next.plugin, nullptr);
        juce::String error;
        ASSERT_TRUE (plughost::loadState (*next.plugin, state, error)) << error;
        next.play();
        const auto saved = plughost::saveState (*next.plugin);
        EXPECT_TRUE (saved == original) << "round trip " << trip;
        state = saved;
    }
}

namespace
{
// Saves `source`, restores it into a fresh instance and saves that back.
void expectFirstRoundTripIdentical (Instance& source, const char* what)
{
    source.play();
    const auto state = plughost::saveState (*source.plugin);
    Instance next;
    ASSERT_NE (next.plugin, nullptr);
    juce::String error;
    ASSERT_TRUE (plughost::loadState (*next.plugin, state, error)) << error;
    next.play();
    const auto saved = plughost::saveState (*next.plugin);
    EXPECT_TRUE (saved == state) << what << ": the first round trip changed the state ("
                                 << state.getSize() << " -> " << saved.getSize() << " bytes)";
}
} // namespace

// A sustain level of 15 % is not exact in single precision.
TEST (HostedNebulorFaults, SustainLevelNotExactInFloatSavesBackIdenticalAtOnce)
{
    Instance first;
    ASSERT_NE (first.plugin, nullptr);
    auto* sustain = first.parameter ("m_fSustainLevel_MSEG1");
    ASSERT_NE (sustain, nullptr);
    sustain->setValueNotifyingHost (sustain->getValueForText ("15"));
    expectFirstRoundTripIdentical (first, "sustain 15 %");
}

// Every parameter of the processor at a random value (seeded, so a failure repeats).
TEST (HostedNebulorFaults, RandomPatchSavesBackIdenticalAtOnce)
{
    Instance first;
    ASSERT_NE (first.plugin, nullptr);
    juce::Random random (4301);
    for (auto& info : plughost::listParameters (*first.plugin))
    {
        if (info.name.startsWith ("MIDI CC") || info.name.equalsIgnoreCase ("Bypass") || info.name.equalsIgnoreCase ("Program"))
            continue;
        first.plugin->getParameters()[info.index]->setValueNotifyingHost (random.nextFloat());
    }
    expectFirstRoundTripIdentical (first, "random patch");
}
