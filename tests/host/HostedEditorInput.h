#pragma once

// A hosted plug-in's editor in a window at the screen's top-left corner, and real X pointer and
// key events (XTest) sent to it, as a person at the machine would.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

#include "PlugHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace hostinput
{
inline void settle (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Runs the message loop until done() holds, for at most ms milliseconds; done()'s last answer.
// A loaded machine delays the events and repaints: tests wait for what they check.
template <typename Condition>
bool settleUntil (Condition done, int ms = 30000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        settle (10);
    return done();
}

struct FakeInput
{
    FakeInput() : display (XOpenDisplay (nullptr)) {}
    ~FakeInput()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    void move (int x, int y)
    {
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XFlush (display);
        settle (40);
    }
    void button (unsigned int which, bool down)
    {
        XTestFakeButtonEvent (display, which, down ? True : False, CurrentTime);
        XFlush (display);
        settle (60);
    }
    void key (KeySym symbol)
    {
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XFlush (display);
        settle (80);
    }
    void click (int x, int y)
    {
        move (x, y);
        button (1, true);
        button (1, false);
    }

    Display* display;
};

// A part of the screen as a PNG file.
inline void grab (Display*, juce::Rectangle<int> area, const juce::File& file)
{
    juce::Image image;
    juce::String error;
    if (! plughost::grabScreen (area, image, error))
        return;
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// What a host hears of one parameter: "b" begin, "v" values, "e" end, one letter per run.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { add ('v'); }
    void parameterGestureChanged (int, bool starting) override { add (starting ? 'b' : 'e'); }
    void add (char c)
    {
        if (shape.empty() || shape.back() != c)
            shape.push_back (c);
    }
    std::string shape;
};

// The editor in a window at the top-left corner of the screen, open for the test's length.
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        window.setOpaque (true);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.setTopLeftPosition (0, 0);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        // A click before the plug-in has put up its picture meets no control: a loaded machine
        // opens an editor late.
        drawn = settleUntil ([this] { return isDrawn(); }, 30000);
    }
    ~OpenEditor()
    {
        window.removeFromDesktop();
        editor.reset();
    }

    // The window's part of the screen shows the painted editor.
    bool isDrawn() const
    {
        juce::Image image;
        juce::String error;
        return plughost::grabScreen (window.getScreenBounds(), image, error) && plughost::looksDrawn (image);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Component window;
    bool drawn = false;
};
} // namespace hostinput
