#pragma once

#include "zelinde/ui/configs/ModulationSliderConfigBase.h"

class ZelindeSynthData;

// The envelope faders serve a filter's envelope (filter 0 .. 2) or, built without a filter, the
// amp envelope.
class FAttackSlConfig : public ModulationSliderConfigBase
{
public:
    FAttackSlConfig (ZelindeSynthData* synth_data, int filter_index);
    explicit FAttackSlConfig (ZelindeSynthData* synth_data);

    bool is_vertical_fader() override { return true; }
    int get_colour_section() override { return is_amp ? 3 : 2; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "ATT"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "ms"; }
    float text_to_parameter_value (float typed) override;
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    bool is_amp;
    Parameter* front;
    juce::String front_tip;
};

class FDecaySlConfig : public ModulationSliderConfigBase
{
public:
    FDecaySlConfig (ZelindeSynthData* synth_data, int filter_index);
    explicit FDecaySlConfig (ZelindeSynthData* synth_data);

    bool is_vertical_fader() override { return true; }
    int get_colour_section() override { return is_amp ? 3 : 2; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "DEC"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    float text_to_parameter_value (float typed) override;
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    bool is_amp;
    Parameter* front;
    juce::String front_tip;
};

class FSustainSlConfig : public ModulationSliderConfigBase
{
public:
    FSustainSlConfig (ZelindeSynthData* synth_data, int filter_index);
    explicit FSustainSlConfig (ZelindeSynthData* synth_data);

    bool is_vertical_fader() override { return true; }
    int get_colour_section() override { return is_amp ? 3 : 2; }
    Parameter* get_front_parameter() override { return front; }
    int get_front_minimum() override { return 0; }
    juce::StringRef get_front_caption() override { return "SUS"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "%"; }
    float text_to_parameter_value (float typed) override { return typed / 100.0f; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    bool is_amp;
    Parameter* front;
    juce::String front_tip;
};

// The sustain time of a filter envelope; the amp envelope has none.
class FSustainTimeSlConfig : public ModulationSliderConfigBase
{
public:
    FSustainTimeSlConfig (ZelindeSynthData* synth_data, int filter_index);

    bool is_vertical_fader() override { return true; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "RETRIG"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    float text_to_parameter_value (float typed) override;
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* front;
    juce::String front_tip;
};

class FReleaseSlConfig : public ModulationSliderConfigBase
{
public:
    FReleaseSlConfig (ZelindeSynthData* synth_data, int filter_index);
    explicit FReleaseSlConfig (ZelindeSynthData* synth_data);

    bool is_vertical_fader() override { return true; }
    int get_colour_section() override { return is_amp ? 3 : 2; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "REL"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "ms"; }
    float text_to_parameter_value (float typed) override;
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    bool is_amp;
    Parameter* front;
    juce::String front_tip;
};

// Envelope slope; the amp envelope also has the velocity sensitivity behind it.
class FShapeSlConfig : public ModulationSliderConfigBase
{
public:
    FShapeSlConfig (ZelindeSynthData* synth_data, int filter_index);
    explicit FShapeSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return is_amp ? 3 : 2; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "SLOPE"; }
    juce::StringRef get_back_caption() override { return "SIVITY"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    bool is_amp;
    Parameter* front;
    Parameter* back;
    juce::String front_tip;
};

class VolumeConfig : public ModulationSliderConfigBase
{
public:
    explicit VolumeConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 4; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "VOL"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* front;
    juce::String front_tip;
};

class BypassConfig : public ModulationSliderConfigBase
{
public:
    explicit BypassConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "MIX"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* front;
    juce::String front_tip;
};

class FXDistortionSlConfig : public ModulationSliderConfigBase
{
public:
    explicit FXDistortionSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "DIST"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* front;
    juce::String front_tip;
};

// The EQ mix with the band resonance behind it.
class FColourSlConfig : public ModulationSliderConfigBase
{
public:
    explicit FColourSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "MIX"; }
    juce::StringRef get_back_caption() override { return "RESO"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    juce::String front_tip, bottom_tip, back_tip;
};

// One EQ band gain with the switch of its envelope.
class EQSlConfig : public ModulationSliderConfigBase
{
public:
    EQSlConfig (ZelindeSynthData* synth_data, int band);

