// The hosting tests run as a small DAW: Xlib set up first, then JUCE's message thread.
#include <gtest/gtest.h>

#include "PlugHost.h"

int main (int argc, char** argv)
{
    plughost::initialiseX11();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
