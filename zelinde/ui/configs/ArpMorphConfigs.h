#pragma once

#include "zelinde/ui/configs/ModulationSliderConfigBase.h"

class ZelindeSynthData;

// Internal tempo with the fine step offset behind it; the caption shows the tempo that plays.
class BPMSlConfig : public ModulationSliderConfigBase
{
public:
    explicit BPMSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 5; }
    Parameter* get_front_parameter() override { return speed; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return fine_offset; }
    int get_top_button_mode() override { return SWITCH; }
    Parameter* get_top_button_parameter() override { return sync; }
    juce::StringRef get_top_button_caption() override { return "SYNC"; }
    juce::StringRef get_front_caption() override;
    juce::StringRef get_back_caption() override { return "OFFSET"; }
    bool has_dynamic_front_caption() override;
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    ZelindeSynthData* synth_data;
    Parameter* speed;
    Parameter* fine_offset;
    Parameter* sync;
    juce::String caption, front_tip, top_tip, bottom_tip, back_tip;
};

class SpeedMultiSlConfig : public ModulationSliderConfigBase
{
public:
    explicit SpeedMultiSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 5; }
    Parameter* get_front_parameter() override { return multi; }
    juce::StringRef get_front_caption() override;
    bool has_dynamic_front_caption() override { return true; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "BPM"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* multi;
    Parameter* speed;
    juce::String caption, front_tip;
};

// Shuffle with the step offset behind it; the top button runs the arpeggiator.
class ShuffleConfig : public ModulationSliderConfigBase
{
public:
    explicit ShuffleConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 5; }
    Parameter* get_forced_on_parameter() override { return forced_on; }
    Parameter* get_forced_off_parameter() override { return forced_off; }
    juce::StringRef get_forced_on_caption() override { return "FORCED ON"; }
    juce::StringRef get_forced_off_caption() override { return "FORCED OFF"; }
    juce::StringRef get_forced_on_tooltip() override { return forced_on_tip; }
    juce::StringRef get_forced_off_tooltip() override { return forced_off_tip; }
    Parameter* get_front_parameter() override { return shuffle; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return step_offset; }
    int get_top_button_mode() override { return SWITCH; }
    Parameter* get_top_button_parameter() override { return is_on; }
    juce::StringRef get_top_button_caption() override;
    bool has_custom_top_button_action() override { return true; }
    void on_top_button_clicked() override;
    juce::StringRef get_front_caption() override { return "SHUFL"; }
    juce::StringRef get_back_caption() override { return "OFFSET"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* shuffle;
    Parameter* step_offset;
    Parameter* is_on;
    Parameter* is_seq;
    Parameter* forced_on;
    Parameter* forced_off;
    juce::String front_tip, top_tip, bottom_tip, back_tip, forced_on_tip, forced_off_tip;
};

class GlideConfig : public ModulationSliderConfigBase
{
public:
    explicit GlideConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 5; }
    Parameter* get_front_parameter() override { return glide; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return velocity_glide; }
    int get_top_button_mode() override { return SWITCH; }
    Parameter* get_top_button_parameter() override { return connect; }
    juce::StringRef get_top_button_caption() override { return "LEGAT"; }
    juce::StringRef get_front_caption() override { return "NOTE"; }
    juce::StringRef get_back_caption() override { return "VELO"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "ms"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    ZelindeSynthData* synth_data;
    Parameter* glide;
    Parameter* velocity_glide;
    Parameter* connect;
    juce::String front_tip, top_tip, bottom_tip, back_tip;
};

class OctaveOffsetSlConfig : public ModulationSliderConfigBase
{
public:
    explicit OctaveOffsetSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 5; }
    Parameter* get_front_parameter() override { return octave; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return program_note; }
    juce::StringRef get_front_caption() override { return "OCT"; }
    juce::StringRef get_back_caption() override { return "P-NOTE"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* octave;
    Parameter* program_note;
    juce::String front_tip, bottom_tip, back_tip;
};

// One arpeggiator step: its note offset, named as the note it plays, with its velocity behind.
class ArpStepSlConfig : public ModulationSliderConfigBase
{
public:
    ArpStepSlConfig (ZelindeSynthData* synth_data, int step);

    int get_colour_section() override { return 5; }
    Parameter* get_front_parameter() override { return tune; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return velocity; }
    juce::StringRef get_front_caption() override { return front_caption; }
    juce::StringRef get_back_caption() override { return "VELO"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    ZelindeSynthData* synth_data;
    Parameter* tune;
    Parameter* velocity;
    Parameter* octave;
    juce::String front_caption, front_tip, bottom_tip, back_tip;
};

// The blend between the left and right source of one morph group.
class MorphSLConfig : public ModulationSliderConfigBase
{
public:
    MorphSLConfig (ZelindeSynthData* synth_data, int group);

    bool edits_lfo (LFOData* lfo) override;
    bool has_transparent_background() override { return true; }
    int get_colour_section() override { return 6; }
    Parameter* get_front_parameter() override { return state; }
    int get_top_button_mode() override { return MODULATION_LIGHT; }
    Parameter* get_top_button_parameter() override { return modulated; }
    juce::StringRef get_top_button_caption() override { return "MFO"; }
    float get_top_button_light() override;
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }

private:
    ZelindeSynthData* synth_data;
    int group;
    Parameter* state;
    Parameter* modulated;
    juce::String front_tip, top_tip;
};
