/*
 * Declares the slider configs for the oscillator, FM oscillator, filter and LFO dials. Each one
 * fixes its parameters at construction and then answers the queries of ModulationSliderConfigBase,
 * mostly by returning a stored pointer or string. Two patterns recur for the back dial: it edits
 * either a second parameter, marked VALUE_2_SLIDER, or the modulation amount of the front
 * parameter, in which case both getters return the same pointer. Configs without a back parameter
 * show a front dial alone. The parameters are borrowed from the synth data, which therefore has to
 * outlive the configs.
 */
#pragma once

#include "zelinde/ui/configs/ModulationSliderConfigBase.h"

class ZelindeSynthData;
// A forward declaration is enough even for the pointers to members taken by FilterModulatedConfig;
// the full type is needed only where they are applied.
class FilterData;

// Oscillator wave and FM mass.
class WAVESlConfig : public ModulationSliderConfigBase
{
public:
    // osc_index counts from zero; 0 selects the key sync wording for the top button.
    WAVESlConfig (ZelindeSynthData* synth_data, int osc_index);

    int get_colour_section() override { return 0; }
    Parameter* get_front_parameter() override { return wave; }
    bool use_draggable_incdec_mode() override { return true; }
    // The back dial edits fm_power, a parameter of its own, so the default modulation amount type
    // would not fit.
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return fm_power; }
    int get_top_button_mode() override { return SWITCH; }
    // The button acts on this parameter directly, which is why its mode is SWITCH and not
    // MODULATION_LIGHT.
    Parameter* get_top_button_parameter() override { return sync; }
    juce::StringRef get_top_button_caption() override { return top_caption; }
    juce::StringRef get_front_caption() override { return front_caption; }
    juce::StringRef get_back_caption() override { return "FM"; }
    int get_value_text_mode() override;
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    // Null when the oscillator index is unknown. The pointers are set once and not looked up
    // again.
    Parameter* wave;
    Parameter* fm_power;
    Parameter* sync;
    // Kept as members because the getters hand out references into them; changing one would
    // invalidate a juce::StringRef a caller still holds.
    juce::String top_caption, front_caption, front_tip, top_tip, bottom_tip, back_tip;
};

// Oscillator tune (oscillators 2 and 3) or the phase of oscillator 1, with LFO modulation.
class OSCSlConfig : public ModulationSliderConfigBase
{
public:
    OSCSlConfig (ZelindeSynthData* synth_data, int osc_index);

    int get_colour_section() override { return 0; }
    Parameter* get_front_parameter() override { return front; }
    // Tune on oscillators 2 and 3 uses the inc/dec drag; the phase dial of oscillator 1 does not.
    bool use_draggable_incdec_mode() override { return index > 0; }
    // Returning the front parameter again makes the back dial edit its modulation amount, which
    // matches the inherited back slider type.
    Parameter* get_back_parameter() override { return front; }
    int get_top_button_mode() override { return MODULATION_LIGHT; }
    Parameter* get_top_button_parameter() override { return lfo_mod; }
    juce::StringRef get_top_button_caption() override { return "MOD-L"; }
    float get_top_button_light() override;
    juce::StringRef get_front_caption() override { return index > 0 ? "TUNE" : "PHASE"; }
    juce::StringRef get_back_caption() override { return "MOD %"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    // Kept after construction because caption and drag mode depend on it; 0 means the phase dial.
    int index;
    Parameter* front;
    Parameter* lfo_mod;
    // Shared switch from the slot, not from the oscillator: while it is off, the button light
    // ignores the live output.
    Parameter* animate_envs;
    juce::String front_tip, top_tip, bottom_tip, back_tip;
};

// Tune of the FM oscillator in front and its shape behind. These are two independent parameters,
// so no modulation amount is involved and the top button is a plain sync switch.
class FMFreqSlConfig : public ModulationSliderConfigBase
{
public:
    explicit FMFreqSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 1; }
    Parameter* get_front_parameter() override { return multi; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return phase; }
    int get_top_button_mode() override { return SWITCH; }
    Parameter* get_top_button_parameter() override { return sync; }
    juce::StringRef get_top_button_caption() override { return "SYNC"; }
    juce::StringRef get_front_caption() override { return "TUNE"; }
    juce::StringRef get_back_caption() override { return "SHAPE"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* multi;
    Parameter* phase;
    Parameter* sync;
    juce::String front_tip, top_tip, bottom_tip, back_tip;
};

// A front dial alone: with no back parameter there is no second side, so the text and the fixed
// unit need no shows_back test.
class FMAmountSlConfig : public ModulationSliderConfigBase
{
public:
    explicit FMAmountSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 1; }
    Parameter* get_front_parameter() override { return swing; }
    juce::StringRef get_front_caption() override { return "SWING"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "hz"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* swing;
    juce::String front_tip;
};

// One oscillator input of a filter, with the switch of its envelope.
class InputSlConfig : public ModulationSliderConfigBase
{
public:
    InputSlConfig (ZelindeSynthData* synth_data, int filter_index, int input_index);

