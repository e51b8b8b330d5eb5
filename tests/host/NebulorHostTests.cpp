// Nebulor2 as a DAW sees it: its own 755 parameters in order, with the VST3 ids JUCE's wrapper
// derives from the parameter ids, their names and texts, and silence from the engine.
#include <gtest/gtest.h>

#include "PlugHost.h"
#include "nebulor/NebulorParameterOrder.h"

namespace
{
// Also the index of the first parameter after the processor's own, which occupy 0 to 754.
constexpr int processorParameters = 755;

// JUCE's VST3 wrapper: the id's hash code with the top bit cleared (Studio One compatible ids).
juce::String vstIdFor (const juce::String& id)
{
    // The cast comes before the mask so the decimal text never carries a minus sign: a hash of -1
    // becomes 2147483647.
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

// Each test gets a freshly loaded instance and its parameter list; preparing it for audio is left
// to the test that renders.
struct HostedNebulor : public ::testing::Test
{
    void SetUp() override
    {
        juce::String error;
        plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 512, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference plugin without checking it.
        ASSERT_NE (plugin, nullptr) << error;
        params = plughost::listParameters (*plugin);
    }

    // Compares ids as text and returns null when none matches. The pointer refers into params, so
    // it holds only while that vector is unchanged.
    const plughost::ParameterInfo* find (const juce::String& id) const
    {
        const auto vstId = vstIdFor (id);
        for (auto& p : params)
            if (p.id == vstId)
                return &p;
        return nullptr;
    }

    // Declared before plugin, so it is destroyed after the instance it loaded.
    plughost::Host host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::vector<plughost::ParameterInfo> params;
};
} // namespace

TEST_F (HostedNebulor, OwnParametersComeFirstInTheirOrder)
{
    // Strictly greater, because the next check reads the element at index 755.
    ASSERT_GT ((int) params.size(), processorParameters);
    EXPECT_TRUE (params[(size_t) processorParameters].name == "Bypass"
                 || params[(size_t) processorParameters].name.startsWith ("MIDI CC "))
        << params[(size_t) processorParameters].name;

    // ASSERT stops at the first mismatch, since one inserted or missing parameter would shift all
    // those behind it.
    for (int i = 0; i < nebulororder::mainCount; ++i)
        ASSERT_EQ (params[(size_t) i].id, vstIdFor (nebulororder::mainBuilderIds[i])) << nebulororder::mainBuilderIds[i];

    const auto lfo = nebulororder::lfoEnvelopeIds();
    for (int i = 0; i < lfo.size(); ++i)
        EXPECT_EQ (params[(size_t) (660 + i)].id, vstIdFor (lfo[i])) << lfo[i];
    const auto late = nebulororder::laterBuilderIds();
    for (int i = 0; i < late.size(); ++i)
        EXPECT_EQ (params[(size_t) (671 + i)].id, vstIdFor (late[i])) << late[i];

    // The bus blocks: own parameters, later-added and compatibility ones, bus 1 to 3 each.
    struct Block { int first, perBus; };
    // Bus 2 of the first block starts at 303 + 119 = 422 and bus 3 ends at 659, just before the
    // LFO ids at 660. The second block fills 665 to 670, and the third ends at 754, the last own
    // parameter.
    for (auto block : { Block { 303, 119 }, Block { 665, 2 }, Block { 728, 9 } })
        for (int bus = 0; bus < 3; ++bus)
            for (int i = 0; i < block.perBus; ++i)
            {
                const auto& p = params[(size_t) (block.first + bus * block.perBus + i)];
                EXPECT_TRUE (p.name.startsWith ("FXBUS " + juce::String (bus + 1) + " ")) << p.name;
            }

    const auto* reverb = find ("m_fReverbDryWet");
    const auto* reverb2 = find ("m_fReverbDryWet_bus2");
    const auto* reverb3 = find ("m_fReverbDryWet_bus3");
    ASSERT_NE (reverb, nullptr);
    ASSERT_NE (reverb2, nullptr);
    ASSERT_NE (reverb3, nullptr);
    // The same control sits one block length further on for each bus: 119, then 2 * 119 = 238.
    EXPECT_EQ (reverb2->index, reverb->index + 119);
    EXPECT_EQ (reverb3->index, reverb->index + 238);
    EXPECT_EQ (reverb->name, "FXBUS 1 Reverb dry / wet (no ef");
}

TEST_F (HostedNebulor, NamesAndTextsReachTheHost)
{
    struct Fact { const char* id; const char* name; const char* defaultText; };
    // The longer names are expected cut at 31 characters, even after a space, as in the first row.
    const Fact facts[] = {
        { "m_fMasterVolumedB", "Master volume in dB. Parameter ", "0" },
        { "m_uPolyMode", "Poly mode: Mono mode, Poly4 mod", "Poly16" },
        { "m_uSamplerRootKey", "Sampler Root key", "c3" },
        { "m_uFilterType_Filter2", "Filter 2 Type", "DQF HPF 12" },
        { "m_uFxBusRouting_Bus3", "FXBUS 3 Routing", "Master" },
        { "m_uModMatPolarity1", "ModMatrix 1 Polarity (unipolar,", "Bipolar" },
        { "m_fSamplerGrainInteronset", "Sampler Grain inter-onset (ms)", "Off" },
    };
    for (auto& f : facts)
    {
        const auto* p = find (f.id);
        ASSERT_NE (p, nullptr) << f.id;
        EXPECT_EQ (p->name, juce::String (f.name));
        EXPECT_EQ (p->defaultText, juce::String (f.defaultText)) << f.id;
    }

    // Typed text goes back through the plug-in's own converter.
    const auto* poly = find ("m_uPolyMode");
    ASSERT_NE (poly, nullptr);
    auto* hosted = plugin->getParameters()[poly->index];
    // Values are normalised, so the last choice gives 1 and the first gives 0.
    EXPECT_FLOAT_EQ (hosted->getValueForText ("Poly32"), 1.0f);
    EXPECT_FLOAT_EQ (hosted->getValueForText ("Mono"), 0.0f);
}

TEST_F (HostedNebulor, PlaysThePhraseOnceAHostHasPreparedIt)
{
    plugin->prepareToPlay (48000.0, 512);
    auto audio = plughost::render (*plugin, plughost::builtInPhrase(), 48000.0, 512, 1.0);
    plugin->releaseResources();
    // Checked separately because a NaN can slip through the comparisons of a peak search.
    EXPECT_EQ (plughost::countNonFinite (audio), 0);
    // The peak must lie between about -40 dB and +12 dB relative to full scale: audible, but not
    // runaway.
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.01f);
    EXPECT_LE (audio.getMagnitude (0, audio.getNumSamples()), 4.0f);
}
