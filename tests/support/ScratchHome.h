#pragma once

// Points an instrument's folder variable (NEBULOR_HOME, ZELINDE_HOME, VORNAX_HOME) at a fresh
// scratch folder for the lifetime of the object, so tests never touch the real home.
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>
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

// A scratch home for one scope inside a test that already has one (stored settings would change
// a render): the variable points back at the outer home afterwards.
class NestedScratchHome
{
public:
    explicit NestedScratchHome (const char* name)
        : variable (name), previous (std::getenv (name) != nullptr ? std::getenv (name) : "")
    {
    }
    ~NestedScratchHome()
    {
        home.reset();
        if (previous.isNotEmpty())
            setenv (variable, previous.toRawUTF8(), 1);
    }

private:
    const char* const variable;
    const juce::String previous;
    std::unique_ptr<ScratchHome> home = std::make_unique<ScratchHome> (variable);
};
} // namespace testsupport
