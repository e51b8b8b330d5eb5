#pragma once

// A processor with its editor open, and mouse events delivered the way JUCE delivers them:
// first to the component, then to its mouse listeners (the controls' popup handlers).
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/controls/ZIRKPopupHandler.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace juce
{
// JUCE's Linux message pump for one message; tests have no modal loops to run the queue.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace nebulortest
{
// Without a window manager X answers some of JUCE's window properties with errors, which end a
// program that has no X error handler of its own (XWindowHelpers.cpp).
void ignoreXErrors();
// Moves the real X pointer out of the way of the test windows (XWindowHelpers.cpp).
void parkPointer();
}

namespace controltest
{
// Runs the message loop (timers, asynchronous updates and callbacks) for about ms milliseconds.
inline void pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

// Runs the message loop until done() holds, for at most ms milliseconds; done()'s last answer.
// A loaded machine delays timers: tests wait for the state they check, not for a fixed time.
template <typename Condition>
bool pumpUntil (Condition done, int ms = 20000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return done();
        pump (5);
    }
    return true;
}

inline bool hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr;
}

struct OpenEditor
{
    OpenEditor()
        : processor (std::make_unique<ZIRKAudioProcessor>()),
          editor (dynamic_cast<ZIRKAudioProcessorEditor*> (processor->createEditorIfNeeded()))
    {
    }

    ~OpenEditor()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted (editor);
        delete editor;
    }

    juce::Component& main() { return *ZIRKEditorAccess::getMainComponent (editor); }

    // Puts the editor in a window, so its controls count as showing. The window lies beyond the
    // screen's edge: tests that read the screen's pixels may run beside these.
    void show()
    {
        nebulortest::ignoreXErrors();
        editor->setTopLeftPosition (6000, 6000);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (50);
        // The main component is attached after the editor's warm-up, ten ticks of its timer
        // (late on a loaded machine).
        pumpUntil ([this] { return main().isShowing(); }, 30000);
        // The UI reset the main component asks for once is served by the editor's timer: tests
        // set up their state after it.
        pumpUntil ([this] { return ! processor->isEditorReloadRequested(); }, 30000);
    }

    // Puts a control into the editor's main component, bound like a panel binds it.
    template <typename Control>
    void place (Control& control, juce::Rectangle<int> bounds)
    {
        main().addAndMakeVisible (control);
        control.setBounds (bounds);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->getParameterTree().getParameter (id); }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    ZIRKAudioProcessorEditor* editor;
};

inline juce::MouseEvent event (juce::Component& target, juce::Point<float> position, juce::Point<float> down,
                               juce::ModifierKeys mods, int clicks = 1, bool dragged = false,
                               juce::Time downTime = juce::Time::getCurrentTime())
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, juce::Time::getCurrentTime(), down, downTime, clicks, dragged);
}

const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

// A press, moves and a release in component coordinates, through the control and its handler.
template <typename Control>
void drag (Control& control, juce::Point<float> from, std::initializer_list<juce::Point<float>> path,
           juce::ModifierKeys mods = left, int msBetweenMoves = 0)
{
    const auto downTime = juce::Time::getCurrentTime();
    auto down = event (control, from, from, mods, 1, false, downTime);
    control.mouseDown (down);
    // A right press opens the handler's menu on the desktop; menus are tested through buildMenu.
    if (! mods.isPopupMenu())
        control.getPopupHandler().mouseDown (down);
    for (auto p : path)
    {
        if (msBetweenMoves > 0)
            pump (msBetweenMoves);
        auto move = event (control, p, from, mods, 1, true, downTime);
        control.mouseDrag (move);
        control.getPopupHandler().mouseDrag (move);
    }
    auto last = path.size() > 0 ? *(path.end() - 1) : from;
    auto up = event (control, last, from, juce::ModifierKeys(), 1, path.size() > 0, downTime);
    control.mouseUp (up);
    control.getPopupHandler().mouseUp (up);
}

// Host-side view of one parameter: what JUCE's wrapper would pass on to the host.
struct HostRecorder : juce::AudioProcessorListener
{
    HostRecorder (juce::AudioProcessor& p, int index) : processor (p), parameterIndex (index) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (index == parameterIndex) events.push_back ('v');
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex) events.push_back ('b');
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex) events.push_back ('e');
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // "b", "v"... "e" collapsed to one letter per run, e.g. "bve".
    std::string shape() const
    {
        std::string s;
        for (auto c : events)
            if (s.empty() || s.back() != c) s.push_back (c);
        return s;
    }

    juce::AudioProcessor& processor;
    int parameterIndex;
    std::vector<char> events;
};

// The items of a menu, recursively: id and text of every entry that has an id.
struct MenuLine
{
    int id;
    juce::String text;
    bool enabled;
};

inline std::vector<MenuLine> itemsOf (const juce::PopupMenu& menu, bool recursive = false)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu, recursive); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.push_back ({ -1, "--", false });
        else
            lines.push_back ({ item.itemID, item.text, item.isEnabled });
    }
    return lines;
}

inline juce::String textOf (const std::vector<MenuLine>& lines, int id)
{
    for (auto& l : lines)
        if (l.id == id) return l.text;
    return "<missing>";
}

// Plays one block with the given MIDI through the processor.
inline void playBlock (ZIRKAudioProcessor& p, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    p.processBlock (buffer, midi);
}
} // namespace controltest
