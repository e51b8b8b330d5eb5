#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

class ZelindeSynthData;

// The keys held down, oldest first, and the note-on that is sounding. Storage is reserved up
// front so that key presses do not allocate on the audio thread.
class HeldNoteTracker
{
public:
    explicit HeldNoteTracker (ZelindeSynthData* synth_data);

    void add_note_on (const juce::MidiMessage& message);
    void remove_note (const juce::MidiMessage& message);
    const juce::MidiMessage* last_held_note() const noexcept;
    int sounding_index_of (int note) const noexcept;
    const juce::MidiMessage* sounding_at (int index) const noexcept;
    void clear() noexcept;
    int num_held() const noexcept { return (int) held_notes.size(); }

    ZelindeSynthData* synth_data;
    std::vector<juce::MidiMessage> held_notes; // a vector never shrinks its storage on erase
    juce::MidiMessage sounding;
    bool has_sounding = false;
};
