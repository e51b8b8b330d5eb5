/*
 * Keeps the list of held keys and the one note-on that counts as sounding, which a new key takes
 * over. A caller feeds key presses to add_note_on() and releases to remove_note(). Releasing the
 * sounding key leaves nothing sounding, and last_held_note() then offers the newest key still
 * down.
 */
#include "zelinde/core/dsp/HeldNoteTracker.h"

HeldNoteTracker::HeldNoteTracker (ZelindeSynthData* sd) : synth_data (sd)
{
    held_notes.reserve (256);
}

void HeldNoteTracker::add_note_on (const juce::MidiMessage& m)
{
    // A key already in the list changes neither the list nor the sounding note.
    for (const auto& h : held_notes)
        if (h.getNoteNumber() == m.getNoteNumber())
            return;
    if (held_notes.size() >= held_notes.capacity())
        return; // more keys than a keyboard has: ignore rather than allocate
    held_notes.push_back (m);
    if (! has_sounding)
    {
        sounding = m;
        has_sounding = true;
        return;
    }
    for (int i = (int) held_notes.size() - 1; i >= 0; --i)
        if (held_notes[(size_t) i].getNoteNumber() == sounding.getNoteNumber())
        {
            sounding = m;
            return;
        }
}

void HeldNoteTracker::remove_note (const juce::MidiMessage& m)
{
    for (auto it = held_notes.begin(); it != held_notes.end(); ++it)
        if (it->isNoteOn() && it->getNoteNumber() == m.getNoteNumber())
        {
            // Erasing shifts the later notes down, so the order by age survives, but pointers from
            // last_held_note() may no longer hold.
            held_notes.erase (it);
            break;
        }
    if (has_sounding && sounding.getNoteNumber() == m.getNoteNumber())
        has_sounding = false;
}

const juce::MidiMessage* HeldNoteTracker::last_held_note() const noexcept
{
    return held_notes.empty() ? nullptr : &held_notes.back();
}

int HeldNoteTracker::sounding_index_of (int note) const noexcept
{
    return has_sounding && sounding.getNoteNumber() == note ? 0 : -1;
}

const juce::MidiMessage* HeldNoteTracker::sounding_at (int index) const noexcept
{
    return index == 0 && has_sounding ? &sounding : nullptr;
}

void HeldNoteTracker::clear() noexcept
{
    held_notes.clear();
    has_sounding = false;
}
