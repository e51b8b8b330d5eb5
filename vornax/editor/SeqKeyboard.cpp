/*
 * Shows twelve keys from lowestNote upward and keeps one of them lit as shownNote. Lighting a key
 * goes through the same MidiKeyboardState as the user's presses, so suppressCallbacks separates
 * the two: handleNoteOn and handleNoteOff report only while it is false.
 */
#include "vornax/editor/SeqKeyboard.h"

void SeqKeyboard::Keyboard::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Replaces the framework's scrolling: the owner moves the octave.
    if (onWheel)
        onWheel (wheel);
}

SeqKeyboard::SeqKeyboard()
    : keyboard (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    keyboard.setAvailableRange (lowestNote, lowestNote + 11);
    keyboard.setKeyWidth (keyWidthFor (getWidth()));
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOctaveForMiddleC (5);
    keyboardState.addListener (this);
    keyboard.onWheel = [this] (const juce::MouseWheelDetails& wheel) { wheelMoved (wheel); };
    addAndMakeVisible (keyboard);
}

SeqKeyboard::~SeqKeyboard()
{
    keyboardState.removeListener (this);
}

void SeqKeyboard::setLowestNote (int note)
{
    const int n = juce::jlimit (0, 108, note);
    if (n == lowestNote)
        return;
    // The lit key keeps its place within the octave: with 52 shown above 48, moving to 60 lights
    // 64. The extra +12 keeps the remainder from going negative.
    const int old = lowestNote;
    lowestNote = n;
    keyboard.setAvailableRange (n, n + 11);
    if (shownNote != -1)
        showNote (n + (((shownNote - old) % 12) + 12) % 12);
    keyboard.repaint();
}

void SeqKeyboard::showNote (int note)
{
    // The editor re-shows the selected step on every timer tick; an unchanged highlight costs nothing.
    if (note == shownNote && keyboardState.isNoteOn (1, note))
        return;
    // The state calls its listeners during noteOn and noteOff, so the flag must cover both calls;
    // otherwise a highlight would be reported as a key press.
    suppressCallbacks = true;
    if (note != shownNote && shownNote != -1)
        keyboardState.noteOff (1, shownNote, 0.0f);
    keyboardState.noteOn (1, note, 0.75f);
    suppressCallbacks = false;
    shownNote = note;
    keyboard.repaint();
}

void SeqKeyboard::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    if (! suppressCallbacks && onNoteOn)
        onNoteOn (midiNoteNumber, velocity);
}

void SeqKeyboard::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    if (! suppressCallbacks && onNoteOff)
        onNoteOff (midiNoteNumber, velocity);
}

// Horizontal movement wins over vertical, and movement below 0.05 is ignored. The keyboard moves
// before onOctaveShift runs, so the owner can realign it afterwards.
void SeqKeyboard::wheelMoved (const juce::MouseWheelDetails& wheel)
{
    float d = wheel.deltaX;
    if (d == 0.0f)
        d = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    if (d > -0.05f && d < 0.05f)
        return;
    const int s = d > 0.0f ? 12 : -12;
    setLowestNote (lowestNote + s);
    if (onOctaveShift)
        onOctaveShift (s);
}

void SeqKeyboard::resized()
{
    keyboard.setBounds (0, 0, getWidth(), getHeight());
    const float w = keyWidthFor (getWidth());
    if (w != keyboard.getKeyWidth())
        keyboard.setKeyWidth (w);
}
