#pragma once

// Points an instrument's folder variable (NEBULOR_HOME, ZELINDE_HOME, VORNAX_HOME) at a fresh
// scratch folder for the lifetime of the object, so tests never touch the real home.
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace testsupport
{
class ScratchHome
{
public:
    explicit ScratchHome (const char* variable)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("zirk-tests")
                      .getNonexistentChildFile (juce::String (variable) + "-" + juce::String ((int) getpid()), "", false))
    {
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome() { folder.deleteRecursively(); }

    const juce::File folder;
};
} // namespace testsupport
