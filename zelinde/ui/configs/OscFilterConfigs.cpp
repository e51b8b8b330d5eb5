/*
 * Looks up the parameters behind the oscillator, FM, filter and LFO dials and turns their current
 * values into display text. Each constructor takes its parameters from the synth data once and
 * builds the tooltips; the getters then reuse those pointers and read live values. Dials with two
 * sides ask shows_back which one is visible and choose number and unit to match. The synth data
 * passed in must be non-null, and its fm_osc and slot must already exist for the oscillator and FM
 * configs that read them. The five filter dials share one constructor and differ in the members
 * and texts they hand to it.
 */
#include "zelinde/ui/configs/OscFilterConfigs.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/configs/ConfigTexts.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"

namespace
{
// An index the synth data does not have yields no group.
template <typename Group, size_t N>
Group* group_at (const std::unique_ptr<Group> (&groups)[N], int index) noexcept
{
    // The result is also null when the slot itself is empty. With three groups, index 2 is looked
    // up while 3 and -1 give null. The configs store such a null as their parameter, and the value
    // text getters read through it, so these need a config built for an existing index.
    return index >= 0 && index < (int) N ? groups[index].get() : nullptr;
}

juce::String percent_text (double x) { return display_number (round_for_display (x * 100.0)); }
} // namespace

//==============================================================================
WAVESlConfig::WAVESlConfig (ZelindeSynthData* sd, int i)
{
    auto* osc = group_at (sd->oscs, i);
    wave = osc != nullptr ? osc->wave : nullptr;
    fm_power = osc != nullptr ? osc->fm_power : nullptr;
    sync = osc != nullptr ? osc->sync : nullptr;
    // Index 0 gets the key sync wording, here and in the tooltip below. The button still edits the
    // sync parameter of oscillator i in both cases.
    top_caption = i == 0 ? "K-SNC" : "SYNC";
    // The index counts from zero and the caption from one: i = 2 gives WAV-3.
    front_caption = "WAV-" + juce::String (i + 1);
    front_tip = slider_tip ("Define the wave form of this oscillator.",
                            "From sine over triangle and saw to square; values between blend the neighbours.");
    top_tip = top_button_tip (i == 0 ? "Turns Key Sync for all oscillators on or off."
                                     : "OSC 2 & 3: Turns sync to OSC 1 on or off.");
    bottom_tip = bottom_button_tip ("Switch between 'WAVE FORM' (front) and 'FM MASS' (back) dial.");
    back_tip = slider_tip ("Define the mass of the FM oscillator which will be added to this oscillator.");
}

int WAVESlConfig::get_value_text_mode() { return shows_back (fm_power) ? TEXT_WHEN_SHOWN : TEXT_ALWAYS; }

juce::String WAVESlConfig::get_value_text()
{
    // The wave is shown as its raw value, the FM mass as a percentage: 0.25 gives 25. The unit
    // getter makes the same test, which keeps number and unit together.
    return shows_back (wave) ? percent_text (fm_power->get_value()) : display_number (wave->get_value());
}

juce::StringRef WAVESlConfig::get_value_unit() { return shows_back (wave) ? "%" : "wav"; }

