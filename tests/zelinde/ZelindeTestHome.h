#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace zelindetest
{
enum class Start
{
    empty,
    // With the factory content a first start unpacks (programs, themes, version marker) and
    // nothing else: what every later start of the instrument finds.
    installed
};

// The installed content, unpacked by the instrument once per build of this test program and
// kept beside it: each test runs in its own process, and unpacking is most of a first start.
const juce::File& installed_template();

// Points ZELINDE_HOME at a fresh folder of its own for the lifetime of the object.
class ScopedHome
{
public:
    explicit ScopedHome (Start start = Start::empty)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("zelinde-tests")
                      .getNonexistentChildFile ("home-" + juce::String ((int) getpid()), "", false))
    {
        folder.createDirectory();
        if (start == Start::installed && ! installed_template().copyDirectoryTo (folder))
            ADD_FAILURE() << "could not copy the installed home " << installed_template().getFullPathName();
        setenv ("ZELINDE_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome() { folder.deleteRecursively(); }

    juce::File data_root() const { return folder.getChildFile ("AppData/Tarvolt/Zelinde"); }

    const juce::File folder;
};

// Every Zelinde test runs with its own home, installed as after the first start. Tests of the
// installation itself, and of bank and theme files they write themselves, start empty.
class WithHome : public ::testing::Test
{
protected:
    ScopedHome home { Start::installed };
};

class WithEmptyHome : public ::testing::Test
{
protected:
    ScopedHome home { Start::empty };
};
} // namespace zelindetest
