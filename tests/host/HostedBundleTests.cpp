// Loads each built bundle through JUCE's VST3 hosting and checks what a DAW relies on.
#include <gtest/gtest.h>

#include "PlugHost.h"

#include <cstdlib>

namespace
{
// Runs each bundle through a host and compares it with the table of expected values below:
// identity, buses, parameters, rendered audio, saved state and editor. The parameterised tests
// share a fixture that holds the host and loads fresh instances from it, so no instance carries
// over from one test to the next. The last test leaves the fixture and keeps all the bundles
// loaded together in one host.
struct Bundle
{
    // Also serves as the test name's suffix and the snapshot's file name, so it must be unique and
    // hold only characters GoogleTest accepts in names.
    const char* label;
    const char* path;
    const char* name;
    const char* manufacturerCode;
    const char* pluginCode;
    int inputChannels;
    bool producesMidi;
};

const Bundle bundles[] = {
    { "Nebulor", NEBULOR_BUNDLE, "Nebulor2", "Zirk", "Neb2", 2, false },
    { "Zelinde", ZELINDE_BUNDLE, "Zelinde", "Tvrn", "zeli", 0, true },
    { "Vornax", VORNAX_BUNDLE, "Vornax", "Klmv", "Vrnx", 0, true },
};

void PrintTo (const Bundle& b, std::ostream* os) { *os << b.label; }

// JUCE's wrapper adds its own bypass, program and "MIDI CC" parameters after the processor's.
bool isWrapperParameter (const plughost::ParameterInfo& p)
{
    return p.name.startsWith ("MIDI CC ") || p.name == "Bypass" || p.name == "Program";
}

class HostedBundle : public ::testing::TestWithParam<Bundle>
{
protected:
    // A failed load is reported here but does not end the test, since ASSERT macros cannot be used
    // in a function that returns a value. Callers must therefore check the pointer before using
    // it.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto plugin = host.load (juce::File (GetParam().path), rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    // Belongs to the fixture, so it outlives the instances that the test bodies hold as locals.
    plughost::Host host;
};
} // namespace

TEST_P (HostedBundle, IdentityCodesAndBuses)
{
    const auto& b = GetParam();
    plughost::ModuleCodes codes;
    juce::String error;
    // The codes are read from the module before an instance is loaded, so a wrong one is reported
    // even if loading then fails.
    ASSERT_TRUE (plughost::readModuleCodes (juce::File (b.path), codes, error)) << error;
    EXPECT_EQ (codes.manufacturer, b.manufacturerCode);
    EXPECT_EQ (codes.plugin, b.pluginCode);
    EXPECT_EQ (codes.className, b.name);

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), b.name);
    EXPECT_TRUE (plugin->getPluginDescription().isInstrument);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->producesMidi(), b.producesMidi);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), b.inputChannels);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    // The argument false asks for output buses: with two output channels in all, this one bus is
    // stereo.
    EXPECT_EQ (plugin->getBusCount (false), 1);
}

TEST_P (HostedBundle, ParametersHaveNamesAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto params = plughost::listParameters (*plugin);
    ASSERT_FALSE (params.empty());

    for (size_t i = 0; i < params.size(); ++i)
    {
        // The listed index must equal the position in the list, with no gaps or reordering.
        EXPECT_EQ (params[i].index, (int) i);
        EXPECT_TRUE (params[i].name.isNotEmpty()) << "parameter " << i;
        EXPECT_GE (params[i].defaultValue, 0.0f);
        EXPECT_LE (params[i].defaultValue, 1.0f);
    }
    // The wrapper's controller parameters come after the processor's own, so controllers reach the instrument.
    EXPECT_TRUE (std::any_of (params.begin(), params.end(), isWrapperParameter));
}

TEST_P (HostedBundle, RendersFiniteAudioOfTheRightLength)
{
    // Each pair gets an instance of its own, loaded and prepared at that rate and block size.
    for (auto [rate, block] : { std::pair<double, int> { 48000.0, 512 }, { 44100.0, 64 }, { 96000.0, 1024 } })
    {
        auto plugin = load (rate, block);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, block);
        auto audio = plughost::render (*plugin, plughost::builtInPhrase(), rate, block, 2.5);
        plugin->releaseResources();

        // The length must be exact although it need not be a whole number of blocks: 2.5 s at
        // 44100 Hz is 110250 samples, which is 1722 blocks of 64 and 42 samples more.
        EXPECT_EQ (audio.getNumSamples(), (int) std::llround (2.5 * rate));
        EXPECT_EQ (audio.getNumChannels(), 2);
        EXPECT_EQ (plughost::countNonFinite (audio), 0);
    }
}

TEST_P (HostedBundle, StateComesBackEqualInAFreshInstance)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    const auto saved = plughost::saveState (*first);
    ASSERT_GT (saved.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    juce::String error;
    ASSERT_TRUE (plughost::loadState (*second, saved, error)) << error;
    // Compares the bytes, so saving must give the same output for the same state in two separate
    // instances.
    EXPECT_EQ (plughost::saveState (*second), saved);

    // Data that is not a saved state is refused and changes nothing.
    const juce::MemoryBlock junk ("definitely not a state", 22);
    EXPECT_FALSE (plughost::loadState (*second, junk, error));
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (plughost::saveState (*second), saved);
}

TEST_P (HostedBundle, EditorOpensAndPaints)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::Image image;
    juce::String error;
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 800, 30000)) << error;
    ASSERT_GT (image.getWidth(), 10);
    ASSERT_GT (image.getHeight(), 10);

    // Something was drawn: the grab is not one flat colour.
    const auto corner = image.getPixelAt (0, 0);
    // Looks at every third pixel in both directions and stops at the first that differs from the
    // top left corner.
    bool varied = false;
    for (int y = 0; y < image.getHeight() && ! varied; y += 3)
        for (int x = 0; x < image.getWidth() && ! varied; x += 3)
            varied = image.getPixelAt (x, y) != corner;
    EXPECT_TRUE (varied);

    // The picture is kept only when this variable names a folder; the checks above do not depend
    // on it.
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
    {
        juce::File out = juce::File (juce::String (dir)).getChildFile (juce::String (GetParam().label) + ".png");
        // A FileOutputStream on an existing file writes at its end, so an old picture has to go
        // first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedBundle, ::testing::ValuesIn (bundles),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

TEST (HostedBundles, AllThreeLiveInOneProcess)
{
    // Declared before the instances so that it is destroyed after them.
    plughost::Host host;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    for (auto& b : bundles)
    {
        juce::String error;
        plugins.push_back (host.load (juce::File (b.path), 48000.0, 256, error));
        ASSERT_NE (plugins.back(), nullptr) << error;
        plugins.back()->prepareToPlay (48000.0, 256);
    }
    // Rendering starts only once every bundle is loaded and prepared, so each plays while the
    // others are alive. Instances were added in table order, so index i means the same bundle in
    // both lists.
    for (size_t i = 0; i < plugins.size(); ++i)
    {
        auto audio = plughost::render (*plugins[i], plughost::builtInPhrase(), 48000.0, 256, 1.0);
        EXPECT_EQ (plughost::countNonFinite (audio), 0) << bundles[i].label;
        EXPECT_EQ (plugins[i]->getName(), bundles[i].name);
    }
}
