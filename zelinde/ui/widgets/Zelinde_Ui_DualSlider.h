#pragma once

#include "zelinde/ui/configs/ModulationSliderConfigBase.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSliderParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Parameter;
class ZelindeAudioProcessor;
struct SectionColours;

// The editor's two-layer control on a 60 x 130 design grid: a front slider, an optional back
// slider (a second value or the front's modulation amount), a top button, a bottom button that
// switches layers, and two labels. Its configuration decides what each element does; which
// layer shows is the front parameter's MIDI-control view flag, shared with MIDI feedback.
class Zelinde_Ui_DualSlider : public juce::Component,
                              public Zelinde_Ui_Refreshable,
                              public juce::Button::Listener,
                              public juce::Slider::Listener,
                              public juce::Label::Listener
{
public:
    // Takes ownership of the configuration.
    Zelinde_Ui_DualSlider (Zelinde_Ui_Refresher* refresher, ModulationSliderConfigBase* config);
    ~Zelinde_Ui_DualSlider() override;

    void refresh() override;
    void show_front_or_back();
    void update_return_markers();
    void set_show_back (bool show);
    bool is_showing_back() const;
    EventButton* get_top_button() const noexcept { return top_button.get(); }

    void on_top_button_enter();
    void on_top_button_exit (const juce::MouseEvent& e);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    bool forced_repaint = false;
    ZelindeAudioProcessor* processor;
    const float design_width = 60.0f;
    const float design_height = 130.0f;
    std::unique_ptr<ModulationSliderConfigBase> config;
    SectionColours* colour_set = nullptr;
    Parameter* front_parameter = nullptr;
    Parameter* modulation_parameter = nullptr;
    Parameter* back_parameter = nullptr;
    int top_button_mode = ModulationSliderConfigBase::STATIC;
    Parameter* top_button_parameter = nullptr;
    Parameter* forced_on_parameter = nullptr;
    Parameter* forced_off_parameter = nullptr;
    bool mouse_is_over = false;
    bool values_shown = false;

    std::unique_ptr<BottomButton> bottom_button;
    std::unique_ptr<Left2MiddleSlider> back_slider;
    std::unique_ptr<Labels> bottom_label;
    std::unique_ptr<EventButton> top_button;
    std::unique_ptr<SnapSlider> front_slider;
    std::unique_ptr<Labels> top_label;

private:
    void setup_sub_controls();
    bool midi_learn_active() const;
    bool is_hovered() const;
    int host_index_of (juce::Slider* slider) const;
    void refresh_top_button();
    void refresh_slider_positions();
    bool refresh_value_texts (bool show);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_DualSlider)
};
