/*
 * Declares one component that listens to its own combo box, buttons and labels and is also polled
 * through refresh(). What ties the callbacks together is a selection: a colour set, an element id
 * within it and a pointer to the single colour being edited. Two pairs of lookups translate
 * between buttons and set numbers or element ids in both directions, so a click can become a
 * selection and a selection can lead back to its button. The child widgets are owned here, while
 * the colours and the main window are only pointed to.
 */
#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

struct SectionColours;
class CreditsPoper;
class Zelinde_Ui_Mainwindow;

// The setup strip: the animation and tooltip switches, the colour theme editor (section,
// element, colour), the theme list with SAVE and SAVE AS, and the about box. It edits the
// shared look-and-feel's colour sets in place; a refresher tick writes the selector's colour.
class Zelinde_Ui_GlobalSettings : public juce::Component,
                                  public Zelinde_Ui_Refreshable,
                                  public juce::ComboBox::Listener,
                                  public juce::Button::Listener,
                                  public juce::Label::Listener
{
public:
    Zelinde_Ui_GlobalSettings (Zelinde_Ui_Refresher* refresher, Zelinde_Ui_Mainwindow* owner);
    // Has to be defined where CreditsPoper is a complete type: it is only forward declared here,
    // and unique_ptr needs the full class to delete it.
    ~Zelinde_Ui_GlobalSettings() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void refresh() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;

    void select_element (int colour_id);
    void update_theme_list();

    // The theme a text of the list box names: a missing theme's "MISS: " mark is not part of it.
    static juce::String theme_name_of_text (const juce::String& text);
    // Six characters, the trailing space included, so the text "MISS: Dark" stands for the theme
    // "Dark".
    static constexpr const char* missing_prefix = "MISS: ";
    static constexpr const char* missing_original_name = "SAVED AS - MISSING ORIGINAL";

    // Points at a set instead of holding a copy, so an edit reaches the panels that read the same
    // set when they next paint. Neither this pointer nor owner has an initialiser, so the
    // constructor must set both before they are read.
    SectionColours* current_colour_set;
    Zelinde_Ui_Mainwindow* owner;
    bool is_busy = false;
    // The design size is kept as floats so that dividing an integer component size by it keeps the
    // fraction.
    float design_width = 1465.0f;
    float design_height = 180.0f;
    // Opaque white in JUCE's alpha-first order, so there is a valid colour here before anything
    // has been copied.
    juce::uint32 colour_clipboard = 0xffffffff;
    bool force_refresh = true;
    // Not owned, and null until an element has been chosen, so it needs a null check before use.
    juce::uint32* edited_colour = nullptr;
    juce::uint32 last_colour = 0;
    // An id from the 6 to 19 range of element_button, starting at the first one that has a button.
    int current_element = 6;

    std::unique_ptr<juce::Label> trademark_label;
    std::unique_ptr<juce::Label> motto_label;
    std::unique_ptr<juce::Label> maker_label;
    std::unique_ptr<juce::ImageButton> format_logo;
    std::unique_ptr<juce::TextButton> background_section_button;
    std::unique_ptr<juce::TextButton> section_bg_colour_button;
    std::unique_ptr<juce::Label> buttons_label;
    std::unique_ptr<juce::Label> sliders_label;
    std::unique_ptr<juce::Label> section_label;
    std::unique_ptr<juce::Label> cpu_label;
    std::unique_ptr<juce::Label> cpu_usage_label;
    std::unique_ptr<juce::Label> ani_env_label;
    std::unique_ptr<juce::ToggleButton> ani_env_toggle;
    std::unique_ptr<juce::Label> tooltips_label;
    std::unique_ptr<juce::ToggleButton> tooltips_toggle;
    std::unique_ptr<juce::Label> misc_label;
    std::unique_ptr<juce::TextButton> button_on_colour_button;
    std::unique_ptr<juce::TextButton> front_slider_colour_button;
    std::unique_ptr<juce::TextButton> back_slider_colour_button;
    std::unique_ptr<juce::TextButton> mod_slider_colour_button;
    std::unique_ptr<juce::TextButton> button_on_font_colour_button;
    std::unique_ptr<juce::TextButton> section_font_colour_button;
    std::unique_ptr<juce::Label> audio_cpu_label;
    std::unique_ptr<juce::TextButton> save_button;
    std::unique_ptr<juce::TextButton> save_as_button;
    std::unique_ptr<juce::Label> ani_morph_label;
    std::unique_ptr<juce::ToggleButton> ani_morph_toggle;
    std::unique_ptr<juce::TextButton> filter_section_button;
    std::unique_ptr<juce::TextButton> fm_section_button;
    std::unique_ptr<juce::TextButton> fx_eq_section_button;
    std::unique_ptr<juce::TextButton> arp_section_button;
    std::unique_ptr<juce::TextButton> morph_section_button;
    std::unique_ptr<juce::TextButton> master_section_button;
    std::unique_ptr<juce::TextButton> osc_section_button;
    std::unique_ptr<juce::TextButton> copy_colour_button;
    std::unique_ptr<juce::TextButton> paste_colour_button;
    std::unique_ptr<juce::TextButton> button_off_colour_button;
    std::unique_ptr<juce::TextButton> button_off_font_colour_button;
    std::unique_ptr<juce::TextButton> slider_bg_colour_button;
    std::unique_ptr<juce::TextButton> delete_button;
    std::unique_ptr<juce::Label> for_all_label;
    std::unique_ptr<juce::ToggleButton> for_all_toggle;
    std::unique_ptr<juce::TextButton> copy_section_button;
    std::unique_ptr<juce::TextButton> paste_section_button;
    std::unique_ptr<juce::TextButton> slider_disabled_colour_button;
    std::unique_ptr<juce::Label> section_name_label;
    std::unique_ptr<juce::Label> element_name_label;
    // ColourSelector comes from juce_gui_extra, which is why this header includes that module and
    // not just juce_gui_basics.
    std::unique_ptr<juce::ColourSelector> colour_selector;
    std::unique_ptr<juce::Label> colour_selector_label;
    std::unique_ptr<juce::Label> themes_label;
    std::unique_ptr<juce::ComboBox> themes_combo;
    std::unique_ptr<juce::Label> hex_code_label;
    std::unique_ptr<juce::TextButton> oszi_1_colour_button;
    std::unique_ptr<juce::TextButton> oszi_2_colour_button;
    std::unique_ptr<juce::TextButton> oszi_3_colour_button;
    std::unique_ptr<juce::TextButton> section_marker;
    std::unique_ptr<juce::TextButton> element_marker;
    std::unique_ptr<CreditsPoper> credits_poper;
    std::unique_ptr<juce::TextButton> close_button;

    // The element button of a colour id 6..19 (null for others), and the id of a button (-1).
    juce::TextButton* element_button (int colour_id) const;
    // The -1 lies outside 6 to 19, so it can't be mistaken for an element.
    int element_of_button (juce::Button* button) const;
    // The section button of a set number (5 and unknown numbers: ARP), and the set of a button (-1).
    juce::TextButton* section_button (int set) const;
    // Compare the result with -1 and don't test it for zero, as 0 is a real set number. The way
    // back is not symmetric: section_button falls back to ARP for an unknown number, whereas
    // element_button gives null.
    int section_of_button (juce::Button* button) const;
    static juce::String element_heading (int colour_id);
    static juce::String section_heading (int set);
    // Drawn here: the format's logo for the about box.
    static juce::Image make_format_logo (const juce::String& text, int width, int height);

private:
    // Takes references, so a null result from element_button must be caught before it is
    // dereferenced for this call.
    void place_marker (juce::Component& marker, juce::Component& target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_GlobalSettings)
};
