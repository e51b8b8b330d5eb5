/*
 * Declares the keyboard component together with the nested class that turns wheel movement into a
 * callback. Its owner sets the highlight through showNote and receives presses and octave moves
 * through the std::function members, which may be left empty.
 */
#pragma once

#include "platform/MessageThreadKeyboard.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>

// A one-octave keyboard for entering step notes. It highlights the selected step's note
// without reporting it, reports the user's key presses, and moves by an octave per wheel notch.
class SeqKeyboard : public juce::Component, public juce::MidiKeyboardState::Listener
{
public:
    class Keyboard : public platform::MessageThreadKeyboard
    {
    public:
        using platform::MessageThreadKeyboard::MessageThreadKeyboard;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        std::function<void (const juce::MouseWheelDetails&)> onWheel;
    };

    SeqKeyboard();
    ~SeqKeyboard() override;

    void setLowestNote (int note);
    void showNote (int note);
    int getLowestNote() const noexcept { return lowestNote; }
    int getShownNote() const noexcept { return shownNote; }

    void handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) override;
    void resized() override;

    std::function<void (int, float)> onNoteOn;
    std::function<void (int, float)> onNoteOff;
    std::function<void (int)> onOctaveShift;

    // Must stay declared before keyboard, which is constructed with a reference to it and has to
    // be destroyed first.
    juce::MidiKeyboardState keyboardState;
    Keyboard keyboard;

private:
    void wheelMoved (const juce::MouseWheelDetails& wheel);
    // An octave has seven white keys, so a width of 210 gives 30 each. Before the component has a
    // size, 30 stands in.
    static float keyWidthFor (int width) noexcept { return width < 1 ? 30.0f : (float) width / 7.0f; }

    int lowestNote = 48;
    // -1 means that no key has been highlighted yet.
    int shownNote = -1;
    bool suppressCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqKeyboard)
};
