#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace zelindetest
{
// Points ZELINDE_HOME at a fresh empty folder for the lifetime of the object.
class ScopedHome
{
public:
    ScopedHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("zelinde-tests")
                      .getNonexistentChildFile ("home-" + juce::String ((int) getpid()), "", false))
    {
        folder.createDirectory();
        setenv ("ZELINDE_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome() { folder.deleteRecursively(); }

    juce::File data_root() const { return folder.getChildFile ("AppData/Tarvolt/Zelinde"); }

    const juce::File folder;
};

// Every Zelinde test runs with its own home.
class WithHome : public ::testing::Test
{
protected:
    ScopedHome home;
};
} // namespace zelindetest