//==============================================================================
OSCSlConfig::OSCSlConfig (ZelindeSynthData* sd, int i) : index (i)
{
    auto* osc = group_at (sd->oscs, i);
    // For index 0 the dial edits master_shift of the FM oscillator group rather than a member of
    // the oscillator, while lfo_mod below still comes from oscillator i. The header picks caption
    // and drag mode by the same i > 0 test, so the tests have to change together.
    front = i > 0 ? (osc != nullptr ? osc->octave : nullptr) : sd->fm_osc->master_shift;
    lfo_mod = osc != nullptr ? osc->is_lfo_mod : nullptr;
    animate_envs = sd->slot->animate_envs;
    if (i == 0)
    {
        front_tip = slider_tip ("Moves the phase of OSC 1.");
        top_tip = top_button_tip ("Turns phase modulation by LFO 1 (See: FILTER 1) on or off.");
        bottom_tip = bottom_button_tip ("Switch between 'OSC 1 PHASE' (front) and 'OSC TUNE' (back) dial.");
        back_tip = slider_tip ("Define the power of the phase modulation by the LFO 1 amplitude relative to the "
                               "defined phase (front).",
                               "EXAMPLE:\n--------\nPHASE at 0, MOD % at 50 and LFO 1 at its top: OSC 1 starts half a "
                               "cycle later.\n\nFORMULA:\n--------\nPHASE + MOD % * LFO 1");
    }
    else
    {
        front_tip = slider_tip ("Detune this oscillator in semitones to OSC 1.");
        top_tip = top_button_tip ("Turns tune modulation by LFO on or off.");
        bottom_tip = bottom_button_tip (
            "Switch between 'LFO PHASE-MODULATION POWER' (front) and 'LFO TUNE-MODULATION POWER' (back) dial.");
        back_tip = slider_tip ("Define the power of the tune modulation by the LFO amplitude relative to the defined "
                               "tune (front).",
                               "EXAMPLE:\n--------\nTUNE at +12, MOD % at 50 and the LFO at its top: the oscillator "
                               "plays 18 semitones above OSC 1.\n\nFORMULA:\n--------\nTUNE + (36 - TUNE) * MOD % * LFO");
    }
}

// With animation and LFO modulation both on, the light follows what the front parameter put out in
// the last block; in any other case the sentinel leaves the choice to the button's parameter. The
// null test precedes is_on because an unknown oscillator has no lfo_mod.
float OSCSlConfig::get_top_button_light()
{
    if (animate_envs->is_on() && lfo_mod != nullptr && lfo_mod->is_on())
        return front->get_runtime_info()->last_block_output;
    return LIGHT_FROM_PARAMETER;
}

juce::String OSCSlConfig::get_value_text()
{
    // Both sides read the same parameter: the back shows its modulation amount as a percentage,
    // 0.5 giving 50, and the front its unscaled value, 7.256 giving 7.26.
    return shows_back (front) ? percent_text (front->modulation) : display_number (round_for_display (front->get_value()));
}

juce::StringRef OSCSlConfig::get_value_unit() { return shows_back (front) ? "%" : "#"; }

//==============================================================================
FMFreqSlConfig::FMFreqSlConfig (ZelindeSynthData* sd)
    : multi (sd->fm_osc->fm_multi), phase (sd->fm_osc->fm_phase), sync (sd->fm_osc->sync)
{
    front_tip = slider_tip ("Detune the FM oscillator relative, upwards to the tune of OSC 1.");
    top_tip = top_button_tip ("Turns sync to OSC 1 on or off.");
    bottom_tip = bottom_button_tip ("Switch between 'FM-TUNE' (front) and 'FM-SHAPE' (back) dial.");
    back_tip = slider_tip ("Define the shape of the FM oscillator");
}

juce::String FMFreqSlConfig::get_value_text()
{
    // The back dial edits a parameter of its own, so the text reads the value of phase and not the
    // modulation amount of multi.
    if (shows_back (multi))
        return percent_text (phase->get_value());
    // A linear map used for the text alone: a value of 0 shows 2.01, 0.5 shows 5.01 and 1 shows
    // 8.01.
    return display_number (round_for_display (multi->get_value() * 6.0 + 2.01));
}

juce::StringRef FMFreqSlConfig::get_value_unit() { return shows_back (multi) ? "%" : "x"; }

//==============================================================================
FMAmountSlConfig::FMAmountSlConfig (ZelindeSynthData* sd) : swing (sd->fm_osc->fm_swing)
{
    front_tip = slider_tip ("Define the FM SWING amount.");
}

// The factor scales just the text, so a value of 0.5 gives 2.5 while the parameter keeps 0.5.
juce::String FMAmountSlConfig::get_value_text() { return display_number (round_for_display (swing->get_value() * 5.0)); }

