#pragma once

// An editor as a host window at the screen's corner, for the editor benches (under xvfb-run).
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <dlfcn.h>

namespace benchwindow
{
// X errors about window properties without a window manager are ignored.
inline bool putOnScreen (juce::Component& c)
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;
    using Handler = int (*) (void*, void*);
    using Setter = Handler (*) (Handler);
    if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<Setter> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
    c.setTopLeftPosition (0, 0);
    c.addToDesktop (0);
    c.setVisible (true);
    // A musician's pointer rests in the host, not on the idle editor.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
    juce::Desktop::setMousePosition ({ juce::jmax (c.getRight(), screen.getRight() - 1),
                                       juce::jmax (c.getBottom(), screen.getBottom() - 1) });
    return c.isShowing();
}
} // namespace benchwindow