    bool edits_envelope (ENVData* env) override;
    bool has_transparent_background() override { return true; }
    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_top_button_mode() override { return MODULATION_LIGHT; }
    Parameter* get_top_button_parameter() override { return hold; }
    juce::StringRef get_top_button_caption() override { return "ENV"; }
    float get_top_button_light() override;
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }

private:
    ZelindeSynthData* synth_data;
    int band;
    Parameter* front;
    Parameter* hold;
    juce::String front_tip, top_tip;
};

// Chorus amount, delay feedback and reverb mix each have a pan behind them.
class CModSlConfig : public ModulationSliderConfigBase
{
public:
    explicit CModSlConfig (ZelindeSynthData* synth_data);

    bool has_transparent_background() override { return true; }
    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "CHORUS"; }
    juce::StringRef get_back_caption() override { return "PAN"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    juce::String front_tip, bottom_tip, back_tip;
};

class DelaySlConfig : public ModulationSliderConfigBase
{
public:
    explicit DelaySlConfig (ZelindeSynthData* synth_data);

    bool has_transparent_background() override { return true; }
    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "F-BACK"; }
    juce::StringRef get_back_caption() override { return "PAN"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    juce::String front_tip, bottom_tip, back_tip;
};

class DelayReflexSlConfig : public ModulationSliderConfigBase
{
public:
    explicit DelayReflexSlConfig (ZelindeSynthData* synth_data);

    bool has_transparent_background() override { return true; }
    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    juce::StringRef get_front_caption() override { return "RFLEX"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override { return "ms"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }

private:
    Parameter* front;
    juce::String front_tip;
};

// The looper: release behind the record size; its FILL button is press-and-hold.
class DelayRecordSlConfig : public ModulationSliderConfigBase
{
public:
    explicit DelayRecordSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    int get_top_button_mode() override { return SWITCH; }
    Parameter* get_top_button_parameter() override { return record; }
    juce::StringRef get_top_button_caption() override { return top_caption; }
    juce::StringRef get_front_caption() override { return "REL"; }
    juce::StringRef get_back_caption() override { return "SIZE"; }
    // The loop-clear countdown writes on the FILL button; the refresh then keeps its text.
    void show_top_caption (const juce::String& text) { top_caption = text; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_top_button_tooltip() override { return top_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    Parameter* record;
    juce::String top_caption { "FILL" };
    juce::String front_tip, top_tip, bottom_tip, back_tip;
};

class RRoomSlConfig : public ModulationSliderConfigBase
{
public:
    explicit RRoomSlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "ROOM"; }
    juce::StringRef get_back_caption() override { return "WIDTH"; }
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    juce::String front_tip, bottom_tip, back_tip;
};

class RDrySlConfig : public ModulationSliderConfigBase
{
public:
    explicit RDrySlConfig (ZelindeSynthData* synth_data);

    int get_colour_section() override { return 3; }
    Parameter* get_front_parameter() override { return front; }
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_back_parameter() override { return back; }
    juce::StringRef get_front_caption() override { return "WET"; }
    juce::StringRef get_back_caption() override { return "PAN"; }
    int get_value_text_mode() override { return TEXT_WHEN_SHOWN; }
    juce::String get_value_text() override;
    juce::StringRef get_value_unit() override;
    juce::StringRef get_front_tooltip() override { return front_tip; }
    juce::StringRef get_bottom_button_tooltip() override { return bottom_tip; }
    juce::StringRef get_back_tooltip() override { return back_tip; }

private:
    Parameter* front;
    Parameter* back;
    juce::String front_tip, bottom_tip, back_tip;
};
