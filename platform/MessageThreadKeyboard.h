#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace platform
{
// A juce::MidiKeyboardComponent for a state that only the message thread changes (as the
// keyboard hand-over's display state): it repaints a key when the state reports it, in place of
// the framework's poll of every key 20 times a second, which would wake an idle editor.
class MessageThreadKeyboard : public juce::MidiKeyboardComponent
{
public:
    MessageThreadKeyboard (juce::MidiKeyboardState& keyState, Orientation keyOrientation)
        : juce::MidiKeyboardComponent (keyState, keyOrientation), watcher (*this, keyState)
    {
        // The poll's timer is a private base: only a C-style cast reaches it.
        ((juce::Timer*) this)->stopTimer();
    }

    bool isPollingState() const { return ((const juce::Timer*) this)->isTimerRunning(); }

private:
    struct Watcher : juce::MidiKeyboardState::Listener
    {
        Watcher (MessageThreadKeyboard& k, juce::MidiKeyboardState& s) : keyboard (k), state (s) { state.addListener (this); }
        ~Watcher() override { state.removeListener (this); }
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { keyboard.repaintKey (note); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { keyboard.repaintKey (note); }
        MessageThreadKeyboard& keyboard;
        juce::MidiKeyboardState& state;
    };

    void repaintKey (int note)
    {
        jassert (juce::MessageManager::existsAndIsCurrentThread());
        if (note >= getRangeStart() && note <= getRangeEnd())
            repaint (getRectangleForKey (note).getSmallestIntegerContainer());
    }

    Watcher watcher;
};
} // namespace platform
