// X11 helpers for the tests that show real windows, kept apart because Xlib's macros clash with
// JUCE. Without a window manager some window properties are refused; a JUCE application ignores
// such errors, and so do these tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <juce_graphics/juce_graphics.h>

namespace nebulortest
{
void ignoreXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

// The real pointer to the screen's bottom-right corner, off the test windows: X reports the
// pointer entering a window mapped under it (or uncovered by another test's window closing),
// and JUCE would take that, button-less, into the middle of a test's own pointer events.
void parkPointer()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const int screen = DefaultScreen (display);
    XWarpPointer (display, None, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                  DisplayHeight (display, screen) - 1);
    XSync (display, False);
    XCloseDisplay (display);
}

// The screen's pixels in an area, as the X server shows them (OpenGL content included).
juce::Image grabScreen (juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return image;
    if (XImage* x = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                               (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int i = 0; i < area.getWidth(); ++i)
            {
                const auto p = XGetPixel (x, i, y);
                image.setPixelAt (i, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                      (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (x);
    }
    XCloseDisplay (display);
    return image;
}
} // namespace nebulortest
