/*
 * Supplies the texts, captions, tips and button actions for the dials of the arpeggiator, glide,
 * octave and morph controls. Each config takes its parameters from the synth data when it is built
 * and reads their current values whenever a text is asked for, so nothing has to be pushed to it.
 * Several dials have a front and a back parameter; shows_back(), given the front one, decides
 * which of the two is described. Values that depend on playing come from the voice, which may be
 * absent and is tested for first.
 */
#include "zelinde/ui/configs/ArpMorphConfigs.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/configs/ConfigTexts.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"

#include <cmath>

namespace
{
// Takes a fraction: 0.25 becomes 25. The percent sign is not included; it comes from
// get_value_unit().
juce::String percent_text (double x) { return display_number (round_for_display (x * 100.0)); }

// Scales, rounds and scales back: 120.26 becomes 1202.6, then 1203, then 120.3.
juce::String one_decimal (double x) { return display_number (std::round (x * 10.0) / 10.0); }

juce::String forced_tip (const char* summary, const char* note)
{
    return juce::String (summary) + "\n\nIMPORTANT NOTES:\n" + juce::String::repeatedString ("*", 16) + "\n" + note;
}
} // namespace

//==============================================================================
BPMSlConfig::BPMSlConfig (ZelindeSynthData* sd)
    : synth_data (sd), speed (sd->slot->speed), fine_offset (sd->arp->fine_offset), sync (sd->slot->sync)
{
    front_tip = slider_tip ("Define Zelindes internal speed in BPM.",
                            "With SPEED SYNC on the host's tempo is used instead; the caption below shows the tempo "
                            "that plays.");
    top_tip = top_button_tip ("Turns SPEED SYNC on or off.");
    bottom_tip = bottom_button_tip ("Switch between 'SPEED' (front) and 'FINE OFFSET' (back) dial.");
    back_tip = slider_tip ("Add a small positive or negative offset to the step trigger point.");
}

// The tempo caption belongs to the speed side, so it is only dynamic while the front is showing.
bool BPMSlConfig::has_dynamic_front_caption() { return ! shows_back (speed); }

juce::StringRef BPMSlConfig::get_front_caption()
{
    // Standalone, or before there is a voice, the caption is empty. The text is kept in a member
    // because a StringRef only points at it; a local string would be gone once the method returns.
    if (synth_data->is_standalone || synth_data->voice == nullptr)
        caption = {};
    else
        caption = one_decimal (synth_data->voice->runtime_info->tempo.load (std::memory_order_relaxed)) + " BPM";
    return caption;
}

juce::String BPMSlConfig::get_value_text()
{
    if (! shows_back (speed))
        return one_decimal (speed->get_value());
    // The offset is an index, not a length: the sign gives the direction and the size picks the
    // note fraction, so 3 is "1/48" and -3 is "-1/48". An index outside -5 to 5 gives an empty
    // text.
    switch (fine_offset->get_int_value())
    {
        case 0: return "OFF";
        case 1: return "1/128";
        case 2: return "1/96";
        case 3: return "1/48";
        case 4: return "1/32";
        case 5: return "1/24";
        case -1: return "-1/128";
        case -2: return "-1/96";
        case -3: return "-1/48";
        case -4: return "-1/32";
        case -5: return "-1/24";
        default: return {};
    }
}

//==============================================================================
SpeedMultiSlConfig::SpeedMultiSlConfig (ZelindeSynthData* sd) : multi (sd->arp->speed_multi), speed (sd->slot->speed)
{
    front_tip = slider_tip ("Define the speed multiplier/divisor.",
                            "Right of the middle the steps run faster (x2 .. x16), left of it slower (/2 .. /16).");
}

juce::StringRef SpeedMultiSlConfig::get_front_caption()
{
    const int index = multi->get_int_value();
    // Zero is the middle and means x1, hence the shift by one on both sides: 1 gives "x2", 15
    // gives "x16", -1 gives "/2" and -14 gives "/15". Everything else, -15 included, reads "/16".
    if (index >= 0 && index <= 15)
        caption = "x" + juce::String (index + 1);
    else if (index >= -14 && index <= -1)
        caption = "/" + juce::String (1 - index);
    else
        caption = "/16";
    return caption;
}

juce::String SpeedMultiSlConfig::get_value_text()
{
    // Shows the resulting speed rather than the multiplier, which the caption already gives: a
    // factor of 2 at a speed of 120 reads 240.
    return display_number (round_for_display (zel::speed_multi_to_factor (multi->get_int_value()) * speed->get_value()));
}

