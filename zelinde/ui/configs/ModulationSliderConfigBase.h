/*
 * Describes one dual slider to the UI that shows it: virtual getters answer which parameters the
 * front dial, the back dial and the top button edit, and which captions, tooltips, limits and
 * value texts go with them. A config has to name its front parameter; the other answers have
 * defaults that amount to a lone front slider with a static top button. Sentinel constants let a
 * getter defer to the parameter instead of giving a number of its own. round_for_display shortens
 * the numbers that configs turn into value text.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

class Parameter;
class LFOData;
class ENVData;

// What one dual slider edits and how it labels, ranges and formats its values. Every
// getter but on_top_button_clicked leaves configuration and parameters alone.
class ModulationSliderConfigBase
{
public:
    enum SliderType
    {
        VALUE_SLIDER = 0,
        MODULATION_SLIDER = 1,
        VALUE_2_SLIDER = 2,
        MODULATION_AMOUNT_SLIDER = 3
    };

    enum TopButtonMode
    {
        MODULATION_LIGHT = 0,
        SWITCH = 1,
        STATIC = 2
    };

    enum ValueTextMode
    {
        PERCENT_WHEN_SHOWN = 0,
        TEXT_WHEN_SHOWN = 1,
        TEXT_ALWAYS = 2
    };

    // Stands in for a real limit in the two minimum getters, so -99999 cannot serve as an actual
    // slider minimum.
    static constexpr int USE_PARAMETER_MINIMUM = -99999;
    static constexpr float LIGHT_FROM_PARAMETER = -3.0f;
    static constexpr float LIGHT_ON = -4.0f;
    static constexpr float LIGHT_OFF = -5.0f;

    // Virtual so that deleting a config through a base pointer also frees the strings its derived
    // class keeps.
    virtual ~ModulationSliderConfigBase() = default;

    virtual bool is_vertical_fader() { return false; }
    virtual bool edits_lfo (LFOData*) { return false; }
    virtual bool edits_envelope (ENVData*) { return false; }
    virtual bool has_transparent_background() { return false; }
    // The configs in OscFilterConfigs.h answer 0 for oscillators and 1 for the FM oscillator, and
    // keep this 2 for filters and LFOs.
    virtual int get_colour_section() { return 2; }

    virtual Parameter* get_forced_on_parameter() { return nullptr; }
    virtual Parameter* get_forced_off_parameter() { return nullptr; }
    // A juce::StringRef points at text without owning it, so an override returns a literal or a
    // string the config keeps, not a local juce::String.
    virtual juce::StringRef get_forced_on_caption() { return ""; }
    virtual juce::StringRef get_forced_off_caption() { return ""; }
    virtual juce::StringRef get_forced_on_tooltip() { return ""; }
    virtual juce::StringRef get_forced_off_tooltip() { return ""; }

    virtual int get_front_slider_type() { return VALUE_SLIDER; }
    virtual Parameter* get_front_parameter() = 0;
    virtual int get_front_minimum() { return USE_PARAMETER_MINIMUM; }
    virtual int get_back_minimum() { return USE_PARAMETER_MINIMUM; }
    virtual bool use_draggable_incdec_mode() { return false; }

    // This default fits a back parameter equal to the front one. A config with a separate second
    // parameter overrides both getters, as WAVESlConfig does with VALUE_2_SLIDER.
    virtual int get_back_slider_type() { return MODULATION_AMOUNT_SLIDER; }
    // Null: no back slider; the front parameter itself: the back edits its modulation amount.
    virtual Parameter* get_back_parameter() { return nullptr; }

    virtual int get_top_button_mode() { return STATIC; }
    virtual Parameter* get_top_button_parameter() { return nullptr; }
    virtual juce::StringRef get_top_button_caption() { return ""; }
    virtual float get_top_button_light() { return LIGHT_FROM_PARAMETER; }
    virtual bool has_custom_top_button_action() { return false; }
    virtual void on_top_button_clicked() {}

    virtual juce::StringRef get_front_caption() { return ""; }
    virtual juce::StringRef get_back_caption() { return ""; }
    virtual bool has_dynamic_front_caption() { return false; }

    virtual int get_value_text_mode() { return PERCENT_WHEN_SHOWN; }
    // Returned by value, unlike the captions, because the text is computed from the current value
    // on each call.
    virtual juce::String get_value_text() { return {}; }
    virtual juce::StringRef get_value_unit() { return ""; }
    virtual float text_to_parameter_value (float typed) { return typed; }

    virtual juce::StringRef get_front_tooltip() { return ""; }
    virtual juce::StringRef get_top_button_tooltip() { return ""; }
    virtual juce::StringRef get_bottom_button_tooltip() { return ""; }
    virtual juce::StringRef get_back_tooltip() { return ""; }
};

// Two decimals below 10, one below 100, whole numbers above (truncated after rounding).
inline double round_for_display (double x) noexcept
{
    // The range is chosen before rounding: 3.14159 gives 3.14, and 9.999 still belongs here and
    // gives 10.0.
    if (x > -10.0 && x < 10.0)
        return std::round (x * 100.0) / 100.0;
    // The bounds are exclusive, so 10 itself lands here; 45.678 gives 45.7.
    if (x > -100.0 && x < 100.0)
        return std::round (x * 10.0) / 10.0;
    return (double) (juce::int64) std::round (x);
}
