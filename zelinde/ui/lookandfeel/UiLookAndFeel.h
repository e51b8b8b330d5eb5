#pragma once

#include "zelinde/core/BoolParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class ZelindeSynthData;

// One colour section: what one group of controls is drawn with.
struct SectionColours
{
    static constexpr int num_colours = 14;

    juce::int32 section = 0;
    juce::uint32 area = 0;
    juce::uint32 area_font = 0;
    juce::uint32 value_slider_track = 0;
    juce::uint32 value_2_slider_track = 0;
    juce::uint32 mod_slider_track = 0;
    juce::uint32 disabled_track = 0;
    juce::uint32 slider_bg = 0;
    juce::uint32 button_on_font = 0;
    juce::uint32 button_on = 0;
    juce::uint32 button_off_font = 0;
    juce::uint32 button_off = 0;
    juce::uint32 oszi_1 = 0;
    juce::uint32 oszi_2 = 0;
    juce::uint32 oszi_3 = 0;

    // The colours by field position (0 = area .. 13 = oszi_3), as the files list them.
    juce::uint32& operator[] (size_t index) noexcept { return this->*fields()[index]; }
    juce::uint32 operator[] (size_t index) const noexcept { return this->*fields()[index]; }
    void set_all (const std::array<juce::uint32, num_colours>& values) noexcept;
    bool operator== (const SectionColours& other) const noexcept;
    bool operator!= (const SectionColours& other) const noexcept { return ! (*this == other); }

    static const std::array<juce::uint32 SectionColours::*, num_colours>& fields() noexcept;
};

// The colour of a set for a colour id: 7 area_font .. 19 oszi_3; every other id is area.
juce::uint32* colour_slot_for_id (SectionColours* set, int colour_id) noexcept;

// The editor's whole colour model: nine sections and the MIDI-learn colour.
struct ComponentColours
{
    static constexpr int num_sections = 9;

    ComponentColours();
    ComponentColours (const ComponentColours& other);
    ComponentColours& operator= (const ComponentColours& other);

    SectionColours* get_colour_set (int index) noexcept
    {
        return &colour_sets[(size_t) juce::jlimit (0, num_sections - 1, index)];
    }
    SectionColours& operator[] (size_t index) noexcept { return colour_sets[index]; }
    const SectionColours& operator[] (size_t index) const noexcept { return colour_sets[index]; }
    bool operator== (const ComponentColours& other) const noexcept;
    bool operator!= (const ComponentColours& other) const noexcept { return ! (*this == other); }

    // The theme editor's copied section; made on its first copy.
    std::unique_ptr<SectionColours> section_clipboard;
    std::array<SectionColours, num_sections> colour_sets;
    juce::uint32 midi_learn_colour = 0xffff0000;
};

// The editor's one look-and-feel, shared by every editor of a processor: the colour model,
// the fonts, the global switches and sliders, and the drawing of every control.
class UiLookAndFeel : public juce::LookAndFeel_V2, public juce::Slider::Listener
{
public:
    static constexpr int num_sections = ComponentColours::num_sections;
    static constexpr int colours_per_section = SectionColours::num_colours;
    using ColourRecord = ComponentColours;

    UiLookAndFeel();
    ~UiLookAndFeel() override;

    // Attribute suffixes of the colours, in field order.
    static const juce::StringArray& colour_names();
    // The built-in default theme.
    static ComponentColours default_colours();
    static const char* default_theme_xml();

    // Adds a "COLOURS" child with one attribute "c_<section>_<colour>" per colour.
    static void write_colours (const ComponentColours& colours, juce::XmlElement& parent);
    // Reads the first "COLOURS" child; a colour missing in both name forms keeps its value.
    static void read_colours (ComponentColours& colours, const juce::XmlElement& parent);

    // The set a component draws with (its property "0").
    SectionColours& set_of (const juce::Component& component) noexcept;

    void sliderValueChanged (juce::Slider* slider) override;

    // The main window while one is open: the synth data asks it to refresh its program boxes.
    juce::AsyncUpdater* main_window = nullptr;
    // Set by the open main window: re-applies the drag settings after a global slider moved.
    std::function<void()> apply_slider_handling;

    BoolParameter is_global_user_return;
    BoolParameter is_global_factory_return;
    BoolParameter is_global_program_return;
    BoolParameter is_global_undo_return;
    ZelindeSynthData* synth_data = nullptr;
    ComponentColours colours;
    juce::Component* midi_learn_component = nullptr;
    BoolParameter show_values_always;
    juce::Font default_font;
    // The tooltip face; made once, not on every tooltip.
    juce::Typeface::Ptr tooltip_typeface;

    std::unique_ptr<juce::Slider> smooth_motor_time_slider;
    std::unique_ptr<juce::Slider> linear_sensitivity_slider;
    std::unique_ptr<juce::Slider> rotary_sensitivity_slider;
    std::unique_ptr<juce::Slider> midi_pickup_offset_slider;

private:
    void apply_colour_table();

    JUCE_DECLARE_NON_COPYABLE (UiLookAndFeel)
};
