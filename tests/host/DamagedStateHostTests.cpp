// Damaged component states through JUCE's VST3 hosting, as a DAW restores a damaged project.
#include <gtest/gtest.h>

#include "PlugHost.h"
#include "support/DamagedInputs.h"

namespace
{
// Checks that a damaged component chunk leaves an instrument in the same state as text that is not
// XML at all. The instrument's state is saved once, and each case swaps only the component's chunk
// inside that saved copy before handing it back. All cases run in turn on one instance, so the
// order of restores matters: each comparison is with a state saved earlier in the same test.
struct Instrument
{
    const char* label;
    const char* path;
};

const Instrument instruments[] = {
    { "Nebulor", NEBULOR_BUNDLE },
    { "Zelinde", ZELINDE_BUNDLE },
    { "Vornax", VORNAX_BUNDLE },
};

void PrintTo (const Instrument& i, std::ostream* os) { *os << i.label; }

// The host's saved state with the component's chunk replaced.
juce::MemoryBlock withComponentChunk (const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk)
{
    // Expects a state saved by the host, with an IComponent child; the rest of the XML is kept, so
    // only the chunk differs between cases.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllChildElements();
    component->addTextElement (chunk.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

juce::MemoryBlock componentChunkOf (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock chunk;
    chunk.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    return chunk;
}

class DamagedHostedState : public ::testing::TestWithParam<Instrument>
{
protected:
    plughost::Host host;
};
} // namespace

TEST_P (DamagedHostedState, IsAnsweredAsAFailedParse)
{
    juce::String error;
    auto plugin = host.load (juce::File (GetParam().path), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    const auto saved = plughost::saveState (*plugin);
    const auto real = testsupport::textOfStateChunk (componentChunkOf (saved));
    ASSERT_FALSE (real.empty());

    auto restore = [&] (const juce::MemoryBlock& chunk, const std::string& label)
    {
        const auto state = withComponentChunk (saved, chunk);
        // Lives for this one restore, so each chunk gets its own 60 seconds and the label tells
        // which one hung.
        testsupport::HangWatchdog watchdog (std::string (GetParam().label) + " hosted: " + label, std::chrono::seconds (60));
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    };

    // This restore has to come first: what the instrument saves after it is the reference for
    // every damaged version below.
    restore (testsupport::stateChunkOf ("not xml at all"), "plain parse failure");
    const auto failed = plughost::saveState (*plugin);
    for (const auto& damaged : testsupport::damagedVersionsOf (real))
    {
        restore (testsupport::stateChunkOf (damaged.bytes), damaged.label);
        EXPECT_EQ (plughost::saveState (*plugin), failed) << damaged.label;
    }

    // Instructions and comments inside the text are read past.
    for (const auto& readable : testsupport::readablePiecesInsideOf (real))
    {
        // Starts each piece from the real state, so nothing left by the piece before it enters the
        // comparison.
        restore (componentChunkOf (saved), "the real chunk");
        restore (testsupport::stateChunkOf (readable.bytes), readable.label);
        EXPECT_EQ (plughost::saveState (*plugin), saved) << readable.label;
    }

    // The real chunk still loads afterwards.
    restore (componentChunkOf (saved), "the real chunk");
    EXPECT_EQ (plughost::saveState (*plugin), saved);
}

INSTANTIATE_TEST_SUITE_P (Bundles, DamagedHostedState, ::testing::ValuesIn (instruments),
                          [] (const auto& info) { return std::string (info.param.label); });
