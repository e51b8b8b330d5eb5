// The hosted Zelinde reads and writes its user files below ZELINDE_HOME: point it at a
// scratch folder before any bundle is loaded, so the hosting tests never touch the real home.
#include <gtest/gtest.h>

#include "PlugHost.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
// One folder per test process: ctest runs the hosting tests side by side.
juce::File scratch_home()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("zelinde-host-tests")
        .getChildFile (juce::String ((int) getpid()));
}

struct ScratchHome
{
    ScratchHome()
    {
        scratch_home().deleteRecursively();
        scratch_home().createDirectory();
        setenv ("ZELINDE_HOME", scratch_home().getFullPathName().toRawUTF8(), 1);
    }
    ~ScratchHome() { scratch_home().deleteRecursively(); }
} scratch;
} // namespace

TEST (ZelindeHosted, FirstLoadInstallsTheFactoryContentAndOffersItsPrograms)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto root = scratch_home().getChildFile ("AppData/Tarvolt/Zelinde");
    EXPECT_EQ (root.getChildFile ("version.cfg").loadFileAsString(), "1.1");
    EXPECT_EQ (plugin->getNumPrograms(), 143);
    EXPECT_NE (plugin->getProgramName (0), "ERROR");
    plugin.reset();
    EXPECT_TRUE (root.getChildFile ("session.mcfg").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("patch.midi").existsAsFile());
}

TEST (ZelindeHosted, ShowsTheHostTableAndPlays)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // The instrument's own parameters come first, in the fixed host order with "_MOD" twins.
    const auto parameters = plughost::listParameters (*plugin);
    ASSERT_GT (parameters.size(), 300u);
    EXPECT_EQ (parameters[0].name, "CFG SHIFT");
    EXPECT_EQ (parameters[1].name, "OSC1 KeySync");
    bool found_cutoff = false;
    for (size_t i = 0; i + 1 < parameters.size(); ++i)
        if (parameters[i].name == "F1 Cutoff")
        {
            found_cutoff = true;
            EXPECT_EQ (parameters[i + 1].name, "F1 Cutoff_MOD");
        }
    EXPECT_TRUE (found_cutoff);

    plugin->prepareToPlay (48000.0, 512);
    const auto audio = plughost::render (*plugin, plughost::builtInPhrase(), 48000.0, 512, 2.0);
    EXPECT_EQ (plughost::countNonFinite (audio), 0);
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.1f);
    EXPECT_LE (audio.getMagnitude (0, 0, audio.getNumSamples()), 1.0f);

    const auto state = plughost::saveState (*plugin);
    EXPECT_GT (state.getSize(), 8u);
    EXPECT_TRUE (plughost::loadState (*plugin, state, error)) << error;
}
