/*
 * Feeds a block's MIDI to the single voice and has JUCE render it. Pending requests and program
 * loads are dealt with first, then the voice's block start, the events inside the block, one
 * render and any leftover events. Notes go through the held-note tracker, which the voice shares
 * by pointer. Pedals become flags on the voice, while other controllers go to MIDI learn.
 */
#include "zelinde/core/dsp/ZelindeSynthesizer.h"

#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/core/zel_AudioDeviceManager.h"

ZelindeSynthesizer::ZelindeSynthesizer (ZelindeSynthData* sd, ZelindeSynthesiserVoice* v, juce::SynthesiserSound* sound,
                                        MIDILearnHandler* handler)
    : midi_learn_handler (handler), synth_data (sd), voice (v), note_tracker (sd)
{
    // The base class owns the voice from here on. The tracker is a member, so it is destroyed
    // before the voice, whose destructor must not use it.
    addVoice (v);
    addSound (sound);
    v->note_tracker = &note_tracker;
}

void ZelindeSynthesizer::process_next_block (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int n)
{
    // Nothing on the message thread takes the synthesiser's lock while blocks run: requests
    // from there arrive as flags read here.
    if (clear_notes_requested.exchange (false))
        note_tracker.clear();
    synth_data->apply_pending_morph();

    const int count = synth_data->program_load_counter.load();
    // Only a difference counts, not its size: two loads between blocks, say 4 to 6, release the
    // envelopes at most once.
    if (count != last_program_load_count)
    {
        last_program_load_count = count;
        if (synth_data->arp_was_running_at_load)
            voice->release_all_envelopes();
    }

    voice->begin_block();
    auto it = midi.findNextSamplePosition (0);
    if (n > 0)
    {
        // With n = 64, an event at 63 is handled before the render and one at 64 after it; with n
        // = 0 all are left to the last loop.
        for (; it != midi.cend(); ++it)
        {
            const auto event = *it;
            if (event.samplePosition >= n)
                break;
            handle_midi_event (event.getMessage(), event.samplePosition);
        }
        renderVoices (output, 0, n);
    }
    for (; it != midi.cend(); ++it)
    {
        const auto event = *it;
        handle_midi_event (event.getMessage(), event.samplePosition);
    }
}

juce::SynthesiserVoice* ZelindeSynthesizer::findVoiceToSteal (juce::SynthesiserSound* sound, int, int) const
{
    for (auto* v : voices)
        if (v->canPlaySound (sound))
            return v;
    return nullptr;
}

void ZelindeSynthesizer::handle_midi_event (const juce::MidiMessage& m, int position)
{
    const int channel = m.getChannel();
    if (m.isNoteOn())
    {
        // Tracked first, so the key already counts as held when noteOn reaches startNote. That
        // call has no position argument, so key_position carries it. JUCE treats a note-on of
        // velocity 0 as a note-off, which takes the next branch.
        note_tracker.add_note_on (m);
        voice->key_position = position;
        noteOn (channel, m.getNoteNumber(), m.getFloatVelocity());
        voice->key_position = 0;
    }
    else if (m.isNoteOff())
        voice->handle_note_off (m, position);
    else if (m.isAllNotesOff() || m.isAllSoundOff())
        allNotesOff (channel, true);
    else if (m.isPitchWheel())
    {
        // JUCE hands the stored value to startNote as the wheel of the channel's next note.
        const int wheel = m.getPitchWheelValue();
        if (channel >= 1 && channel <= 16)
            lastPitchWheelValues[channel - 1] = wheel;
        handlePitchWheel (channel, wheel);
    }
    else if (m.isAftertouch())
        handleAftertouch (channel, m.getNoteNumber(), m.getAfterTouchValue());
    else if (m.isChannelPressure())
        handleChannelPressure (channel, m.getChannelPressureValue());
    else if (m.isController())
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
    else if (m.isProgramChange())
        handleProgramChange (channel, m.getProgramChangeNumber());
}

void ZelindeSynthesizer::handlePitchWheel (int, int value) { voice->pitchWheelMoved (value); }

void ZelindeSynthesizer::handleController (int channel, int number, int value)
{
    if (number == 0)
        return;
    // 63 is pedal up, 64 is down. The three pedals return before MIDI learn, so they can't be
    // learned.
    if (number == 64)
        return handleSustainPedal (channel, value > 63);
    if (number == 66)
        return handleSostenutoPedal (channel, value > 63);
    if (number == 67)
        return handleSoftPedal (channel, value > 63);
    if (midi_learn_handler != nullptr)
        midi_learn_handler->handle_controller (channel, number, value, synth_data->get_all_parameters(),
                                               synth_data->slot->midi_pickup_offset->value);
}

void ZelindeSynthesizer::handleSustainPedal (int, bool down)
{
    // Set first, so the release runs with the pedal already up.
    voice->sustain = down;
    if (! down && voice->sustain_pending)
        voice->release_pedal_envelopes();
}

void ZelindeSynthesizer::handleSostenutoPedal (int, bool down)
{
    voice->sostenuto = down;
    if (! down && voice->sostenuto_pending)
        voice->release_pedal_envelopes();
}

void ZelindeSynthesizer::handleSoftPedal (int, bool down) { voice->soft = down; }

void ZelindeSynthesizer::handleProgramChange (int, int number)
{
    if (number == synth_data->get_current_program())
        return;
    // Loading reads a file: the processor does it on the message thread.
    if (synth_data->processor != nullptr)
        synth_data->processor->request_bank_program (number);
}
