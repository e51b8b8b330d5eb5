#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class UiLookAndFeel;
class Zelinde_Ui_DragPad;

// The morph editor strip over the keyboard: per morph group a LEFT and a RIGHT source picked
// from banks A to D or set from the current sound, the morph pad and the morph motor time.
class Zelinde_Ui_MorphConfig : public juce::Component,
                               public Zelinde_Ui_Refreshable,
                               public juce::ComboBox::Listener,
                               public juce::Button::Listener,
                               public juce::Slider::Listener
{
public:
    Zelinde_Ui_MorphConfig (Zelinde_Ui_Refresher* refresher, UiLookAndFeel* look_and_feel);
    ~Zelinde_Ui_MorphConfig() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void refresh() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    void rebuild_program_menus();

    // "250@ms", "1.1@s", "20@s": the knob's value text for a motor time in ms.
    static juce::String motor_time_text (int ms);

    // Morph groups in source order, and the first letters of the banks offered.
    static constexpr int num_groups = 4;
    static constexpr int num_offered_banks = 4;

    const float design_width = 1465.0f;
    const float design_height = 180.0f;
    int last_program_index = -1;
    // Right OSC, FILTER, FX, ARP, then left OSC, FILTER, FX, ARP: entry k serves group k mod 4.
    juce::Array<juce::ComboBox*> program_combos;
    juce::Array<int> bank_first_ids;

    std::unique_ptr<juce::Label> filter_corner_label;
    std::unique_ptr<juce::Label> fx_corner_label;
    std::unique_ptr<juce::Label> arp_corner_label;
    std::unique_ptr<juce::Label> osc_corner_label;
    std::unique_ptr<juce::Label> all_centre_label;
    std::unique_ptr<juce::ComboBox> osc_right_combo;
    std::unique_ptr<juce::ComboBox> filter_right_combo;
    std::unique_ptr<juce::ComboBox> fx_right_combo;
    std::unique_ptr<juce::ComboBox> arp_right_combo;
    std::unique_ptr<juce::ComboBox> osc_left_combo;
    std::unique_ptr<juce::ComboBox> filter_left_combo;
    std::unique_ptr<juce::ComboBox> fx_left_combo;
    std::unique_ptr<juce::ComboBox> arp_left_combo;
    std::unique_ptr<juce::Label> osc_left_label;
    std::unique_ptr<juce::TextButton> osc_set_both_button;
    std::unique_ptr<juce::Label> osc_title_label;
    std::unique_ptr<juce::Label> filter_title_label;
    std::unique_ptr<juce::Label> fx_title_label;
    std::unique_ptr<juce::Label> arp_title_label;
    std::unique_ptr<juce::Label> osc_right_label;
    std::unique_ptr<juce::Label> pad_title_label;
    std::unique_ptr<juce::Label> double_click_label;
    std::unique_ptr<juce::Label> osc_both_label;
    std::unique_ptr<juce::TextButton> filter_set_both_button;
    std::unique_ptr<juce::Label> filter_left_label;
    std::unique_ptr<juce::Label> filter_right_label;
    std::unique_ptr<juce::Label> filter_both_label;
    std::unique_ptr<juce::TextButton> fx_set_both_button;
    std::unique_ptr<juce::Label> fx_left_label;
    std::unique_ptr<juce::Label> fx_right_label;
    std::unique_ptr<juce::Label> fx_both_label;
    std::unique_ptr<juce::TextButton> arp_set_both_button;
    std::unique_ptr<juce::Label> arp_left_label;
    std::unique_ptr<juce::Label> arp_right_label;
    std::unique_ptr<juce::Label> arp_both_label;
    std::unique_ptr<juce::Slider> motor_time_slider;
    std::unique_ptr<juce::Label> motor_time_label;
    std::unique_ptr<juce::TextButton> osc_set_right_button;
    std::unique_ptr<juce::TextButton> osc_set_left_button;
    std::unique_ptr<juce::TextButton> filter_set_right_button;
    std::unique_ptr<juce::TextButton> filter_set_left_button;
    std::unique_ptr<juce::TextButton> fx_set_right_button;
    std::unique_ptr<juce::TextButton> fx_set_left_button;
    std::unique_ptr<juce::TextButton> arp_set_right_button;
    std::unique_ptr<juce::TextButton> arp_set_left_button;
    std::unique_ptr<Zelinde_Ui_DragPad> drag_pad;

private:
    // One group's column: where it stands and what its children are.
    struct Column
    {
        int group;
        float x0;
        int colour_set;
        juce::Label* title;
        juce::Label* left_label;
        juce::Label* right_label;
        juce::Label* both_label;
        juce::ComboBox* left_combo;
        juce::ComboBox* right_combo;
        juce::TextButton* set_left;
        juce::TextButton* set_right;
        juce::TextButton* set_both;
    };
    std::vector<Column> columns() const;
    // Every child with its design bounds, in member order.
    std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> layout() const;
    // The bank program lists the pickers were last filled from.
    juce::Array<juce::StringArray> shown_bank_programs;

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_MorphConfig)
};