    // Answers for the input envelopes of all filters, not just for the input shown here.
    bool edits_envelope (ENVData* env) override;
    bool has_transparent_background() override { return true; }
    Parameter* get_front_parameter() override { return gain; }
    // Negative gain selects the oscillator over the previous filter, a choice the first filter
    // does not have. Its dial therefore starts at 0, while later filters use the full range of the
    // parameter.
    int get_front_minimum() override { return filter == 0 ? 0 : USE_PARAMETER_MINIMUM; }
    int get_top_button_mode() override { return MODULATION_LIGHT; }
    Parameter* get_top_button_parameter() override { return hold; }
    juce::StringRef get_top_button_caption() override { return "ENV"; }
    float get_top_button_light() override;
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }

private:
    // Kept beyond construction because edits_envelope walks the filters on each call and the light
    // reads the slot's animation switch.
    ZelindeSynthData* synth_data;
    int filter, input;
    // Null, like hold, when the filter or the input does not exist.
    Parameter* gain;
    Parameter* hold;
    juce::String front_tip, top_tip;
};

// A filter value with its modulation power behind it and the MOD-X switch on top; the five
// filter dials differ only in their parameter and texts.
class FilterModulatedConfig : public ModulationSliderConfigBase
{
public:
    Parameter* get_front_parameter() override { return front; }
    Parameter* get_back_parameter() override { return front; }
    int get_top_button_mode() override { return MODULATION_LIGHT; }
    Parameter* get_top_button_parameter() override { return modulate; }
    juce::StringRef get_top_button_caption() override { return "MOD-X"; }
    juce::StringRef get_front_caption() override { return caption; }
    juce::StringRef get_back_caption() override { return "MOD %"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

protected:
    // Passed as a temporary by the derived constructors. The summaries are copied into tooltip
    // strings, but caption is kept as a bare pointer and so has to be a literal or other lasting
    // text.
    struct Texts
    {
        const char* caption;
        const char* front_summary;
        const char* modulated; // what the MOD-X switch modulates, in its tooltip
        const char* bottom_summary;
        const char* back_summary;
    };
    // The value and its switch of filter f, by member.
    FilterModulatedConfig (ZelindeSynthData* synth_data, int filter_index, Parameter* FilterData::*value,
                           Parameter* FilterData::*modulation_switch, const Texts& texts);

    // Serves both dials: its value is the front, its modulation amount the back.
    Parameter* front;
    Parameter* modulate;
    // Borrowed from Texts, not copied.
    const char* caption;
    juce::String front_tip, top_tip, bottom_tip, back_tip;
};

// Distortion dial. It adds only its member pointers and texts, so the value display is the
// inherited percent mode.
class GForceSlConfig : public FilterModulatedConfig
{
public:
    GForceSlConfig (ZelindeSynthData* synth_data, int filter_index);
};

// Of the five filter dials, the one with its own value text: cutoff reads in Hz on the front and
// in percent on the back, so text and unit both have to follow the visible side.
class FCutoffSLConfig : public FilterModulatedConfig
{
public:
    FCutoffSLConfig (ZelindeSynthData* synth_data, int filter_index);

    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
};

// Resonance dial, with the shared behaviour and the inherited percent display.
class FResonanceSLConfig : public FilterModulatedConfig
{
public:
    FResonanceSLConfig (ZelindeSynthData* synth_data, int filter_index);
};

// Pan dial; left and right get no text of their own, as the inherited percent display is kept.
class FPanSlConfig : public FilterModulatedConfig
{
public:
    FPanSlConfig (ZelindeSynthData* synth_data, int filter_index);
};

// Output volume dial, shown in percent like the other inherited displays and not in decibels.
class FVolumeSlConfig : public FilterModulatedConfig
{
public:
    FVolumeSlConfig (ZelindeSynthData* synth_data, int filter_index);
};

// The mix of filter envelope and LFO that modulates a filter.
class EnvLfoSlConfig : public ModulationSliderConfigBase
{
public:
    EnvLfoSlConfig (ZelindeSynthData* synth_data, int filter_index);

    // Claims any LFO in the synth data's LFO array, so it does not tell which filter's mix is
    // meant.
    bool edits_lfo (LFOData* lfo) override;
    bool has_transparent_background() override { return true; }
    Parameter* get_front_parameter() override { return mix; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    // Needed after construction, since edits_lfo searches the LFO array on each call.
    ZelindeSynthData* synth_data;
    Parameter* mix;
    juce::String front_tip;
};

// Speed of one LFO, without a back dial or a top button parameter. edits_lfo gives the same answer
// as in EnvLfoSlConfig, because both use one search over the LFO array.
class LFOSlConfig : public ModulationSliderConfigBase
{
public:
    LFOSlConfig (ZelindeSynthData* synth_data, int lfo_index);

    bool edits_lfo (LFOData* lfo) override;
    bool has_transparent_background() override { return true; }
    Parameter* get_front_parameter() override { return speed; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    // A constant unit works here because the dial has a single side; it completes the note length
    // returned by get_value_text.
    juce::StringRef get_value_unit() override { return "th"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    ZelindeSynthData* synth_data;
    Parameter* speed;
    juce::String front_tip;
};
