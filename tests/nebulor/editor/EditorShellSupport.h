#pragma once

// An editor opened on a fresh processor, its timers driven by hand, and mouse events made as
// JUCE's own mouse source would deliver them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLogoComponent.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace editortest
{
inline void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Makes a component a desktop window, where mouse hit tests work as for a user.
// Without a window manager X reports errors on some window properties; like the hosting
// tests, this program ignores them instead of being ended by Xlib's default handler.
inline bool putOnScreen (juce::Component& c)
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;
    static const bool handlerSet = []
    {
        using Handler = int (*) (void*, void*);
        using Setter = Handler (*) (Handler);
        if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = reinterpret_cast<Setter> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (handlerSet);
    // Beyond the screen's edge: tests that read the screen's pixels may run beside this one.
    c.setTopLeftPosition (6000, 6000);
    c.addToDesktop (0);
    c.setVisible (true);
    return c.isShowing();
}

// Runs the message loop until done() holds, for at most ms milliseconds; done()'s last answer.
template <typename Condition>
bool pumpUntil (Condition done, int ms = 30000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        pump (5);
    return done();
}

inline void removeSettingsFile()
{
    bool fallback = false;
    juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback)).deleteFile();
}

struct EditorRig
{
    // A stored size (0 = none yet) as the settings file would hold it.
    explicit EditorRig (int storedWidth = 0, int storedHeight = 0)
    {
        removeSettingsFile();
        processor = std::make_unique<ZIRKAudioProcessor>();
        processor->setPluginSize (storedWidth, storedHeight);
        if (storedWidth != 0)
            processor->writeSettingsToFile();
        open();
    }

    ~EditorRig()
    {
        editor.reset();
        processor.reset();
        removeSettingsFile();
    }

    void open()
    {
        editor.reset (dynamic_cast<ZIRKAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        // As a host shows it.
        editor->setVisible (true);
    }

    void tick (int count = 1, int timer = ZIRKAudioProcessorEditor::refreshTimer)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback (timer);
    }

    // Through the warm-up to the shown main component.
    void show() { tick (ZIRKAudioProcessorEditor::warmUpTickCount + 1); }

    ZIRKNebulorComponent& main() { return *editor->getMainComponent(); }

    template <typename T>
    T* find (const juce::String& name)
    {
        return dynamic_cast<T*> (ZIRKAudioProcessorEditor::findDescendantByName (editor.get(), name));
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
};

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             position, now, clicks, false);
}

inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
} // namespace editortest