//==============================================================================
InputSlConfig::InputSlConfig (ZelindeSynthData* sd, int f, int k) : synth_data (sd), filter (f), input (k)
{
    auto* data = group_at (sd->filters, f);
    // The bound comes from input_sustains, yet input_holds is read at the same k below, so the two
    // lists have to run in parallel. A filter or input out of range leaves both pointers null.
    const bool known = data != nullptr && k >= 0 && k < data->input_sustains.size();
    gain = known ? data->input_sustains[k] : nullptr;
    hold = known ? data->input_holds[k] : nullptr;
    front_tip = slider_tip ("Define the OSC input gain into this filter.",
                            f == 0 ? juce::String()
                                   : "Turned left the input takes the oscillator itself, turned right the output of "
                                     "the filter before.");
    top_tip = top_button_tip ("Turns modulation by an envelope for this input on or off.");
}

// Searches the input envelopes of all filters, not just the one behind this dial, so input configs
// on the same synth data agree in their answer. The match is by address, and each filter slot has
// to be filled because f is dereferenced directly.
bool InputSlConfig::edits_envelope (ENVData* env)
{
    for (auto& f : synth_data->filters)
        for (auto& e : f->input_envs)
            if (e.get() == env)
                return true;
    return false;
}

float InputSlConfig::get_top_button_light() { return envelope_switch_light (hold, gain, synth_data->slot->animate_envs); }

// The sign is kept, as it selects the source on later filters: a gain of -0.5 gives -50, and the
// unit names that source.
juce::String InputSlConfig::get_value_text() { return percent_text (gain->get_value()); }

juce::StringRef InputSlConfig::get_value_unit()
{
    static const char* const previous_filter[] = { "", "F1", "F2" };
    static const char* const oscillator[] = { "O1", "O2", "O3" };
    // On filter index 1 a gain of 0.3 reads F1 and -0.3 reads the oscillator; exactly 0 counts as
    // the previous filter. Index 0 has no filter before it, so it skips the gain and names the
    // oscillator. The range test also guards the array access.
    if (filter > 0 && filter < 3 && gain->get_value() >= 0.0f)
        return previous_filter[filter];
    // Clamping keeps the lookup inside the three names: input 1 gives O2, and anything above 2
    // gives O3.
    return oscillator[juce::jlimit (0, 2, input)];
}

//==============================================================================
FilterModulatedConfig::FilterModulatedConfig (ZelindeSynthData* sd, int f, Parameter* FilterData::*value,
                                              Parameter* FilterData::*modulation_switch, const Texts& t)
    : caption (t.caption)
{
    auto* data = group_at (sd->filters, f);
    // The member pointers say which field to read and f says from which filter, so one constructor
    // serves cutoff, resonance and the rest.
    front = data != nullptr ? data->*value : nullptr;
    modulate = data != nullptr ? data->*modulation_switch : nullptr;
    front_tip = slider_tip (t.front_summary);
    // The explicit juce::String makes this a string concatenation; two plain character pointers
    // cannot be added.
    top_tip = top_button_tip (juce::String ("Turns ") + t.modulated
                              + " modulation by ENVELOPE-LFO-MIX (MOD-MIX) on or off.");
    bottom_tip = bottom_button_tip (t.bottom_summary);
    back_tip = modulation_power_tip (t.back_summary);
}

// The braces fill Texts by position: caption, front summary, modulated value, bottom summary, back
// summary. All five are character pointers, so a swapped pair would still compile and show up only
// in the UI.
GForceSlConfig::GForceSlConfig (ZelindeSynthData* sd, int f)
    : FilterModulatedConfig (sd, f, &FilterData::distortion, &FilterData::modulate_distortion,
                             { "DIST", "Define the filter distortion power.", "filter distortion",
                               "Switch between 'DISTORTION' (front) and 'DISTORTION MODULATION POWER' (back) dial.",
                               "Define the filter distortion modulation power relative to the defined distortion (front)." })
{
}

FCutoffSLConfig::FCutoffSLConfig (ZelindeSynthData* sd, int f)
    : FilterModulatedConfig (sd, f, &FilterData::cutoff, &FilterData::modulate_cutoff,
                             { "CUTOFF", "Define the filter cutoff frequency.", "cutoff",
                               "Switch between 'CUTOFF' (front) and 'CUTOFF MODULATION POWER' (back) dial.",
                               "Define the cutoff modulation power relative to the defined cutoff (front)." })
{
}

