#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's bitmaps, decoded once and shared by every Vornax window of the process. Decoding
// them takes most of the time an editor needs to open, so the large ones decode side by side on
// worker threads. While an instance holds the set, JUCE's image cache keeps every image, and the
// controls' own cache look-ups find them already decoded.
class EditorImages
{
public:
    EditorImages();

    juce::Image background, overlay, knob, modKnob, stepSelector, switchImage, button1, button2;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorImages)
};
