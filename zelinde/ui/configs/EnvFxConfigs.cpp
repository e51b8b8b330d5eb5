#include "zelinde/ui/configs/EnvFxConfigs.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/configs/ConfigTexts.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"

namespace
{
ENVData* filter_env (ZelindeSynthData* sd, int f) noexcept
{
    return f >= 0 && f < 3 ? sd->filters[f]->env_data.get() : nullptr;
}

juce::String envelope_tip (bool amp, const char* what)
{
    return slider_tip (juce::String ("Define the ") + (amp ? "amp" : "filter") + " envelope " + what,
                       "Click the value above the fader to type a value.");
}

juce::String ms_text (double value) { return display_number (round_for_display (env_value_to_ms (value))); }

juce::String percent_text (double x) { return display_number (round_for_display (x * 100.0)); }

// Chorus, delay and reverb show their amount in front and their pan, left or right, behind.
juce::String pan_pair_text (const Parameter* front, const Parameter* pan)
{
    return percent_text (shows_back (front) ? pan->get_value() : front->get_value());
}

juce::StringRef pan_pair_unit (const Parameter* front, const Parameter* pan)
{
    if (! shows_back (front))
        return "";
    return pan->get_value() > 0.0f ? "R" : "L";
}
} // namespace

//==============================================================================
FAttackSlConfig::FAttackSlConfig (ZelindeSynthData* sd, int f)
    : is_amp (false), front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->attack : nullptr)
{
    front_tip = envelope_tip (false, "attack time in ms.");
}

FAttackSlConfig::FAttackSlConfig (ZelindeSynthData* sd) : is_amp (true), front (sd->main_env->attack)
{
    front_tip = envelope_tip (true, "attack time in ms.");
}

juce::String FAttackSlConfig::get_value_text() { return ms_text (front->get_value()); }
float FAttackSlConfig::text_to_parameter_value (float typed) { return (float) ms_to_env_value (typed); }

//==============================================================================
FDecaySlConfig::FDecaySlConfig (ZelindeSynthData* sd, int f)
    : is_amp (false), front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->decay : nullptr)
{
    front_tip = envelope_tip (false, "decay time in ms.");
}

FDecaySlConfig::FDecaySlConfig (ZelindeSynthData* sd) : is_amp (true), front (sd->main_env->decay)
{
    front_tip = envelope_tip (true, "decay time in ms.");
}

juce::String FDecaySlConfig::get_value_text() { return front->get_value() > 0.0f ? ms_text (front->get_value()) : "OFF"; }
juce::StringRef FDecaySlConfig::get_value_unit() { return front->get_value() > 0.0f ? "ms" : ""; }
float FDecaySlConfig::text_to_parameter_value (float typed) { return (float) ms_to_env_value (typed); }

//==============================================================================
FSustainSlConfig::FSustainSlConfig (ZelindeSynthData* sd, int f)
    : is_amp (false), front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->sustain : nullptr)
{
    front_tip = envelope_tip (false, "sustain level.");
}

FSustainSlConfig::FSustainSlConfig (ZelindeSynthData* sd) : is_amp (true), front (sd->main_env->sustain)
{
    front_tip = envelope_tip (true, "sustain level.");
}

juce::String FSustainSlConfig::get_value_text() { return percent_text (front->get_value()); }

//==============================================================================
FSustainTimeSlConfig::FSustainTimeSlConfig (ZelindeSynthData* sd, int f)
    : front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->retrigger : nullptr)
{
    front_tip = slider_tip ("Define the filter envelope retrigger time in ms.",
                            "At the top (OFF) the sustain lasts as long as the note. "
                            "Click the value above the fader to type a value.");
}

juce::String FSustainTimeSlConfig::get_value_text()
{
    return front->get_value() < 1.0f ? ms_text (front->get_value()) : "OFF";
}

juce::StringRef FSustainTimeSlConfig::get_value_unit() { return front->get_value() < 1.0f ? "ms" : ""; }
float FSustainTimeSlConfig::text_to_parameter_value (float typed) { return (float) ms_to_env_value (typed); }

//==============================================================================
FReleaseSlConfig::FReleaseSlConfig (ZelindeSynthData* sd, int f)
    : is_amp (false), front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->release : nullptr)
{
    front_tip = envelope_tip (false, "release time in ms.");
}

FReleaseSlConfig::FReleaseSlConfig (ZelindeSynthData* sd) : is_amp (true), front (sd->main_env->release)
{
    front_tip = envelope_tip (true, "release time in ms.");
}

juce::String FReleaseSlConfig::get_value_text() { return ms_text (front->get_value()); }
float FReleaseSlConfig::text_to_parameter_value (float typed) { return (float) ms_to_env_value (typed); }

//==============================================================================
FShapeSlConfig::FShapeSlConfig (ZelindeSynthData* sd, int f)
    : is_amp (false), front (filter_env (sd, f) != nullptr ? filter_env (sd, f)->shape : nullptr), back (nullptr)
{
    front_tip = slider_tip ("Define the filter envelope slope.");
}

FShapeSlConfig::FShapeSlConfig (ZelindeSynthData* sd)
    : is_amp (true), front (sd->main_env->shape), back (sd->main_env->velosivity)
{
    front_tip = slider_tip ("Define the amp envelope slope.");
}

juce::String FShapeSlConfig::get_value_text()
{
    if (shows_back (front))
        return back != nullptr ? percent_text (back->get_value()) : juce::String ("0");
    return display_number (round_for_display (cutoff_value_to_hz (front->get_value())));
}

juce::StringRef FShapeSlConfig::get_value_unit() { return shows_back (front) ? "%" : "/\\"; }