juce::String FCutoffSLConfig::get_value_text()
{
    // The modulation amount is a fraction and not a frequency, so it bypasses the Hz conversion.
    if (shows_back (front))
        return percent_text (front->modulation);
    // Rounding comes after the conversion, so decimals depend on the frequency: 1234.4 Hz gives
    // 1234 and 82.41 Hz gives 82.4.
    return display_number (round_for_display (cutoff_value_to_hz (front->get_value())));
}

juce::StringRef FCutoffSLConfig::get_value_unit() { return shows_back (front) ? "%" : "Hz"; }

FResonanceSLConfig::FResonanceSLConfig (ZelindeSynthData* sd, int f)
    : FilterModulatedConfig (sd, f, &FilterData::resonance, &FilterData::modulate_resonance,
                             { "RESO", "Define the filter resonance (boost frequencys at the edge of the cutoff).",
                               "resonance",
                               "Switch between 'RESONANCE' (front) and 'RESONANCE MODULATION POWER' (back) dial.",
                               "Define the resonance modulation power relative to the defined resonance (front)." })
{
}

FPanSlConfig::FPanSlConfig (ZelindeSynthData* sd, int f)
    : FilterModulatedConfig (sd, f, &FilterData::pan, &FilterData::modulate_pan,
                             { "PAN", "Define the filter panorama (left and right).", "filter panorama",
                               "Switch between 'FILTER PAN' (front) and 'FILTER PAN MODULATION POWER' (back) dial.",
                               "Define the filter pan modulation power relative to the defined filter pan (front)." })
{
}

FVolumeSlConfig::FVolumeSlConfig (ZelindeSynthData* sd, int f)
    : FilterModulatedConfig (sd, f, &FilterData::output, &FilterData::modulate_output,
                             { "VOL", "Define the filter output volume.", "filter volume",
                               "Switch between 'FILTER VOLUME' (front) and 'FILTER VOLUME MODULATION POWER' (back) dial.",
                               "Define the filter volume modulation power relative to the defined filter volume (front)." })
{
}

//==============================================================================
namespace
{
// Compares addresses with the entries of sd->lfos, so an LFO held anywhere else in the synth data
// is not matched, even with equal settings.
bool is_filter_lfo (const ZelindeSynthData* sd, const LFOData* lfo) noexcept
{
    for (auto& l : sd->lfos)
        if (l.get() == lfo)
            return true;
    return false;
}
} // namespace

EnvLfoSlConfig::EnvLfoSlConfig (ZelindeSynthData* sd, int f) : synth_data (sd)
{
    auto* data = group_at (sd->filters, f);
    mix = data != nullptr ? data->adsr_lfo_mix : nullptr;
    front_tip = slider_tip ("Define the mix of filter envelope & LFO which will be used as modulator (MOD-X)).",
                            "Left: the filter envelope alone, right: the LFO alone.");
}

// True for each LFO in that array, not just one belonging to filter f, which the config does not
// remember.
bool EnvLfoSlConfig::edits_lfo (LFOData* lfo) { return is_filter_lfo (synth_data, lfo); }

LFOSlConfig::LFOSlConfig (ZelindeSynthData* sd, int l) : synth_data (sd)
{
    // The index addresses the LFO array directly; an unknown one leaves speed null.
    auto* data = group_at (sd->lfos, l);
    speed = data != nullptr ? data->speed : nullptr;
    front_tip = slider_tip ("Define the LFO speed.", "The speed follows the tempo, in note lengths per cycle.");
}

bool LFOSlConfig::edits_lfo (LFOData* lfo) { return is_filter_lfo (synth_data, lfo); }

// Passes the integer reading of the speed, since the text names a note length and not a continuous
// number.
juce::String LFOSlConfig::get_value_text() { return lfo_speed_text (speed->get_int_value()); }
