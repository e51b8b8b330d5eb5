#pragma once

#include "zelinde/core/dsp/ScopeRings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ZelindeSynthData;
class UiLookAndFeel;
class Parameter;

// The oscilloscope: up to twelve of the voice's signals as overlaid traces, triggered on the
// cycle starts of oscillator 1. The voice fills the rings (its ScopeRings base) on the audio
// thread while the processor holds this panel; paint reads them without a lock.
class Zelinde_Ui_AmpPainter : public juce::Timer,
                              public juce::Slider::Listener,
                              public juce::Button::Listener,
                              public juce::Component,
                              public ScopeRings
{
public:
    Zelinde_Ui_AmpPainter (ZelindeSynthData* synth_data, UiLookAndFeel* look_and_feel);
    ~Zelinde_Ui_AmpPainter() override;

    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void update_buttons();
    // The samples drawn at the current "osci_show_range" and sample rate.
    int shown_samples() const;
    // The ring index after which the trace starts: the nearest cycle start at or before the
    // newest sample minus the drawn length.
    int find_trigger (int shown) const;
    static void draw_wave (juce::Graphics& g, int start, int ring_size, float pixels_per_sample, float x0, int centre,
                           int amplitude, juce::Colour colour, const EndlessBuffer::Ring& ring, int count);
    static juce::Colour with_alpha (juce::Colour colour, float alpha) noexcept;

    // A switch button with the trace it shows and the colour it takes while the trace is on.
    struct Switch
    {
        juce::TextButton* button;
        Parameter* parameter;
        int on_set;
        int on_colour_id;
    };
    // In the order the buttons are refreshed: OSC1..3, F1..F3 OUT, F1..F3 X-MOD, EQ, MAIN, AMP ENV.
    std::array<Switch, 12> switches() const;

    static constexpr float design_width = 1465.0f;
    static constexpr float design_height = 180.0f;

    ZelindeSynthData* synth_data;
    UiLookAndFeel* look_and_feel;
    bool is_painting = false;
    std::unique_ptr<juce::Component> screen;
    std::unique_ptr<juce::Slider> time_slider;
    std::unique_ptr<juce::TextButton> osc_1_button, osc_2_button, osc_3_button, eq_button, out_button,
        filter_1_button, filter_2_button, filter_3_button, filter_mod_1_button, filter_mod_2_button,
        filter_mod_3_button, amp_env_button;
    juce::Path left_arrow, right_arrow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_AmpPainter)
};