//==============================================================================
ShuffleConfig::ShuffleConfig (ZelindeSynthData* sd)
    : shuffle (sd->arp->shuffle),
      step_offset (sd->arp->step_offset),
      is_on (sd->arp->is_on),
      is_seq (sd->arp->is_sequencer),
      forced_on (sd->slot->arp_ON_always),
      forced_off (sd->slot->arp_OFF_always)
{
    front_tip = slider_tip ("Define the shuffle of the arpeggiator steps in note durations.",
                            "Every second step starts later by the chosen note length.");
    top_tip = top_button_tip ("Turns the arpeggiator on or off.",
                              "Click to go from OFF to ARP (arpeggio) to SEQ (sequence) and back to OFF.");
    bottom_tip = bottom_button_tip ("Switch between 'SHUFFLE' (front) and 'STEP OFFSET' (back) dial.");
    back_tip = slider_tip ("Move the steps in the time line.");
    forced_on_tip = forced_tip ("Keeps the arpeggiator always on.",
                                "Programs that are loaded cannot switch it off.\nA click on the ARP button ends it.");
    forced_off_tip = forced_tip ("Keeps the arpeggiator always off.",
                                 "Programs that are loaded cannot switch it on.\nA click on the ARP button ends it.");
}

// Follows the mode alone, not whether the arpeggiator is running, so it still says "SEQ" after a
// click has switched a sequence off.
juce::StringRef ShuffleConfig::get_top_button_caption() { return is_seq->is_on() ? "SEQ" : "ARP"; }

void ShuffleConfig::on_top_button_clicked()
{
    // off -> arpeggio -> sequence -> off
    if (! is_on->is_on())
    {
        // Switching off leaves the sequencer flag set, so it has to be cleared here. Doing so
        // before switching on means the arpeggiator does not start in sequence mode for a moment.
        is_seq->set_value (0.0f);
        is_on->set_value (1.0f);
    }
    else if (! is_seq->is_on())
        is_seq->set_value (1.0f);
    else
        is_on->set_value (0.0f);
}

juce::String ShuffleConfig::get_value_text()
{
    // The step offset counts sixteenths: 3 reads "3/16", and zero or less reads "OFF".
    if (shows_back (shuffle))
        return step_offset->get_int_value() > 0 ? juce::String (step_offset->get_int_value()) + "/16" : "OFF";
    // Indexed by the shuffle value, so the order must match the parameter's steps: 5 reads "1/32"
    // and 9 reads "1/8". A value outside 0 to 15 falls through to "1/1".
    static const char* const texts[] = { "OFF", "1/128", "1/96", "1/64", "1/48", "1/32", "1/24", "1/16",
                                         "1/12", "1/8",  "2/8",  "3/8",  "4/8",  "5/8",  "6/8",  "7/8" };
    const int index = shuffle->get_int_value();
    return index >= 0 && index < 16 ? texts[index] : "1/1";
}

juce::StringRef ShuffleConfig::get_value_unit()
{
    return step_offset->get_int_value() > 0 || shuffle->get_int_value() > 0 ? "th" : "";
}

//==============================================================================
GlideConfig::GlideConfig (ZelindeSynthData* sd)
    : synth_data (sd), glide (sd->slot->glide), velocity_glide (sd->slot->velocity_glide_time), connect (sd->arp->connect)
{
    front_tip = slider_tip ("Define the note glide time.");
    top_tip = top_button_tip ("Binds the steps of the arpeggiator.", "Bound steps glide into each other.");
    bottom_tip = bottom_button_tip ("Switch between 'NOTE GLIDE' (front) and 'VELOCITY GLIDE' (back) dial.");
    back_tip = slider_tip ("Define the velocity glide time.");
}

juce::String GlideConfig::get_value_text()
{
    // The velocity glide is shown as its plain value, without the conversion to milliseconds that
    // the note glide gets below.
    if (shows_back (glide))
        return display_number (round_for_display (velocity_glide->get_value()));
    const double rate = synth_data->runtime_notifier->sample_rate;
    // Half the glide value in seconds, cut to whole samples and shown in milliseconds. At 44100 Hz
    // a glide of 0.25 gives 5512.5 samples, cut to 5512, which is 124.99 ms before the display
    // rounding. The sample rate must not be zero.
    return display_number (round_for_display (std::floor (rate * glide->get_value() * 0.5) / rate * 1000.0));
}

//==============================================================================
OctaveOffsetSlConfig::OctaveOffsetSlConfig (ZelindeSynthData* sd)
    : octave (sd->slot->octave_offset), program_note (sd->slot->arp_note_offset)
{
    front_tip = slider_tip ("Define the octave offset related to the current root note (e.g. pressed on the keyboard).");
    bottom_tip = bottom_button_tip ("Switch between 'OCTAVE OFFSET' (front) and 'PROGRAM NOTE' (back) dial.");
    back_tip = slider_tip ("Define the program note to easily get back to the right tune of the program by pushing "
                           "the reset button.");
}