//==============================================================================
VolumeConfig::VolumeConfig (ZelindeSynthData* sd) : front (sd->slot->volume)
{
    front_tip = slider_tip ("Define the final output volume.");
}

BypassConfig::BypassConfig (ZelindeSynthData* sd) : front (sd->slot->effect_bypass)
{
    front_tip = slider_tip ("Define the mix of FX output and FX input.");
}

FXDistortionSlConfig::FXDistortionSlConfig (ZelindeSynthData* sd) : front (sd->slot->distortion)
{
    front_tip = slider_tip ("Define the power of distortion effects before and after the EQ bank.");
}

FColourSlConfig::FColourSlConfig (ZelindeSynthData* sd) : front (sd->eq->mix), back (sd->slot->shape)
{
    front_tip = slider_tip ("Define the mix of EQ output and EQ input.");
    bottom_tip = bottom_button_tip ("Switch between 'EQ MIX' (front) and 'BAND RESONANCE' (back) dial.");
    back_tip = slider_tip ("Define the resonance of all band filters.");
}

//==============================================================================
EQSlConfig::EQSlConfig (ZelindeSynthData* sd, int b) : synth_data (sd), band (b)
{
    const bool known = b >= 0 && b < sd->eq->velocities.size();
    front = known ? sd->eq->velocities[b] : nullptr;
    hold = known ? sd->eq->holds[b] : nullptr;
    front_tip = slider_tip ("Define the band gain for this frequency (top caption).");
    top_tip = top_button_tip ("Turns modulation by an envelope for this band gain on or off.");
}

bool EQSlConfig::edits_envelope (ENVData* env)
{
    for (auto& e : synth_data->eq->envs)
        if (e.get() == env)
            return true;
    return false;
}

float EQSlConfig::get_top_button_light() { return envelope_switch_light (hold, front, synth_data->slot->animate_envs); }

juce::String EQSlConfig::get_value_text() { return percent_text (front->get_value()); }

//==============================================================================
CModSlConfig::CModSlConfig (ZelindeSynthData* sd) : front (sd->chorus->modulation), back (sd->chorus->pan)
{
    front_tip = slider_tip ("Define the chorus amount.");
    bottom_tip = bottom_button_tip ("Switch between 'CHORUS' (front) and 'CHORUS PAN' (back) dial.");
    back_tip = slider_tip ("Define the chorus panorama (left and right).");
}

juce::String CModSlConfig::get_value_text() { return pan_pair_text (front, back); }
juce::StringRef CModSlConfig::get_value_unit() { return pan_pair_unit (front, back); }

DelaySlConfig::DelaySlConfig (ZelindeSynthData* sd) : front (sd->slot->delay), back (sd->slot->delay_pan)
{
    front_tip = slider_tip ("Define the delay feedback.");
    bottom_tip = bottom_button_tip ("Switch between 'DELAY' (front) and 'DELAY PAN' (back) dial.");
    back_tip = slider_tip ("Define the delay panorama (left and right).");
}

juce::String DelaySlConfig::get_value_text() { return pan_pair_text (front, back); }
juce::StringRef DelaySlConfig::get_value_unit() { return pan_pair_unit (front, back); }

RDrySlConfig::RDrySlConfig (ZelindeSynthData* sd) : front (sd->reverb->dry_wet), back (sd->reverb->pan)
{
    front_tip = slider_tip ("Define the wet/dry mix of the reverb effect.");
    bottom_tip = bottom_button_tip ("Switch between 'REVERB DRY / WET' (front) and 'REVERB PAN' (back) dial.");
    back_tip = slider_tip ("Define the reverb panorama (left and right).");
}

juce::String RDrySlConfig::get_value_text() { return pan_pair_text (front, back); }
juce::StringRef RDrySlConfig::get_value_unit() { return pan_pair_unit (front, back); }

//==============================================================================
DelayReflexSlConfig::DelayReflexSlConfig (ZelindeSynthData* sd) : front (sd->slot->delay_reflexion)
{
    front_tip = slider_tip ("Define the delay reflexion time.", "In note lengths of the current tempo.");
}

juce::String DelayReflexSlConfig::get_value_text() { return delay_division_text (front->get_int_value()); }

DelayRecordSlConfig::DelayRecordSlConfig (ZelindeSynthData* sd)
    : front (sd->slot->record_release), back (sd->slot->record_size), record (sd->slot->record)
{
    front_tip = slider_tip ("Define the record volume of the looper effect.");
    top_tip = top_button_tip ("Enable this button to fill the loop buffer with the signal after the delay effect.",
                              "Hold the button down to clear the loop buffer.");
    bottom_tip =
        bottom_button_tip ("Switch between 'RELEASE or FEEDBACK' (front) and 'RECORD SIZE' (back) dial.");
    back_tip = slider_tip (
        "Define in which of the four bars of the loop buffer you like to write the signal. By default the slider is "
        "set to 1/1 and that means that you write in all the four bars of the buffer at the same time. If you set it "
        "to 2/1 you will only write in every second buffer and 4/1 will only write in one of the four bars of the "
        "buffer.");
}

juce::String DelayRecordSlConfig::get_value_text()
{
    if (shows_back (front))
        return delay_division_text (back->get_int_value());
    return percent_text (front->get_value());
}

RRoomSlConfig::RRoomSlConfig (ZelindeSynthData* sd) : front (sd->reverb->room), back (sd->reverb->width)
{
    front_tip = slider_tip ("Define the room of the reverb effect.");
    bottom_tip = bottom_button_tip ("Switch between 'REVERB ROOM' (front) and 'REVERB WIDTH' (back) dial.");
    back_tip = slider_tip ("Define the width of the reverb effect.");
}
