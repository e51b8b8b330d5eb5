// Before any test runs, the instrument's folders point into the temporary folder, so no test
// (also none that builds a processor without a fixture) touches the real home.
#include "ZelindeTestHome.h"

namespace
{
struct DefaultHome
{
    DefaultHome()
    {
        dir.createDirectory();
        setenv ("ZELINDE_HOME", dir.getFullPathName().toRawUTF8(), 1);
    }
    ~DefaultHome() { dir.deleteRecursively(); }

    const juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("zelinde-tests")
                               .getChildFile ("default-home-" + juce::String ((int) getpid()));
} default_home;
} // namespace
