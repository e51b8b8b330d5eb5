// The X declarations of JUCE's window system are only visible with this set before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/X11EventPump.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace platform
{
X11EventPump::X11EventPump()
{
    startTimer (intervalMs);
}

X11EventPump::~X11EventPump()
{
    stopTimer();
}

// Besides the repaint timer's search for its completion events, every JUCE call that waits for
// the server's answer (the pointer's position for tooltips and drags, a window's place) reads
// the events that came before the answer into the queue: on a loaded machine a release or a
// motion often arrives just then.
bool X11EventPump::dispatchWaitingEvents()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    int waiting = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Counts only what is already in the queue: no round trip to the server.
        waiting = x->xEventsQueued (display, QueuedAlready);
    }
    if (waiting <= 0)
        return false;

    // The same handler the socket would have called: it takes every queued event in order.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));
    return true;
#else
    return false;
#endif
}

void X11EventPump::timerCallback()
{
    dispatchWaitingEvents();
}
} // namespace platform
