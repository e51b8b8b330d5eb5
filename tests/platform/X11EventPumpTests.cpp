// A click whose events JUCE's window system has already read from the X server, but not handed
// on, still reaches the control while an editor's event pump runs. JUCE's repaint timer reads
// the server's socket this way; the socket then stays quiet, and nothing else asks for them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/X11EventPump.h"
#include "support/MessageLoop.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <memory>

namespace
{
struct StrandedClick : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display; run under xvfb-run";
        // Without a window manager some window properties are refused: a JUCE application
        // ignores such errors.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        fake = XOpenDisplay (nullptr);
        ASSERT_NE (fake, nullptr);

        button.setBounds (0, 0, 200, 100);
        button.onClick = [this] { ++clicks; };
        window.setOpaque (true);
        window.setSize (200, 100);
        window.addAndMakeVisible (button);
        window.setTopLeftPosition (0, 0);
        window.addToDesktop (0);
        window.setVisible (true);

        // The window takes the pointer once the server has mapped it: the button hears it enter.
        ASSERT_TRUE (testsupport::dispatchUntil ([this] {
            XTestFakeMotionEvent (fake, -1, 100, 50, CurrentTime);
            XFlush (fake);
            return button.isOver();
        }, 30000)) << "the window never took the pointer";
        // The enter's repaint is done and the server has nothing more for JUCE's connection.
        testsupport::dispatchUntil ([] { return false; }, 300);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        if (fake != nullptr)
            XCloseDisplay (fake);
    }

    // A press and a release that JUCE's connection has read into Xlib's queue, leaving its
    // socket empty: what the repaint timer's search for its own events does.
    void clickReadButNotHandled()
    {
        XTestFakeButtonEvent (fake, 1, True, CurrentTime);
        XTestFakeButtonEvent (fake, 1, False, CurrentTime);
        // The server has made the events once this connection's round trip returns.
        XSync (fake, False);
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (display, False);
        queuedBeforeDispatch = XEventsQueued (display, QueuedAlready);
    }

    Display* fake = nullptr;
    juce::Component window;
    juce::TextButton button { "switch" };
    int clicks = 0;
    int queuedBeforeDispatch = 0;
};
} // namespace

TEST_F (StrandedClick, ReachesTheButtonWhileThePumpRuns)
{
    platform::X11EventPump pump;
    clickReadButNotHandled();
    ASSERT_GT (queuedBeforeDispatch, 0) << "the click was not waiting in the queue";
    testsupport::dispatchUntil ([this] { return clicks > 0; }, 10000);
    EXPECT_EQ (clicks, 1);
}

TEST_F (StrandedClick, DispatchingHandsOnEveryWaitingEventInOrder)
{
    clickReadButNotHandled();
    ASSERT_GT (queuedBeforeDispatch, 0) << "the click was not waiting in the queue";
    EXPECT_TRUE (platform::X11EventPump::dispatchWaitingEvents());
    EXPECT_EQ (clicks, 1) << "press and release were handed on together";
    EXPECT_FALSE (platform::X11EventPump::dispatchWaitingEvents()) << "nothing is left waiting";
}
