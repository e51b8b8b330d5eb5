#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// JUCE hands X events to its windows only when its connection's socket turns readable. Its
// repaint timer also reads that socket (for the server's "image shown" replies) and leaves every
// other event it read waiting in Xlib's queue, where nothing looks at it until more arrives. A
// mouse release read that way stayed there until the pointer moved again: the click was lost.
// While an editor is open, this timer gives such waiting events to JUCE's own X handler.
class X11EventPump : private juce::Timer
{
public:
    static constexpr int intervalMs = 10;

    X11EventPump();
    ~X11EventPump() override;

    // Handles the events already read from the server and waiting; whether there were any.
    static bool dispatchWaitingEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (X11EventPump)
};
} // namespace platform
