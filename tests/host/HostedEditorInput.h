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

// Waits until an area of the screen has held still for quietMs (and, with `before`, differs from
// it): an editor goes on building, laying out and painting after its first picture, and a click
// meanwhile may meet a control that is about to be replaced. Whether it held still in time.
inline bool settleUntilSteady (juce::Rectangle<int> area, int quietMs = 400, int ms = 30000,
                               const juce::Image* before = nullptr)
{
    const auto grabArea = [area]
    {
        juce::Image image;
        juce::String error;
        plughost::grabScreen (area, image, error);
        return image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    auto last = grabArea();
    auto quietSince = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        settle (100);
        auto now = grabArea();
        const auto t = juce::Time::getMillisecondCounterHiRes();
        if (! same (now, last) || (before != nullptr && same (now, *before)))
            quietSince = t;
        else if (t - quietSince >= quietMs)
            return true;
        last = now;
    }
    return false;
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
        // Then until it is done with its first moments (an animated editor never holds still: a
        // few seconds at most).
        if (drawn)
            settleUntilSteady (window.getScreenBounds(), 500, 8000);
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
