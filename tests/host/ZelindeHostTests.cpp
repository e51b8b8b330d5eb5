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