juce::String OctaveOffsetSlConfig::get_value_text()
{
    if (shows_back (octave))
    {
        static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        // The parameter is an offset from MIDI note 60, a C: 0 gives "C" and -1 gives 59, whose
        // remainder 11 is "B". The range test also keeps negative notes away from the remainder,
        // which would be negative too and index before the table.
        const int note = program_note->get_int_value() + 60;
        return note >= 0 && note <= 127 ? names[note % 12] : "";
    }
    switch (octave->get_int_value())
    {
        case 0: return "+/-";
        case 1: return "+1";
        case 2: return "+2";
        case -1: return "-1";
        // Stands for -2 and for any value not listed above.
        default: return "-2";
    }
}

//==============================================================================
ArpStepSlConfig::ArpStepSlConfig (ZelindeSynthData* sd, int step)
    : synth_data (sd),
      tune (step >= 0 && step < sd->arp->tune.size() ? sd->arp->tune[step] : nullptr),
      velocity (step >= 0 && step < sd->arp->velocity.size() ? sd->arp->velocity[step] : nullptr),
      octave (sd->slot->octave_offset)
{
    // Steps count from 0 inside and from 1 on the panel; only the first carries the word, so step
    // 4 is simply "5". A step outside the lists leaves its parameter null, so callers should pass
    // one that exists.
    front_caption = step == 0 ? "STEP 1" : juce::String (step + 1);
    front_tip = slider_tip ("Define the note offset for this step in semitones.",
                            "The dial shows the note the step plays from the current root note.");
    bottom_tip = bottom_button_tip ("Switch between 'NOTE OFFSET' (front) and 'VELOCITY' (back) dial.");
    back_tip = slider_tip ("Define the velocity amount for this step.");
}

juce::String ArpStepSlConfig::get_value_text()
{
    if (shows_back (tune))
        return percent_text (velocity->get_value());
    const int root = synth_data->voice != nullptr ? synth_data->voice->current_note.load() : -1;
    // Sums root, step offset and octave offset, then adds one more octave: root 60 with a tune of
    // 7 and an octave of -1 gives 60 + 7 - 12 + 12 = 67.
    const int note = root + tune->get_int_value() + octave->get_int_value() * 12 + 12;
    if (note < 0 || note > 127)
        return {};
    // Uses sharps and numbers the octave of note 60 as 0, so 67 reads "G0". Notes outside the MIDI
    // range were already answered with an empty text.
    return juce::MidiMessage::getMidiNoteName (note, true, true, 0);
}

// Only the velocity side is a percentage; a note name has no unit.
juce::StringRef ArpStepSlConfig::get_value_unit() { return shows_back (tune) ? "%" : ""; }

//==============================================================================
MorphSLConfig::MorphSLConfig (ZelindeSynthData* sd, int g)
    : synth_data (sd),
      group (g),
      state (g >= 0 && g < sd->slot->morph_state.size() ? sd->slot->morph_state[g] : nullptr),
      modulated (g >= 0 && g < sd->slot->is_morph_modulated.size() ? sd->slot->is_morph_modulated[g] : nullptr)
{
    front_tip = slider_tip ("Morph between two programs, one the LEFT side and one on the RIGHT side.",
                            "MORPH OVERVIEW:\n" + juce::String::repeatedString ("-", 15)
                                + "\nOSC: the three oscillators and the FM oscillator.\n"
                                  "FILTER: the three filters with their inputs, envelopes and LFOs.\n"
                                  "FX: the equalizer and the effects.\n"
                                  "ARP: the arpeggiator steps and settings.");
    top_tip = top_button_tip ("Turns modulation by MFO (morph oscillator) on or off.");
}

bool MorphSLConfig::edits_lfo (LFOData* lfo)
{
    // Compares addresses with every morph oscillator, not just the one of this group, so each
    // morph dial answers the same for a given LFO.
    for (auto& m : synth_data->mfos)
        if (m.get() == lfo)
            return true;
    return false;
}

float MorphSLConfig::get_top_button_light()
{
    if (! modulated->is_on())
        return LIGHT_OFF;
    // While envelopes are animated and a voice exists, the light follows this group's oscillator
    // value; otherwise modulation shows as a steady light.
    if (synth_data->slot->animate_envs->is_on() && synth_data->voice != nullptr)
        return synth_data->voice->get_mfo_value (group);
    return LIGHT_ON;
}

juce::String MorphSLConfig::get_value_text() { return percent_text (state->get_value()); }

// The letter names the nearer side, while the number keeps counting from the left end: 0.3 reads
// 30 L, 0.8 reads 80 R, and the exact middle counts as L.
juce::StringRef MorphSLConfig::get_value_unit() { return state->get_value() <= 0.5f ? "L" : "R"; }
